// Dodazud, the viewer that a run offers: shows the spectra, images and
// detector signals of a finished run.
//
//   Dodazud [RUN.swc | RUN_DIRECTORY]

#include "viewer/viewer_application.h"
#include "viewer/viewer_window.h"

#include <QApplication>

#include <cstdio>
#include <string>

namespace {

constexpr int kUsageError = 255;

void PrintUsage(std::FILE* stream)
{
    std::fputs("Usage: Dodazud [RUN.swc | RUN_DIRECTORY]\n"
               "Shows the results of a run: the run's workspace copy or its run directory.\n",
               stream);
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
    QApplication application(argc, argv);
    PrepareViewerApplication();
    ViewerWindow window;
    if (argc == 2)
        window.OpenRun(QString::fromLocal8Bit(argv[1]));
    window.show();
    return QApplication::exec();
}
