#pragma once

// Vector printing of a graph from the OpenGL feedback buffer. While the
// graph draws its feedback pass, plots, axes and texts put markers into the
// feedback stream that say which line style, symbol or text follows, and
// leave the matching print records with the printer (feedback_replay.h).
// The printer then replays the buffer on a painter bound to a QPrinter,
// scaled from widget pixels to the printed page.
//
// Marker ids: plots use their plot ids, axes -1 (x), -2 (y) and -3 (z);
// texts take ids from the graph widgets' feedback text counter.
//
// Use: construct the printer on the graph widget (the widget's GL context
// gets the buffer), hand it to the widget, let the widget draw its
// feedback pass, store the pass's value count (negative when the buffer
// overflowed), then StartPrinter on the QPrinter to print with, which must
// outlive the job. The printer owns the buffer, the records and the
// painter; a job not finished when the printer is deleted is abandoned.

#include "plot/feedback_replay.h"

#include <QFont>
#include <QSize>
#include <QString>

#include <cstdint>

#include <memory>
#include <vector>

class PrintJob;
class PrintTarget;
class QPainter;
class QPrinter;
class QWidget;

class GLFeedbackPrinter {
public:
    // A buffer of bufferSize floats (SetBufferSize). Prints through the
    // print dialog until another target is set.
    GLFeedbackPrinter(int bufferSize, QWidget* widget);
    virtual ~GLFeedbackPrinter();

    GLFeedbackPrinter(const GLFeedbackPrinter&) = delete;
    GLFeedbackPrinter& operator=(const GLFeedbackPrinter&) = delete;

    // A line style follows: width in pixels, a Qt pen style and the
    // caller's flag.
    virtual void MarkLine(int id, float width, int penStyle, int flag);
    // Point symbols follow: size in pixels and symbol kind.
    virtual void MarkPoint(int id, int size, int kind);
    // A text whose baseline starts at the GL point (x, y, z), with the
    // caller's flag and two integers kept beside it.
    virtual void MarkText(double x, double y, double z, int id, const QString& text, const QFont& font, bool flag,
                          int a, int b);

    // Prepares the QPrinter through the print target, opens a painter on it
    // and replays the buffer onto it, the widget fitted to the page keeping
    // its aspect ratio. Returns the painter for further drawing, or null
    // when the job was cancelled or the painter could not start. The
    // QPrinter keeps what the target set, for the caller's next job.
    QPainter* StartPrinter(QPrinter& printer);
    // StartPrinter in two steps, for work that needs the page before
    // anything is painted: the job and its page (GetPage), nothing painted
    // yet, so that a job given up now sends nothing to a printer (false
    // when cancelled or no page can be had); then the painter.
    bool PreparePrinter(QPrinter& printer);
    QPainter* StartPainting();
    // Ends the painting StartPrinter started and completes the job (a PDF
    // file written, print_job.h); the job's failure, empty when it printed
    // or was cancelled.
    QString FinishPrinter();
    // Ends the painting StartPrinter started without completing the job:
    // no file written, and nothing sent to a printer. So does the
    // printer's end with the job unfinished.
    void AbandonPrinter();
    void SetPrintTarget(std::unique_ptr<PrintTarget> target);

    // The number of values the feedback pass produced; at most the buffer
    // size is replayed.
    void SetCount(int count) { count_ = count; }
    int GetCount() const { return count_; }
    ReplaySwitches& Switches() { return switches_; }
    // Replays the buffer onto the surface for the page.
    void Replay(const ReplayPage& page, FeedbackSurface& surface) const;
    // The page StartPrinter replayed onto.
    const ReplayPage& GetPage() const { return page_; }
    // The paintings begun on a print device in this process, for those who
    // check that a job given up painted nothing.
    static std::uint64_t PaintingsBegun();

    // A new buffer of bufferSize floats, declared as the GL_3D_COLOR
    // feedback buffer of the widget's GL context when the widget is an
    // OpenGL widget with a context; no buffer for a size below 1. The
    // count and the records of a pass into the buffer before are let go.
    void SetBufferSize(int bufferSize);

    QWidget* GetWidget() const { return widget_; }
    int GetBufferSize() const { return bufferSize_; }
    // Null when the buffer size is below 1.
    float* GetBuffer() { return buffer_.empty() ? nullptr : buffer_.data(); }
    const FeedbackRecords& GetRecords() const { return records_; }

private:
    void DeclareFeedbackBuffer();

    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<PrintJob> job_;  // on the QPrinter StartPrinter was given
    QWidget* widget_;
    int bufferSize_ = 0;
    int count_ = 0;
    std::vector<float> buffer_;
    ReplaySwitches switches_;
    ReplayPage page_;
    QSize fitted_;  // the widget's pixels fitted to the page's
    FeedbackRecords records_;
    std::unique_ptr<PrintTarget> target_;
};
