#pragma once

// Writes the whole content of a file the user keeps: the preferences, a
// workspace the user saves, the run's copy of its workspace, a table, a
// plot's data or image the user exports, a document printed to a file, the
// help window's history and bookmarks. Every such write goes through here.
//
// A link is followed to the end of its chain (files/link_chain.h) and
// the file found there is written; every link stays. That file is
// replaced in one step where it can be: the content goes to a new file
// beside it, given its owner, group and mode, which is renamed over it
// once written and closed without error, so that a reader finds either the
// old file or the whole new one, and a failed write leaves the old one.
// A new file is made as a plain opening makes it: readable and writable by
// all, less the user's umask (or as the folder's default access list says).
// The path is followed again before the rename: where it no longer leads
// to the file found at the opening (a link made in its place meanwhile),
// the writing is refused, so that nothing made there is replaced.
// A rename would cut a file off from what else shares it, so the file is
// instead written in place, as a plain write is, when
//   - it has more than one name (a hard link would keep the old content);
//   - it belongs to another user, or has a group that the writer cannot
//     give a new file (the new file would be the writer's).
// The content written in place is held until the writing completes, so
// that an abandoned writing leaves the file as it was; then room is made
// for the whole of it before the old content is touched, so that a limit
// on the size of files or a full disk refuses it with the file kept whole.
// A file that is no regular file (a device or a pipe, which a rename would
// destroy) is written in place as the content comes, as its reader waits
// for it.
// A file the writer may not write is refused, never replaced: a file
// without any write permission is refused to the superuser too, who may
// write anything, as a file made read-only is one its user keeps as it is.
// So is a file in a folder without any write permission (a folder made
// read-only), or in one that takes no new file, with the system's reason.
// A failure after the opening says what became of the file
// (files/write_failure.h).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <sys/stat.h>

// Whether the write waits for the content to reach the disk. A file the
// user saves does; a file written as the program goes on (the run's copy,
// as a run starts; the preferences, as the program ends) does not: on a
// journaling file system a flush waits for everything written before it
// (a run's result files), seconds on a busy disk, where a window waits for
// the write, and the system writes the file back within seconds anyway.
enum class DiskFlush { Skipped, Awaited };

// The writing of a file's whole content in pieces, for a writer that makes
// the content as it goes. The file is opened at once, so that a file that
// cannot be written is known before its content is made; the content
// reaches the file at Commit, or never (Abandon, or the end of the object).
class FileReplacement {
public:
    explicit FileReplacement(const QString& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The system's reason the file cannot be written, from its opening or
    // a write; empty while there is none.
    std::error_code Failure() const { return failure_; }
    // Adds the bytes to the content; the failure, which every later write
    // and the commit answer too.
    std::error_code Write(QByteArrayView bytes);
    // Makes the content the file's, whole; the system's reason when it
    // could not, which leaves the old file.
    std::error_code Commit(DiskFlush flush);
    // Leaves the file as it was (a device or a pipe keeps what it was sent).
    void Abandon();

private:
    // Beside: a new file renamed over the target; InPlace: the content
    // held, then written into the target; Streamed: written into the
    // target as it comes.
    enum class Way { Beside, InPlace, Streamed };

    void OpenBeside();
    void OpenTarget(Way way);
    std::error_code CommitBeside(DiskFlush flush);
    std::error_code CommitInPlace(DiskFlush flush);
    std::error_code PathLeadsWhereItLed() const;
    std::error_code FlushAndClose(DiskFlush flush);

    std::filesystem::path path_;
    std::filesystem::path target_;
    // What lay at the target when the file was opened; none for a new file.
    std::optional<struct stat> found_;
    std::string beside_;
    Way way_ = Way::Beside;
    int fd_ = -1;
    QByteArray held_;
    std::error_code failure_;
};

// The writings begun (a FileReplacement made) and not yet ended (the object
// gone), on every thread: what a program that ends at once would cut.
int FileWritingsUnderWay();

// Writes the bytes as the file's whole content (FileReplacement): empty
// when the whole content is in the file; otherwise the system's reason it
// is not.
std::error_code ReplaceFileContent(const QString& path, QByteArrayView bytes, DiskFlush flush);
