#pragma once

// Writes the whole content of a file the set-up program writes: the
// preferences, a workspace the user saves, the run's copy of its
// workspace, a table the user exports.
//
// A link is followed to the end of its chain (workspace/link_chain.h) and
// the file found there is written; every link stays. That file is
// replaced in one step where it can be: the content goes to a new file
// beside it, given its owner, group and mode, which is renamed over it
// once written and closed without error, so that a reader finds either the
// old file or the whole new one, and a failed write leaves the old one.
// A rename would cut a file off from what else shares it, so the file is
// instead emptied and written in place, as a plain write is, when
//   - it is no regular file (a device or a pipe, which a rename would
//     destroy);
//   - it has more than one name (a hard link would keep the old content);
//   - it belongs to another user, or has a group that the writer cannot
//     give a new file (the new file would be the writer's).
// A file the writer may not write is refused, never replaced: a file
// without any write permission is refused to the superuser too, who may
// write anything, as a file made read-only is one its user keeps as it is.

#include <QByteArrayView>
#include <QString>

#include <system_error>

// Whether the write waits for the content to reach the disk. A file the
// user saves does; a file written as the program goes on (the run's copy,
// as a run starts; the preferences, as the program ends) does not: on a
// journaling file system a flush waits for everything written before it
// (a run's result files), seconds on a busy disk, where a window waits for
// the write, and the system writes the file back within seconds anyway.
enum class DiskFlush { Skipped, Awaited };

// Empty when the whole content is in the file; otherwise the system's
// reason it is not. A new file is readable by all and writable by its
// owner.
std::error_code ReplaceFileContent(const QString& path, QByteArrayView bytes, DiskFlush flush);
