/*
 * Passes each write on to a FileReplacement and lets the content reach the path only through
 * Complete. An open file_, a clear cancelled_ and an empty failure_ are needed at each step: once
 * one is lost, writeData returns -1 and Complete abandons. The destructor abandons too, so writing
 * without a Complete keeps nothing.
 */
#include "plot/file_writing.h"

#include "files/file_replacement.h"

FileWriting::FileWriting(const QString& path, QIODevice::OpenMode extraMode) : path_(path)
{
    auto file = std::make_unique<FileReplacement>(path);
    if (const std::error_code failure = file->Failure()) {
        Fail(QStringLiteral("Unable to open file "), failure);
        return;
    }
    file_ = std::move(file);
    // Unbuffered, so that a failed write shows at once, with its reason,
    // rather than at a later flush.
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
    if (const std::error_code failure = file_->Write(QByteArrayView(data, length))) {
        Fail(QStringLiteral("Unable to write file "), failure);
        return -1;
    }
    // Counted only after the write succeeded, so a failed piece adds nothing.
    written_ += length;
    return length;
}

bool FileWriting::Complete()
{
    if (file_ == nullptr || cancelled_ || !failure_.isEmpty()) {
        Abandon();
        return false;
    }
    const std::error_code failure = file_->Commit(DiskFlush::Awaited);
    if (failure) {
        Fail(QStringLiteral("Unable to write file "), failure);
    }
    // With file_ gone, IsOpen() turns false even after a success, and a second Complete() returns
    // false.
    file_.reset();
    close();
    return !failure;
}

void FileWriting::Fail(const QString& what, std::error_code reason)
{
    if (failure_.isEmpty()) {
        failure_ = what + path_ + QLatin1Char('\n') + QString::fromLocal8Bit(reason.message());
    }
}

void FileWriting::Abandon()
{
    file_.reset();
    if (isOpen()) {
        close();
    }
}

QString WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    FileWriting file(path);
    // After a short or failed write Complete is skipped, and the destructor drops the file.
    if (file.IsOpen() && file.write(bytes) == bytes.size()) {
        file.Complete();
    }
    return file.Failure();
}
