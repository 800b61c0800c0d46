#include "app/application_run.h"

#include "app/end_at_once.h"
#include "app/hydro_file_check.h"
#include "app/main_window.h"
#include "app/message_helpers.h"
#include "app/run_termination.h"
#include "plot/graph_control.h"
#include "plot/guarded_application.h"
#include "plot/opengl_application_attributes.h"
#include "plot/termination_request.h"
#include "plot/toolkit_bus_thread.h"
#include "plot/toolkit_painting_threads.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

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

// The application's session, from its making to its end; sets `endNow`
// when the program is to end at once once the application has gone.
int RunSession(int& argc, char** argv, const CommandLineOptions& options, bool& endNow)
{
    GuardedApplication application(argc, argv);
    // A batch run paints nothing; a window cannot paint without these
    // threads. Where the OpenGL driver has no room, the set-up window still
    // shows, the display server drawing its graphs.
    if (!options.batch && !PrepareWindowPainting(WithoutRoomForTheOpenGLDriver::kDrawOnTheDisplayServer))
        return kNoPaintingThreadStatus;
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
    // A termination request is answered from before the window is made.
    // Making it starts a batch run, whose start answers a request itself
    // (its checks and reads look at it), and in a window may ask questions
    // (the notices it starts with): a request then ends every question at
    // once. The window, once made, answers the request: a batch run is
    // aborted, a window ends. Whatever holds the window's thread meanwhile,
    // the last guard, which the request started, ends the program.
    QPointer<TSMainWindow> window;
    bool made = false;
    bool answered = false;
    const auto answer = [&] {
        if (!made) {
            if (!options.batch)
                QCoreApplication::exit(0);
            return;
        }
        if (answered || !window)
            return;
        answered = true;
        if (options.batch)
            window->StopBatchRun();
        else
            window->EndOnTerminationRequest();
    };
    AnswerRunTerminationRequests(&application, answer);
    window = new TSMainWindow(options);
    made = true;
    if (TerminationRequested())
        QTimer::singleShot(0, &application, answer);
    QObject::connect(&application, &QApplication::lastWindowClosed, &application, &QApplication::quit);
    // 3 when a termination request aborted a run, as a batch run ends then.
    const int status = application.exec();
    // Only a request the window has answered, its run (if any) ended.
    if (!options.batch && answered && window && !window->IsRunActive())
        endNow = EndAnsweredTerminationAtOnce(status) == AnsweredEnd::kOnceTheApplicationHasGone;
    // Left whole to the system when the program ends at once: freeing a
    // large mesh's windows would hold the end for seconds.
    if (!endNow)
        delete window;
    UnregisterNetcdfFileCheck();
    return status;
}

}  // namespace

int RunApplication(int& argc, char** argv, const CommandLineOptions& options)
{
    ChooseHeadlessEnvironment(options);
    SetOpenGLApplicationAttributes();
    // A window's first show asks Qt for the session bus.
    if (!options.batch && !PrepareToolkitBus())
        return kNoPaintingThreadStatus;
    bool endNow = false;
    const int status = RunSession(argc, argv, options, endNow);
    // The toolkit has handed the clipboard on as the application went.
    if (endNow)
        EndNow(status);
    return status;
}
