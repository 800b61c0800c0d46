/*
 * Builds the tool's path from an environment variable and starts the tool detached, stopping with
 * a warning at the first step that fails.
 */
#include "setup/atomic_model_tool.h"

#include "setup/main_window_services.h"
#include "workspace/workspace_messages.h"

#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>

namespace {

const QString kNotFound = QStringLiteral("Quenrik application not found.  Process not launched.\n");

}  // namespace

QString GetQuenrikPath()
{
    QString directory = qEnvironmentVariable("VUV_QNK_DIR");
    if (directory.isEmpty())
        return {};
    // "/opt/qnk" and "/opt/qnk/" both give "/opt/qnk/bin/Quenrik".
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    return directory + QStringLiteral("bin/Quenrik");
}

void LaunchQuenrik(MainWindowServices& mainWindow, const QString& modelFile)
{
    const QString program = GetQuenrikPath();
    if (program.isEmpty()) {
        workspace_messages::ShowWarning(kNotFound +
                                        QStringLiteral("\nThe environment variable VUV_QNK_DIR is not set."));
        return;
    }
    // isFile is false for a missing path and for a directory, so both end here.
    if (!QFileInfo(program).isFile()) {
        workspace_messages::ShowWarning(kNotFound);
        return;
    }
    // A relative model path is resolved against this program's current directory before it is
    // passed on.
    if (!mainWindow.StartDetached(program, {QFileInfo(modelFile).absoluteFilePath()}))
        workspace_messages::ShowWarning(
            QStringLiteral("Problem occurred starting up Quenrik application.\n\n  Application aborted."));
}
