/*
 * Checks input files, asks for replacements, clears files from a directory and turns
 * workspace-relative paths into absolute ones. Messages and dialogs go through workspace_messages,
 * and the mode or warn argument decides whether the user sees one.
 */
#include "workspace/file_helpers.h"

#include "workspace/workspace_messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool CheckFileAccessible(const QString& path, int mode)
{
    // Input files are regular files: a device never ends, a FIFO blocks.
    if (QFileInfo(path).isFile())
        return true;
    if (mode != kFileCheckSilent)
        workspace_messages::ShowWarning(QStringLiteral("The file ") + path +
                                        QStringLiteral(" cannot be accessed."));
    return false;
}

QString AskBrowseForMissingFile(const QString& path, const QString& caption, int mode)
{
    if (mode != kFileCheckBrowse)
        return {};
    return workspace_messages::BrowseForMissingFile(path, caption, mode);
}

bool RemoveFilesInDir(const QDir& dir, const QString& prefix)
{
    if (!dir.exists())
        return true;
    // Hidden and System are needed to list dot files and broken links too. The list is complete
    // before the first removal, so deleting does not disturb the loop.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link to a directory is listed as a file when broken only; a
        // working one is left alone like the directory itself.
        if (entry.isDir())
            continue;
        if (!prefix.isEmpty() && !entry.fileName().startsWith(prefix))
            continue;
        // Files removed before a failure stay removed.
        if (!QFile::remove(entry.absoluteFilePath()))
            return false;
    }
    return true;
}

QString MakeAbsoluteWorkspacePath(const QString& path, const QString& workspaceDir, bool warn)
{
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    if (workspaceDir.isEmpty()) {
        if (warn)
            workspace_messages::ShowWarning(QStringLiteral(
                "Can only use relative paths after a workspace has been saved once"));
        return {};
    }
    // With "/data/ws", the path "../in/a.dat" becomes "/data/in/a.dat".
    return QDir::cleanPath(workspaceDir + QLatin1Char('/') + path);
}

QString ResolveWorkspacePath(const QString& path, const QString& workspaceDir)
{
    // An empty path must stay empty, since joining it would yield the workspace directory itself.
    if (path.isEmpty() || QDir::isAbsolutePath(path) || workspaceDir.isEmpty())
        return path;
    return MakeAbsoluteWorkspacePath(path, workspaceDir, false);
}
