#include "workspace/file_replacement.h"

#include "workspace/link_chain.h"

#include <QFile>

#include <cerrno>
#include <string>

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

// Writes the content and closes the file: a failed close (where a network
// file system reports a full disk) fails the write. A pipe or a device has
// nothing to flush (EINVAL).
std::error_code FillAndClose(int fd, QByteArrayView bytes, DiskFlush flush)
{
    std::error_code failure = WriteAll(fd, bytes);
    if (!failure && flush == DiskFlush::Awaited && ::fsync(fd) != 0 && errno != EINVAL)
        failure = SystemError();
    if (::close(fd) != 0 && !failure)
        failure = SystemError();
    return failure;
}

std::error_code WriteInPlace(const fs::path& file, QByteArrayView bytes, DiskFlush flush)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return SystemError();
    return FillAndClose(fd, bytes, flush);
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

// A new file beside the target takes its place once whole. A target whose
// owner and group the new file cannot be given is written in place.
std::error_code WriteBeside(const LinkChainEnd& target, QByteArrayView bytes, DiskFlush flush)
{
    std::string name = target.path.string() + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return SystemError();
    if (const std::error_code failure = GiveOwnerAndMode(fd, target.status)) {
        ::close(fd);
        ::unlink(name.c_str());
        if (failure == std::errc::operation_not_permitted && target.status)
            return WriteInPlace(target.path, bytes, flush);
        return failure;
    }
    std::error_code failure = FillAndClose(fd, bytes, flush);
    if (!failure && ::rename(name.c_str(), target.path.c_str()) != 0)
        failure = SystemError();
    if (failure)
        ::unlink(name.c_str());
    return failure;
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

// A file whose kind, other names or owner a new file renamed over it would
// not keep.
bool WrittenInPlace(const struct stat& status)
{
    return !S_ISREG(status.st_mode) || status.st_nlink > 1 || status.st_uid != ::geteuid();
}

}  // namespace

std::error_code ReplaceFileContent(const QString& path, QByteArrayView bytes, DiskFlush flush)
{
    const LinkChainEnd target = FollowLinkChain(fs::path(QFile::encodeName(path).toStdString()));
    if (target.failure)
        return target.failure;
    if (!target.status)
        return WriteBeside(target, bytes, flush);
    if (const std::error_code refused = WriteRefusal(target.path, *target.status))
        return refused;
    if (WrittenInPlace(*target.status))
        return WriteInPlace(target.path, bytes, flush);
    return WriteBeside(target, bytes, flush);
}
