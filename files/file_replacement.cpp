#include "files/file_replacement.h"

#include "files/link_chain.h"
#include "files/write_failure.h"

#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A new file is made as a plain opening makes it: the system takes the
// user's umask off this mode (or applies the folder's default access list).
constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
// A file made to replace another is the writer's alone until it is given
// the other's owner, group and mode, so that no one who may not read the
// file it replaces opens it in between.
constexpr mode_t kReplacingFileMode = S_IRUSR | S_IWUSR;
constexpr mode_t kAnyWritePermission = S_IWUSR | S_IWGRP | S_IWOTH;
// Names of new files tried beside the target before giving up, each taken
// already by another file.
constexpr int kNamesTried = 100;

std::error_code SystemError()
{
    return {errno, std::generic_category()};
}

// Writes every byte; a write the system shortens is followed by one of the
// rest, which fails with the system's reason (a disk that filled up).
std::error_code WriteAll(int fd, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t taken = ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (taken < 0 && errno != EINTR)
            return SystemError();
        done += taken > 0 ? taken : 0;
    }
    return {};
}

// Makes a file of a new name beside the target, the target's followed by
// a dot and six letters or digits at random; its name is put in `name`.
int MakeFileBeside(const fs::path& target, mode_t mode, std::string& name)
{
    static constexpr char kSymbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int tried = 0; tried < kNamesTried; ++tried) {
        name = target.string() + '.';
        for (int symbol = 0; symbol < 6; ++symbol)
            name += kSymbols[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kSymbols - 1))];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// EPERM when the writer cannot give the new file the owner and group of
// the one it replaces.
std::error_code GiveOwnerAndMode(int fd, const struct stat& replaced)
{
    // The owner first: a change of owner takes the set-user and set-group
    // bits off again.
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0 || ::fchmod(fd, replaced.st_mode & 07777) != 0)
        return SystemError();
    return {};
}

// The folder that holds the file, or takes the new one.
fs::path FolderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// A file or a folder made read-only is one its user keeps as it is: the
// superuser, whom the system lets write anything, is refused it too.
std::error_code ReadOnlyRefusal(const struct stat& status)
{
    if ((status.st_mode & kAnyWritePermission) == 0)
        return std::make_error_code(std::errc::permission_denied);
    return {};
}

// Why the writer may not write the file (none when it is new): the
// system's answer, or a file or a folder made read-only. A device or a
// pipe answers for itself when it is opened.
std::error_code WriteRefusal(const fs::path& file, const std::optional<struct stat>& status)
{
    if (status && !S_ISREG(status->st_mode))
        return {};
    if (status && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        return SystemError();
    if (status)
        if (const std::error_code refusal = ReadOnlyRefusal(*status))
            return refusal;
    struct stat folder {};
    if (::stat(FolderOf(file).c_str(), &folder) != 0)
        return SystemError();
    return ReadOnlyRefusal(folder);
}

// Whether a content of this length would pass the limit on the size of
// files (ulimit -f), where its writing would stop.
bool BeyondFileSizeLimit(off_t length)
{
    struct rlimit limit {};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           static_cast<rlim_t>(length) > limit.rlim_cur;
}

// Makes sure that the file takes a content of this length before any of
// its old content is overwritten: the limit on the size of files and a
// full disk refuse it now, and the file keeps its old content. The old
// content's room takes the new content's first part; only the growth is
// made room for (by the system, or where it cannot by writing zeros after
// the end, which needs no reading of the file).
std::error_code MakeRoom(int fd, off_t length)
{
    if (BeyondFileSizeLimit(length))
        return std::make_error_code(std::errc::file_too_large);
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return SystemError();
    if (length <= status.st_size)
        return {};
    const int failure = ::posix_fallocate(fd, status.st_size, length - status.st_size);
    if (failure == 0)
        return {};
    // Whatever room was made before the failure goes again; the old
    // content is untouched whether or not that succeeds.
    [[maybe_unused]] const int cutBack = ::ftruncate(fd, status.st_size);
    return {failure, std::generic_category()};
}

bool SameFile(const std::optional<struct stat>& one, const std::optional<struct stat>& other)
{
    if (!one || !other)
        return !one && !other;
    return one->st_dev == other->st_dev && one->st_ino == other->st_ino;
}

// A file whose other names or owner a new file renamed over it would not
// keep.
bool SharedBeyondTheWriter(const struct stat& status)
{
    return status.st_nlink > 1 || status.st_uid != ::geteuid();
}

}  // namespace

namespace {

std::atomic<int> writingsUnderWay{0};

}  // namespace

int FileWritingsUnderWay()
{
    return writingsUnderWay;
}

FileReplacement::FileReplacement(const QString& path) : path_(QFile::encodeName(path).toStdString())
{
    ++writingsUnderWay;
    const LinkChainEnd target = FollowLinkChain(path_);
    target_ = target.path;
    found_ = target.status;
    failure_ = target.failure ? target.failure : WriteRefusal(target_, found_);
    if (failure_)
        return;
    if (found_ && !S_ISREG(found_->st_mode))
        OpenTarget(Way::Streamed);
    else if (found_ && SharedBeyondTheWriter(*found_))
        OpenTarget(Way::InPlace);
    else
        OpenBeside();
}

FileReplacement::~FileReplacement()
{
    Abandon();
    --writingsUnderWay;
}

// A folder that takes no new file refuses the write.
void FileReplacement::OpenBeside()
{
    std::string name;
    const int fd = MakeFileBeside(target_, found_ ? kReplacingFileMode : kNewFileMode, name);
    if (fd < 0) {
        failure_ = SystemError();
        return;
    }
    const std::error_code failure = found_ ? GiveOwnerAndMode(fd, *found_) : std::error_code();
    if (!failure) {
        fd_ = fd;
        beside_ = std::move(name);
        way_ = Way::Beside;
        return;
    }
    ::close(fd);
    ::unlink(name.c_str());
    // A target whose owner and group the new file cannot be given.
    if (failure == std::errc::operation_not_permitted)
        OpenTarget(Way::InPlace);
    else
        failure_ = failure;
}

void FileReplacement::OpenTarget(Way way)
{
    // Only a device or a pipe is emptied now: a file written in place
    // keeps its content until the commit.
    const int emptied = way == Way::Streamed ? O_TRUNC : 0;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | emptied);
    if (fd_ < 0)
        failure_ = SystemError();
    way_ = way;
}

std::error_code FileReplacement::Write(QByteArrayView bytes)
{
    if (failure_ || fd_ < 0)
        return failure_ ? failure_ : std::make_error_code(std::errc::bad_file_descriptor);
    if (way_ == Way::InPlace)
        held_.append(bytes);
    else if (const std::error_code failure = WriteAll(fd_, bytes))
        failure_ = way_ == Way::Beside ? LeavingFile(failure, found_ ? FileLeft::Unchanged : FileLeft::Unmade)
                                       : failure;
    return failure_;
}

std::error_code FileReplacement::Commit(DiskFlush flush)
{
    if (failure_ || fd_ < 0) {
        Abandon();
        return failure_ ? failure_ : std::make_error_code(std::errc::bad_file_descriptor);
    }
    switch (way_) {
    case Way::Beside:
        failure_ = CommitBeside(flush);
        break;
    case Way::InPlace:
        failure_ = CommitInPlace(flush);
        break;
    case Way::Streamed:
        failure_ = FlushAndClose(flush);
        break;
    }
    Abandon();
    return failure_;
}

// A failed close (where a network file system reports a full disk) fails
// the write.
std::error_code FileReplacement::CommitBeside(DiskFlush flush)
{
    std::error_code failure = FlushAndClose(flush);
    if (!failure)
        failure = PathLeadsWhereItLed();
    if (!failure && ::rename(beside_.c_str(), target_.c_str()) != 0)
        failure = SystemError();
    if (failure)
        return LeavingFile(failure, found_ ? FileLeft::Unchanged : FileLeft::Unmade);
    beside_.clear();
    return {};
}

// The content overwrites the old one from its start, and what is left of
// the old one after it goes.
std::error_code FileReplacement::CommitInPlace(DiskFlush flush)
{
    if (const std::error_code refusal = MakeRoom(fd_, held_.size()))
        return LeavingFile(refusal, FileLeft::Unchanged);
    std::error_code failure = WriteAll(fd_, held_);
    if (!failure && ::ftruncate(fd_, held_.size()) != 0)
        failure = SystemError();
    const std::error_code closed = FlushAndClose(failure ? DiskFlush::Skipped : flush);
    failure = failure ? failure : closed;
    return failure ? LeavingFile(failure, FileLeft::Incomplete) : std::error_code();
}

// Where the path now leads elsewhere than at the opening (a link made at
// the file's place, or the file replaced by another), what lies there now
// is not replaced: the rename would put a plain file in a link's place.
std::error_code FileReplacement::PathLeadsWhereItLed() const
{
    const LinkChainEnd now = FollowLinkChain(path_);
    if (now.failure)
        return now.failure;
    if (now.path != target_ || !SameFile(now.status, found_))
        return PathChangedWhileWritten();
    return {};
}

// A pipe or a device has nothing to flush (EINVAL).
std::error_code FileReplacement::FlushAndClose(DiskFlush flush)
{
    std::error_code failure;
    if (flush == DiskFlush::Awaited && ::fsync(fd_) != 0 && errno != EINVAL)
        failure = SystemError();
    if (::close(fd_) != 0 && !failure)
        failure = SystemError();
    fd_ = -1;
    return failure;
}

void FileReplacement::Abandon()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // A new file not renamed over the target goes.
    if (!beside_.empty())
        ::unlink(beside_.c_str());
    beside_.clear();
    held_.clear();
}

std::error_code ReplaceFileContent(const QString& path, QByteArrayView bytes, DiskFlush flush)
{
    FileReplacement file(path);
    if (const std::error_code failure = file.Write(bytes))
        return failure;
    return file.Commit(flush);
}
