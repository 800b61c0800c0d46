#pragma once

// How a file path is written into a workspace file: as it stands, except in
// a run copy, where a relative path is written absolute against the workspace
// directory (when there is one), since the run changes the current directory.

#include <QString>

QString RunCopyPath(const QString& path, const QString& workspaceDir, bool runCopy);
