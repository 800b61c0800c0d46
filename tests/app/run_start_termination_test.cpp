// A batch run sent a termination request before its run exists: as the
// program's application object is made, or as its window first handles
// events, before every check and read of the run's start. The request is
// held and ends the start at its next step (the check of a netCDF-4 hydro
// file, the check of the repeating sectors, the start's read of the mesh):
// the console says so and the process ends with status 2, as a run that
// could not start does, its run's thread never started.

#include "tests/app/held_netcdf_check.h"
#include "tests/app/los_end_to_end_support.h"

#include <gtest/gtest.h>

#include <string>

namespace didevod::test {
namespace {

struct EarlyRequest {
    const char* at;      // DIDEVOD_TERMINATION_AT
    const char* signal;  // DIDEVOD_TERMINATION_SIGNAL
};

// The examples whose start has each step to end: none but the start itself,
// the start's read of a mesh, the sector check's read, the check of a
// netCDF-4 file.
fs::path StartToEnd(const fs::path& dir, const std::string& example)
{
    if (example == "exodus_1d netCDF-4")
        return PreparedExample(dir, "exodus_1d", "exodus_1d", [](std::string&) {});
    fs::copy(examples / "atomic_data", dir / "atomic_data", fs::copy_options::recursive);
    fs::copy(examples / "data", dir / "data", fs::copy_options::recursive);
    fs::copy_file(examples / (example + ".spw"), dir / (example + ".spw"));
    return dir / (example + ".spw");
}

TEST(RunStartTermination, ARequestBeforeTheRunExistsEndsItsStartWithStatusTwo)
{
    for (const EarlyRequest request : {EarlyRequest{"application", "TERM"}, EarlyRequest{"first events", "TERM"},
                                       EarlyRequest{"first events", "INT"}}) {
        for (const std::string example :
             {"single_cell_lte", "exodus_1d", "pie_short_characteristics", "exodus_1d netCDF-4"}) {
            SCOPED_TRACE(example + ", SIG" + request.signal + " at " + request.at);
            TempDir dir, out, home;
            const fs::path workspace = StartToEnd(dir.path(), example);
            qputenv("DIDEVOD_TERMINATION_AT", request.at);
            qputenv("DIDEVOD_TERMINATION_SIGNAL", request.signal);
            const batch_outcome outcome =
                run_batch(QStringLiteral(DIDEVOD_TERMINATION_BEFORE_RUN), {}, workspace, "r", out.path(), home.path());
            qunsetenv("DIDEVOD_TERMINATION_AT");
            qunsetenv("DIDEVOD_TERMINATION_SIGNAL");
            EXPECT_EQ(outcome.status, 2) << outcome.out << outcome.err;
            EXPECT_NE(outcome.out.find("Termination requested: the run is aborted."), std::string::npos)
                << outcome.out;
            EXPECT_EQ(outcome.out.find("Simulation completed."), std::string::npos) << outcome.out;
            EXPECT_FALSE(fs::exists(out.path() / "r" / "results" / "t0001")) << "the run's thread started";
        }
    }
}

// A start that nothing of the program can end after the request (its
// thread held for ever, as a starved processor holds it for seconds) is
// ended by the request's last guard, with the guard's line and the status
// of a run that could not start.
TEST(RunStartTermination, AStartHeldAfterARequestEndsByTheLastGuardWithStatusTwo)
{
    TempDir dir, out, home;
    const fs::path workspace = StartToEnd(dir.path(), "single_cell_lte");
    qputenv("DIDEVOD_TERMINATION_AT", "start held");
    const batch_outcome outcome =
        run_batch(QStringLiteral(DIDEVOD_TERMINATION_BEFORE_RUN), {}, workspace, "r", out.path(), home.path());
    qunsetenv("DIDEVOD_TERMINATION_AT");
    EXPECT_EQ(outcome.status, 2) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("Termination requested: not ended within 5 seconds, the program ends."),
              std::string::npos)
        << outcome.out;
    EXPECT_FALSE(fs::exists(out.path() / "r" / "results" / "t0001")) << "the run's thread started";
}

}  // namespace
}  // namespace didevod::test
