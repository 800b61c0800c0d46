#include "workspace/saved_copy_paths.h"

#include "workspace/file_helpers.h"
#include "workspace/workspace_run_params.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The first folder below the root of a clean absolute path ("/work" of
// "/work/a/b", "C:/Users" of "C:/Users/a"); empty for the root itself.
QString TopFolder(const QString& absolutePath)
{
    const qsizetype belowRoot = absolutePath.indexOf(QLatin1Char('/')) + 1;
    if (belowRoot <= 0 || belowRoot >= absolutePath.size())
        return {};
    return absolutePath.left(absolutePath.indexOf(QLatin1Char('/'), belowRoot));
}

// The path with every symbolic link resolved, for a path whose last parts
// need not exist yet: the deepest existing folder is resolved and the rest
// appended as it stands.
QString PhysicalPath(const QString& absolutePath)
{
    QString existing = absolutePath;
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            return absolutePath;
        rest = QFileInfo(existing).fileName() + (rest.isEmpty() ? QString() : QLatin1Char('/') + rest);
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return absolutePath;
    return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + QLatin1Char('/') + rest);
}

// The file's name in its physical folder: the links of the folders are
// resolved, the file itself keeps its name even when it is a link, so that
// re-pointing the link re-points every workspace that names it.
QString PhysicalFolderPath(const QString& absoluteFile)
{
    const QFileInfo file(absoluteFile);
    return QDir::cleanPath(PhysicalPath(file.path()) + QLatin1Char('/') + file.fileName());
}

void Move(QString& path, const QString& fromDir, const QString& toDir)
{
    path = PathSeenFromFolder(path, fromDir, toDir);
}

template <typename Item, typename Rename>
void ForEachItem(const LinkedList<Item>& list, const Rename& rename)
{
    for (Item* item = list.head(); item != nullptr; item = item->next)
        rename(*item);
}

}  // namespace

QString PathSeenFromFolder(const QString& path, const QString& fromDir, const QString& toDir)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path) || fromDir.isEmpty() || toDir.isEmpty())
        return path;
    const QString from = QDir::cleanPath(fromDir);
    const QString to = QDir::cleanPath(toDir);
    if (from == to)
        return path;
    const QString file = MakeAbsoluteWorkspacePath(path, from, false);
    // The name is worked out between the folders as they lie on disk: a run
    // started inside the copy's folder sees it under its physical path.
    const QString physicalTo = PhysicalPath(to);
    const QString physicalFile = PhysicalFolderPath(file);
    const QString top = TopFolder(physicalTo);
    if (top.isEmpty() || TopFolder(physicalFile) != top)
        return file;
    const QString relative = QDir(physicalTo).relativeFilePath(physicalFile);
    // Above a folder reached through a link, ".." may lead elsewhere from
    // the link's path than from the folder's own: a name that does not
    // name the file from both is absolute.
    if (PhysicalFolderPath(QDir::cleanPath(to + QLatin1Char('/') + relative)) != physicalFile)
        return file;
    return relative;
}

void MoveWorkspacePaths(WorkspaceRunParams& set, const QString& toDir)
{
    const QString fromDir = set.workspaceDir();
    Move(set.simType.hydroFileName, fromDir, toDir);
    ForEachItem(set.materials.materials, [&](MaterialRecord& material) {
        if (material.opacityLocator == MaterialRecord::kUserPath)
            Move(material.opacityFile, fromDir, toDir);
        Move(material.opaqueEmitterFile, fromDir, toDir);
        ForEachItem(material.elements,
                    [&](AtomicElementRecord& element) { Move(element.customModelFile, fromDir, toDir); });
    });
    ForEachItem(set.atomicData.elements,
                [&](AtomicElementRecord& element) { Move(element.customModelFile, fromDir, toDir); });
    Move(set.radSource.rminVovuroFile, fromDir, toDir);
    Move(set.radSource.rmaxVovuroFile, fromDir, toDir);
    ForEachItem(set.backlighter.timeSteps,
                [&](BacklighterTimeRecord& step) { Move(step.filePath, fromDir, toDir); });
    for (const LinkedList<FilterRespFnRecord>* files : {&set.detector.framingCameraFiles, &set.detector.xrdFiles})
        ForEachItem(*files, [&](FilterRespFnRecord& filter) { Move(filter.filePath, fromDir, toDir); });
    set.SetWorkspaceDir(toDir);
}
