#include "viewer/viewer_application.h"

#include "plot/graph_control.h"
#include "plot/graph_widget.h"

#include <QCoreApplication>
#include <QDir>

namespace {

const QString kProductName = QStringLiteral("Dodazud");

}  // namespace

QString ViewerManualFolder()
{
    QString root = qEnvironmentVariable("VUV_DIDEVOD_DIR");
    if (root.isEmpty())
        root = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(".."));
    return QDir::cleanPath(root + QStringLiteral("/doc/html"));
}

QString ViewerManualPage()
{
    return ViewerManualFolder() + QLatin1Char('/') + QStringLiteral("running_sims/viewer.html");
}

void PrepareViewerApplication()
{
    QCoreApplication::setApplicationName(kProductName);
    VGLGraphWidget::SetApplicationName(kProductName);
    VGLGraphWidget::SetPlotHelpPath(ViewerManualFolder());
    // Copy Graph creates the control by its class; without it the command
    // only reports that the control could not be created.
    static const bool registered = (RegisterGraphControl(), true);
    (void)registered;
}
