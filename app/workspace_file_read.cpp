#include "app/workspace_file_read.h"

#include "app/message_helpers.h"
#include "workspace/workspace_data.h"

#include <QFile>

int ReadWorkspaceFile(WorkspaceData& workspace, const QString& path, bool copyToCurrent)
{
    QFile file(path);
    const int result = workspace.ReadWorkspace(file, copyToCurrent);
    if (result == WorkspaceData::kOldStyleWorkspace)
        ShowWarning(QStringLiteral("Old style workspaces are no longer supported."));
    return result;
}
