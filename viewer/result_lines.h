#pragma once

// A result file's lines as its reader comes to them: each is read when the
// reader first looks at it and dropped once it has passed, so that a file
// of many megabytes is never held whole and what a reader keeps is the
// numbers it makes of the lines. The stop flag is looked at before each
// block of lines; once it is set, the file seems to end there.
//
// Only a regular file is read, and only as far as it reached when it was
// opened (RegularFile); a line longer than RegularFile::kMostLineBytes ends
// the reading with a message. A file that ends inside a line was cut while
// it was written (a run stopped, a full disk): its last, partial line is
// left out.

#include "plot/stop_looks.h"
#include "viewer/regular_file.h"

#include <QString>

#include <atomic>
#include <deque>

class ResultLines {
public:
    ResultLines(const QString& path, const std::atomic<bool>& stop);

    // The line `ahead` lines past the current one, without its line end
    // (LF or CR LF); null past the end.
    const QString* Line(qsizetype ahead = 0);
    // Moves past `lines` lines (those that are there).
    void Advance(qsizetype lines = 1);
    // The number of the current line, counted from 1.
    qsizetype Number() const { return number_; }

    // Bytes the file held when it was opened.
    qint64 FileSize() const { return file_.Size(); }
    bool Stopped() const { return stopped_; }
    // The file ends inside a line, which is left out.
    bool CutShort() const { return cutShort_; }
    // No complete line has been read.
    bool Empty() const { return linesRead_ == 0; }
    // Why the file could not be read (further); empty while it could.
    const QString& Problem() const { return file_.Problem(); }

private:
    // Appends the next complete line; false at the end of the file, at a
    // last line cut short (which is left out), or once stopped.
    bool ReadLine();

    static constexpr qsizetype kLinesBetweenStopChecks = 4096;

    RegularFile file_;
    const std::atomic<bool>& stop_;
    std::deque<QString> ahead_;  // the current line and those read beyond it
    qsizetype number_ = 1;
    qsizetype linesRead_ = 0;
    bool stopped_ = false;
    bool cutShort_ = false;
};

