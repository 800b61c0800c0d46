#pragma once

// Reading a result file without letting it block or exhaust the viewer.
// Only a regular file is read: a FIFO blocks its reader until someone
// writes to it, a device such as /dev/zero never ends, and a directory
// holds no text. The file is opened without blocking and judged by what was
// opened, not by its path, which may name another file by then; it is read
// no further than the size it had when it was opened, so that a file that
// grows meanwhile cannot hold the reader either. A file that shrinks or
// disappears after it was opened ends early. Nothing is read in one piece
// beyond a bound the caller sets: a damaged file may hold gigabytes without
// a line end, and a file's size may be damaged too.

#include <QByteArray>
#include <QFile>
#include <QString>

class RegularFile {
public:
    explicit RegularFile(const QString& path);

    // Why the file cannot be read (further), as a message that names it;
    // empty while it can.
    const QString& Problem() const { return problem_; }
    // Bytes the file held when it was opened; 0 when it was not opened.
    qint64 Size() const { return size_; }
    // Whether nothing more is read: everything up to Size(), the end of a
    // file that shrank, or a failure (see Problem()).
    bool AtEnd() const;

    // Bytes a line holds at most, its line end included: far more than any
    // line a run writes, and little enough to hold in memory at once.
    static constexpr qint64 kMostLineBytes = 65536;

    // The next line with its line end, "\n"; the rest of the file when
    // no line end comes before the end. A line longer than mostBytes is
    // refused: its first mostBytes bytes are returned, nothing more is read
    // and Problem() names the line.
    QByteArray ReadLine(qint64 mostBytes = kMostLineBytes);
    // The next mostBytes bytes, or what is left of the file when that is less.
    QByteArray Read(qint64 mostBytes);
    // Passes over all but the last `bytes` bytes of the file, when it holds
    // more, so that the next Read() gives its end.
    void SkipToLast(qint64 bytes);

private:
    // Counts the bytes read; n <= 0 ends the reading (and a failure says why).
    void Consumed(qint64 n);

    QString path_;
    QFile file_;
    qint64 size_ = 0;
    qint64 read_ = 0;
    qint64 lines_ = 0;  // complete lines read
    bool ended_ = true;  // until the file is opened
    QString problem_;
};
