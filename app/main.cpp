#include "app/application_run.h"
#include "app/batch_status.h"
#include "app/command_line.h"
#include "app/exception_report.h"
#include "app/hydro_file_check.h"
#include "app/run_termination.h"
#include "engine/state/address_space.h"
#include "engine/state/engine_threads.h"
#include "engine/state/lapack_routines.h"
#include "plot/termination_watchdog.h"

#include <cstring>

int main(int argc, char** argv)
{
    // The child that reads a netCDF-4 file for its parent: a crash must end
    // it as a crash, so no failure handler is installed.
    if (argc >= 3 && std::strcmp(argv[1], kCheckNetcdfFileOption) == 0)
        return RunNetcdfFileCheck(argc - 2, argv + 2);
    // Before anything that takes time: a termination request from now on is
    // held for the run that follows, never lost to the signal's default action.
    InstallTerminationLastGuard();
    InstallRunTerminationHandlers();
    InstallFailureHandlers();
    bound_malloc_arenas();  // before any thread starts
    CommandLineOptions options;
    if (argc > 1 && ParseCommandLine(argc, argv, options) != 0)
        return 255;
    // Until its run's thread starts, a batch run that a request ends could
    // not start, also when the last guard ends it.
    if (options.batch)
        SetTerminationLastGuardStatus(kBatchCouldNotStart);
    return RunReportingExceptions([&] {
        note_thread_environment();  // the user's OMP_NUM_THREADS, before loading BLAS sets it to 1
        lapack();                   // loading it changes the environment: before any thread starts
        return RunApplication(argc, argv, options);
    });
}
