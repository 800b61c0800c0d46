// Dodazud, the viewer that a run offers: shows the spectra, images and
// detector signals of a finished run.
//
//   Dodazud [RUN.swc | RUN_DIRECTORY]

#include "engine/state/address_space.h"
#include "plot/guarded_application.h"
#include "plot/opengl_application_attributes.h"
#include "plot/termination_answer.h"
#include "plot/termination_request.h"
#include "plot/termination_watchdog.h"
#include "plot/toolkit_bus_thread.h"
#include "plot/toolkit_painting_threads.h"
#include "plot/unreportable_failure.h"
#include "viewer/viewer_application.h"
#include "viewer/viewer_window.h"
#include "viewer/window_room.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

constexpr int kUsageError = 255;
constexpr int kNoOpenGL = 1;

void PrintUsage(std::FILE* stream)
{
    std::fputs("Usage: Dodazud [RUN.swc | RUN_DIRECTORY]\n"
               "Shows the results of a run: the run's workspace copy or its run directory.\n",
               stream);
}

// The graphs are OpenGL widgets that the platform composes into their
// windows. A platform that cannot make an OpenGL context current (minimal,
// offscreen without a display server) cannot draw them, and the offscreen
// platform cannot compose them even when it makes one; either way Qt would
// fail only when the first graph is put on the screen.
bool PlatformShowsOpenGLWidgets()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    return context.create() && context.makeCurrent(&surface);
}

// The window for the run that `run` names, if any, until it is closed.
int ShowRun(int& argc, char** argv, const char* run)
{
    SetOpenGLApplicationAttributes();
    // A window's first show asks Qt for the session bus.
    if (!PrepareToolkitBus())
        return kNoPaintingThreadStatus;
    GuardedApplication application(argc, argv);
    if (!PrepareWindowPainting(WithoutRoomForTheOpenGLDriver::kEndForLackOfMemory))
        return kNoPaintingThreadStatus;
    PrepareViewerApplication();
    if (!PlatformShowsOpenGLWidgets()) {
        std::fprintf(stderr,
                     "Dodazud needs a display with OpenGL to show its graphs; the display platform \"%s\" has "
                     "none.\n",
                     qPrintable(QGuiApplication::platformName()));
        return kNoOpenGL;
    }
    EnsureRoomForTheWindow();
    ViewerWindow window;
    // A request that came before is answered as soon as the event loop runs.
    AnswerTerminationRequests(&window, [&window] { window.EndOnTerminationRequest(); });
    if (run != nullptr)
        window.OpenRun(QString::fromLocal8Bit(run));
    window.show();
    return QApplication::exec();
}

// The viewer for its command line: its usage, or the window.
int RunViewer(int& argc, char** argv)
{
    // Only "-" starts an option; an argument beginning with "/" is a path.
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "-h" || first == "--help")) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc > 2 || first.starts_with('-')) {
        PrintUsage(stderr);
        return kUsageError;
    }
    return ShowRun(argc, argv, argc == 2 ? argv[1] : nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    bound_malloc_arenas();  // before any thread starts
    // Before anything that takes time: a termination request from now on
    // ends the viewer as it ends the set-up window, never by the signal's
    // default action. A viewer ends with its terminal too, unless started
    // not to (under nohup).
    InstallTerminationLastGuard();
    InstallTerminationHandlers({SIGTERM, SIGINT, SIGHUP});
    // A failure outside the application's events (making the window, reading
    // the run of the command line, the window's end) ends the viewer as one
    // in an event's handler does, never by the terminate handler.
    return WithoutEscapingFailures([&] { return RunViewer(argc, argv); });
}
