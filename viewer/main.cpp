// Dodazud, the viewer that a run offers: shows the spectra, images and
// detector signals of a finished run.
//
//   Dodazud [RUN.swc | RUN_DIRECTORY]

#include "plot/opengl_application_attributes.h"
#include "viewer/viewer_application.h"
#include "viewer/viewer_window.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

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

}  // namespace

int main(int argc, char** argv)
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
    SetOpenGLApplicationAttributes();
    QApplication application(argc, argv);
    PrepareViewerApplication();
    if (!PlatformShowsOpenGLWidgets()) {
        std::fprintf(stderr,
                     "Dodazud needs a display with OpenGL to show its graphs; the display platform \"%s\" has "
                     "none.\n",
                     qPrintable(QGuiApplication::platformName()));
        return kNoOpenGL;
    }
    ViewerWindow window;
    if (argc == 2)
        window.OpenRun(QString::fromLocal8Bit(argv[1]));
    window.show();
    return QApplication::exec();
}
