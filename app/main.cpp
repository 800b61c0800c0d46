#include "app/command_line.h"
#include "app/exception_report.h"
#include "app/main_window.h"
#include "app/message_helpers.h"

#include <QApplication>

namespace {

// A batch run never opens a window, so it needs no display.
void ChooseHeadlessPlatform(const CommandLineOptions& options)
{
    if (options.batch && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int RunApplication(int& argc, char** argv, const CommandLineOptions& options)
{
    ChooseHeadlessPlatform(options);
    QApplication application(argc, argv);
    if (options.parallel) {
        // A headless batch cannot show a box: the refusal goes to standard output there.
        SetNoGuiMode(options.batch);
        ShowWarning(QStringLiteral(
            "The domain decomposition parallel option can only be used\nin batch mode with the parallel application."));
        return 1;
    }
    new TSMainWindow(options);  // lives until the process ends
    QObject::connect(&application, &QApplication::lastWindowClosed, &application, &QApplication::quit);
    application.exec();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    InstallFailureHandlers();
    CommandLineOptions options;
    if (argc > 1 && ParseCommandLine(argc, argv, options) != 0)
        return 255;
    return RunReportingExceptions([&] { return RunApplication(argc, argv, options); });
}
