/*
 * Opens a path once, examines the open descriptor, then hands out lines or blocks up to the size
 * found at that moment. Both kinds of read report their byte counts to one place, which moves the
 * position or ends the reading. A failed step leaves a message and an ended state, after which
 * reads return nothing.
 */
#include "viewer/regular_file.h"

#include "viewer/result_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr qint64 kLineChunk = 16384;  // bytes a line is read in

// What a path that is no regular file names, for its message.
QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a directory");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("neither a file nor a directory");
}

QString CannotBeRead(const QString& path, const QString& reason)
{
    return FileProblem(path, QStringLiteral("the file cannot be read (%1).").arg(reason));
}

}  // namespace

RegularFile::RegularFile(const QString& path) : path_(path)
{
    // O_NONBLOCK: opening a FIFO returns at once (it means nothing to a
    // regular file once opened).
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        problem_ = errno == ENOENT ? FileProblem(path, QStringLiteral("the file does not exist."))
                                   : CannotBeRead(path, qt_error_string(errno));
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Composed before the close, which may overwrite errno.
        problem_ = CannotBeRead(path, qt_error_string(errno));
        ::close(fd);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        problem_ = FileProblem(path, QStringLiteral("the file is not a regular file (it is %1) and is not read.")
                                         .arg(KindOf(status.st_mode)));
        ::close(fd);
        return;
    }
    // On success file_ owns the descriptor and closes it; until then each failing path has to
    // close it itself.
    if (!file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        problem_ = CannotBeRead(path, file_.errorString());
        ::close(fd);
        return;
    }
    size_ = status.st_size;
    ended_ = false;
}

bool RegularFile::AtEnd() const
{
    return ended_ || read_ >= size_;
}

void RegularFile::Consumed(qint64 n)
{
    if (n > 0) {
        read_ += n;
        return;
    }
    // No bytes before size_ is reached: the file shrank or the read failed. Only file_.error()
    // tells these apart, so a shrunken file ends without a message.
    ended_ = true;
    if (file_.error() != QFileDevice::NoError)
        problem_ = CannotBeRead(path_, file_.errorString());
}

QByteArray RegularFile::ReadLine(qint64 mostBytes)
{
    QByteArray line;
    char chunk[kLineChunk];
    while (!AtEnd() && !line.endsWith('\n') && line.size() < mostBytes) {
        // At least 1, by the loop's conditions, and at most 16383, so room + 1 fits the chunk. A
        // line of 40000 bytes comes in passes of 16383, 16383 and 7234.
        const qint64 room = std::min({kLineChunk - 1, size_ - read_, mostBytes - line.size()});
        // readLine stores at most one byte less than it is given room for.
        const qint64 n = file_.readLine(chunk, room + 1);
        Consumed(n);
        if (n > 0)
            line.append(chunk, n);
    }
    if (line.endsWith('\n')) {
        ++lines_;
    } else if (!AtEnd()) {
        // Neither a line end nor the file's end stopped the loop, so the cap did. With mostBytes
        // 4, "abcd" at the very end of the file passes, but with more after it is refused.
        ended_ = true;
        problem_ = FileProblem(path_, QStringLiteral("line %1 is longer than %2 bytes: the file is damaged and is "
                                                     "read no further.")
                                          .arg(lines_ + 1)
                                          .arg(mostBytes));
    }
    return line;
}

QByteArray RegularFile::Read(qint64 mostBytes)
{
    QByteArray bytes;
    if (AtEnd() || mostBytes <= 0)
        return bytes;
    bytes = file_.read(std::min(mostBytes, size_ - read_));
    Consumed(bytes.size());
    return bytes;
}

void RegularFile::SkipToLast(qint64 bytes)
{
    // Moves only forward: of 1000 bytes the last 200 start at 800, and a reader already there or
    // beyond stays put. The start may fall inside a line.
    const qint64 start = size_ - bytes;
    if (AtEnd() || start <= read_)
        return;
    if (!file_.seek(start)) {
        ended_ = true;
        problem_ = CannotBeRead(path_, file_.errorString());
        return;
    }
    read_ = start;
}
