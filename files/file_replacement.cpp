#include "files/file_replacement.h"

#include "files/link_chain.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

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

// EPERM when the writer cannot give the new file the owner and group of
// the one it replaces.
std::error_code GiveOwnerAndMode(int fd, const std::optional<struct stat>& replaced)
{
    if (!replaced)
        return ::fchmod(fd, kNewFileMode) == 0 ? std::error_code() : SystemError();
    // The owner first: a change of owner takes the set-user and set-group
    // bits off again.
    if (::fchown(fd, replaced->st_uid, replaced->st_gid) != 0 || ::fchmod(fd, replaced->st_mode & 07777) != 0)
        return SystemError();
    return {};
}

// Why the writer may not write the file: the system's answer, and for the
// superuser, whom it lets write anything, a file with no write permission
// at all. A device or a pipe answers for itself when it is opened.
std::error_code WriteRefusal(const fs::path& file, const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        return {};
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        return SystemError();
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return std::make_error_code(std::errc::permission_denied);
    return {};
}

// A file whose other names or owner a new file renamed over it would not
// keep.
bool SharedBeyondTheWriter(const struct stat& status)
{
    return status.st_nlink > 1 || status.st_uid != ::geteuid();
}

}  // namespace

FileReplacement::FileReplacement(const QString& path)
{
    const LinkChainEnd target = FollowLinkChain(fs::path(QFile::encodeName(path).toStdString()));
    target_ = target.path;
    failure_ = target.failure;
    if (!failure_ && target.status)
        failure_ = WriteRefusal(target_, *target.status);
    if (failure_)
        return;
    if (target.status && !S_ISREG(target.status->st_mode))
        OpenTarget(Way::Streamed);
    else if (target.status && SharedBeyondTheWriter(*target.status))
        OpenTarget(Way::InPlace);
    else
        OpenBeside(target.status);
}

FileReplacement::~FileReplacement()
{
    Abandon();
}

// A folder that takes no new file refuses the write: a folder made
// read-only is one its user keeps as it is, as a file made read-only is.
void FileReplacement::OpenBeside(const std::optional<struct stat>& replaced)
{
    std::string name = target_.string() + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        failure_ = SystemError();
        return;
    }
    const std::error_code failure = GiveOwnerAndMode(fd, replaced);
    if (!failure) {
        fd_ = fd;
        beside_ = std::move(name);
        way_ = Way::Beside;
        return;
    }
    ::close(fd);
    ::unlink(name.c_str());
    // A target whose owner and group the new file cannot be given.
    if (failure == std::errc::operation_not_permitted && replaced)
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
    else
        failure_ = WriteAll(fd_, bytes);
    return failure_;
}

std::error_code FileReplacement::Commit(DiskFlush flush)
{
    if (failure_ || fd_ < 0) {
        Abandon();
        return failure_ ? failure_ : std::make_error_code(std::errc::bad_file_descriptor);
    }
    if (way_ == Way::InPlace)
        failure_ = WriteHeldContent();
    // A failed close (where a network file system reports a full disk)
    // fails the write.
    const std::error_code closed = FlushAndClose(failure_ ? DiskFlush::Skipped : flush);
    failure_ = failure_ ? failure_ : closed;
    if (way_ == Way::Beside && !failure_) {
        if (::rename(beside_.c_str(), target_.c_str()) == 0)
            beside_.clear();
        else
            failure_ = SystemError();
    }
    Abandon();
    return failure_;
}

std::error_code FileReplacement::WriteHeldContent()
{
    if (::ftruncate(fd_, 0) != 0)
        return SystemError();
    return WriteAll(fd_, held_);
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
