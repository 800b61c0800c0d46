#include "app/application_run.h"

#include "app/console_session.h"
#include "app/hydro_file_check.h"
#include "app/main_window.h"
#include "app/message_helpers.h"
#include "app/termination_request.h"
#include "plot/graph_control.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// True when `path` is a directory of ours that nobody else may enter, creating it if needed.
bool IsPrivateDirectory(const QByteArray& path)
{
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// A batch run never opens a window, so it needs no display. Without a session
// (cron, a queue system) Qt would also complain on standard error that it has
// no runtime directory; a private one in the temporary directory serves.
void ChooseHeadlessEnvironment(const CommandLineOptions& options)
{
    if (!options.batch)
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QByteArray runtimeDir =
            QFile::encodeName(QDir::tempPath() + QStringLiteral("/didevod-runtime-%1").arg(getuid()));
        if (IsPrivateDirectory(runtimeDir))
            qputenv("XDG_RUNTIME_DIR", runtimeDir);
    }
}

}  // namespace

int RunApplication(int& argc, char** argv, const CommandLineOptions& options)
{
    ChooseHeadlessEnvironment(options);
    QApplication application(argc, argv);
    // The running program itself, even when its file has been moved or removed.
    RegisterNetcdfFileCheck(QStringLiteral("/proc/self/exe"));
    if (options.parallel) {
        // A headless batch cannot show a box: the refusal goes to standard output there.
        SetNoGuiMode(options.batch);
        ShowWarning(QStringLiteral(
            "The domain decomposition parallel option can only be used\nin batch mode with the parallel application."));
        return 1;
    }
    // Copy Graph hands the graphs of every window to this program's own control.
    RegisterGraphControl();
    // A batch run ends the process from inside the window's run. It starts
    // while the window is made: a termination request that comes meanwhile
    // ends the start itself (its reads and checks look at it), or, once the
    // run's thread has started, the run as soon as the window is made.
    QPointer<TSMainWindow> window;
    bool stopAnswered = false;
    const auto stopBatchRun = [&window, &stopAnswered] {
        if (!window || stopAnswered)
            return;
        stopAnswered = true;
        window->StopBatchRun();
    };
    if (options.batch)
        StopOnTerminationRequest(&application, stopBatchRun);
    window = new TSMainWindow(options);
    if (options.batch && TerminationRequested())
        stopBatchRun();
    if (!options.batch)
        EndOnTerminationRequest(window, [&window] {
            if (window)
                window->EndOnTerminationRequest();
        });
    QObject::connect(&application, &QApplication::lastWindowClosed, &application, &QApplication::quit);
    // 3 when a termination request aborted a run, as a batch run ends then.
    const int status = application.exec();
    delete window;
    UnregisterNetcdfFileCheck();
    return status;
}
