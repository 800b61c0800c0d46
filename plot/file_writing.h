#pragma once

// Writing a file whole or not at all, with the system's reason when it
// cannot be: every file the plotting library writes goes through here, and
// reaches the file as every file the user keeps does
// (files/file_replacement.h): through its chain of links, into a file
// with other names in place, never over a file, or into a folder, made
// read-only.
//
// The first failure is kept with the system's reason, so that a disk that
// is full is never taken for a file that could not be opened:
//   "Unable to open file <path>\n<reason>" when the path cannot be written;
//   "Unable to write file <path>\n<reason>" when a write, the flush, the
//   close or the rename fails (the reason, such as "No space left on
//   device", as the system gives it).
// The writing may be cancelled from another thread; from then on every
// write fails, so that a writer's stream fails and its loop ends, and the
// file is not completed.

#include <QIODevice>
#include <QString>

#include <atomic>
#include <memory>
#include <system_error>

class FileReplacement;

class FileWriting : public QIODevice {
public:
    // Opens the path for writing (QIODevice::Text turns "\n" into the
    // platform's line end).
    explicit FileWriting(const QString& path, QIODevice::OpenMode extraMode = {});
    // An uncompleted file is abandoned.
    ~FileWriting() override;
    FileWriting(const FileWriting&) = delete;
    FileWriting& operator=(const FileWriting&) = delete;

    // Whether the path was opened; when not, Failure() says why.
    bool IsOpen() const { return file_ != nullptr; }
    // Makes the whole file reach the path; false when anything failed,
    // when the writing was cancelled, or when it could not be completed
    // (Failure() then says why, except for a cancel).
    bool Complete();
    // Stops the writing: later writes fail and the file is not completed.
    // Safe to call from another thread while the file is written.
    void Cancel() { cancelled_ = true; }
    bool IsCancelled() const { return cancelled_; }
    // The bytes written so far; safe to read from another thread.
    qint64 BytesWritten() const { return written_; }

    // Empty while nothing has failed; otherwise the message above.
    QString Failure() const { return failure_; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    // Keeps the first failure only: later ones follow from it.
    void Fail(const QString& what, std::error_code reason);
    void Abandon();

    QString path_;
    std::unique_ptr<FileReplacement> file_;
    QString failure_;
    std::atomic<bool> cancelled_ = false;
    std::atomic<qint64> written_ = 0;
};

// Writes the bytes as the whole file at the path; the failure message, or
// an empty text when the file was written.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);
