#pragma once

// File functions used when a workspace's files are checked before a run and
// when a run directory is prepared.

#include <QString>

class QDir;

// Modes of the file checks: warn about a missing file, also offer to browse
// for a replacement, or check silently.
enum FileCheckMode { kFileCheckWarn = 0, kFileCheckBrowse = 1, kFileCheckSilent = 2 };

// True when the file exists; otherwise, unless the mode is silent, warns
// "The file <path> cannot be accessed.".
bool CheckFileAccessible(const QString& path, int mode);

// A replacement for a missing file, chosen by the user when the mode offers
// browsing and a window is there to ask; an empty text otherwise.
QString AskBrowseForMissingFile(const QString& path, const QString& caption, int mode);

// Removes the plain files of the directory whose names start with the prefix
// (every plain file for an empty prefix). Directories, and links to them, are
// never touched. False at the first file that could not be removed.
bool RemoveFilesInDir(const QDir& dir, const QString& prefix);

// The relative path joined to the workspace directory and cleaned ("../"
// collapsed). An absolute path is returned cleaned. Without a workspace
// directory the result is empty, with a warning when warn is set.
QString MakeAbsoluteWorkspacePath(const QString& path, const QString& workspaceDir, bool warn);

// The path as the file system sees it: relative paths against the workspace
// directory when there is one.
QString ResolveWorkspacePath(const QString& path, const QString& workspaceDir);
