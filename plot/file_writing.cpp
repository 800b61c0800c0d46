#include "plot/file_writing.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A file of its own beside the path, or the path itself when it is a
// device or a pipe (see the header).
std::unique_ptr<QFileDevice> FileFor(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        return std::make_unique<QFile>(path);
    }
    return std::make_unique<QSaveFile>(path);
}

// The system's reason for the device's last failure; a failure without one
// (a short write the system did not explain) says so.
QString ReasonOf(const QFileDevice& file)
{
    const QString reason = file.errorString();
    return reason.isEmpty() || file.error() == QFileDevice::NoError ? QStringLiteral("The data was not all written.")
                                                                    : reason;
}

}  // namespace

FileWriting::FileWriting(const QString& path, QIODevice::OpenMode extraMode) : path_(path)
{
    std::unique_ptr<QFileDevice> file = FileFor(path);
    // Unbuffered, so that a failed write shows at once, with its reason,
    // rather than at a later flush.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        Fail(QStringLiteral("Unable to open file "), file->errorString());
        return;
    }
    file_ = std::move(file);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered | (extraMode & QIODevice::Text));
}

FileWriting::~FileWriting()
{
    Abandon();
}

qint64 FileWriting::writeData(const char* data, qint64 length)
{
    if (cancelled_ || file_ == nullptr || !failure_.isEmpty()) {
        return -1;
    }
    // A write the system takes in part is followed by one of the rest,
    // which fails with the system's reason (a disk that filled up).
    for (qint64 done = 0; done < length;) {
        const qint64 taken = file_->write(data + done, length - done);
        if (taken <= 0) {
            Fail(QStringLiteral("Unable to write file "), ReasonOf(*file_));
            return -1;
        }
        done += taken;
        written_ += taken;
    }
    return length;
}

bool FileWriting::Complete()
{
    if (file_ == nullptr || cancelled_ || !failure_.isEmpty()) {
        Abandon();
        return false;
    }
    bool completed = false;
    if (auto* save = qobject_cast<QSaveFile*>(file_.get())) {
        completed = save->commit();
    } else {
        completed = file_->flush();
        file_->close();
        completed = completed && file_->error() == QFileDevice::NoError;
    }
    if (!completed) {
        Fail(QStringLiteral("Unable to write file "), ReasonOf(*file_));
    }
    file_.reset();
    close();
    return completed;
}

void FileWriting::Fail(const QString& what, const QString& reason)
{
    if (failure_.isEmpty()) {
        failure_ = what + path_ + QLatin1Char('\n') + reason;
    }
}

void FileWriting::Abandon()
{
    if (auto* save = qobject_cast<QSaveFile*>(file_.get())) {
        save->cancelWriting();
    }
    file_.reset();
    if (isOpen()) {
        close();
    }
}

QString WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    FileWriting file(path);
    if (file.IsOpen() && file.write(bytes) == bytes.size()) {
        file.Complete();
    }
    return file.Failure();
}
