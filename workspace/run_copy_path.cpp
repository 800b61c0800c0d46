/*
 * Makes a relative path absolute for a run copy and hands every other path back unchanged.
 */
#include "workspace/run_copy_path.h"

#include "workspace/file_helpers.h"

#include <QDir>

QString RunCopyPath(const QString& path, const QString& workspaceDir, bool runCopy)
{
    if (!runCopy || path.isEmpty() || QDir::isAbsolutePath(path) || workspaceDir.isEmpty())
        return path;
    return MakeAbsoluteWorkspacePath(path, workspaceDir, false);
}
