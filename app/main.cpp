#include "app/application_run.h"
#include "app/command_line.h"
#include "app/exception_report.h"

int main(int argc, char** argv)
{
    InstallFailureHandlers();
    CommandLineOptions options;
    if (argc > 1 && ParseCommandLine(argc, argv, options) != 0)
        return 255;
    return RunReportingExceptions([&] { return RunApplication(argc, argv, options); });
}
