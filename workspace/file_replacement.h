#pragma once

// Replaces a file of the program's own (the run's copy of its workspace, the
// preferences) by new content in one step, without waiting for the disk.
// The content is written to a new file beside it, which is renamed over it
// once written and closed without error: a reader finds either the old
// file or the whole new one, and a failed write leaves the old one. The
// new file is not flushed to the disk first, as QSaveFile does: on a
// journaling file system a flush waits for everything written before it (a
// run's result files), seconds on a busy disk, where a window waits for the
// write; the system writes the file back within seconds anyway.

#include <QByteArrayView>
#include <QString>

// True only when the whole content replaced the file. A link is followed:
// the file it leads to is replaced, the link kept. The file keeps its
// permissions; a new one is readable by all and writable by its owner.
bool ReplaceFileContent(const QString& path, QByteArrayView bytes);
