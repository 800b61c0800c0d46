/*
 * Lines wait decoded in a queue whose front is the current one: Line fills it through ReadLine as
 * far as asked, Advance drops from its front.
 */
#include "viewer/result_lines.h"

ResultLines::ResultLines(const QString& path, const std::atomic<bool>& stop) : file_(path), stop_(stop) {}

const QString* ResultLines::Line(qsizetype ahead)
{
    while (static_cast<qsizetype>(ahead_.size()) <= ahead)
        if (!ReadLine())
            return nullptr;
    // The pointer stays good until Advance drops its line, since a deque's push_back moves no
    // element.
    return &ahead_[static_cast<std::size_t>(ahead)];
}

void ResultLines::Advance(qsizetype lines)
{
    // Line() queues a line not yet read, so pop_front never meets an empty queue.
    for (; lines > 0 && Line() != nullptr; --lines) {
        ahead_.pop_front();
        ++number_;
    }
}

bool ResultLines::ReadLine()
{
    if (stopped_ || cutShort_ || file_.AtEnd())
        return false;
    // The first line is checked too: 0 % 4096 is 0.
    if (linesRead_ % kLinesBetweenStopChecks == 0 && stop_) {
        stopped_ = true;
        return false;
    }
    QByteArray line = file_.ReadLine();
    if (line.isEmpty())  // the file shrank after it was opened
        return false;
    if (!line.endsWith('\n')) {
        // Or a line too long, which is no line cut short.
        cutShort_ = file_.Problem().isEmpty();
        return false;
    }
    line.chop(line.endsWith("\r\n") ? 2 : 1);
    ahead_.push_back(QString::fromLatin1(line));
    ++linesRead_;
    return true;
}

