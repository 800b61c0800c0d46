#pragma once

// A print job on a printer its print target (print_target.h) set up. When
// the printer prints to a PDF file, the pages are painted in memory and
// the file is written whole through FileWriting (file_writing.h) as the
// job finishes, so that a file that cannot be written says why, in the
// words of every writer of the plotting library ("Unable to open file
// <path>" or "Unable to write file <path>" and the system's reason, such
// as "No space left on device"): the PDF engine reports no reason, and a
// full disk left a cut file. The path is tried before anything is painted,
// so that a missing or refused folder stops the job at once. To a printer
// the pages go as they are painted.

#include <QBuffer>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

class PrintJob {
public:
    explicit PrintJob(QPrinter& printer);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // What the pages are painted on, the printer's page layout and
    // resolution; null when the file cannot be written (Failure says why).
    QPagedPaintDevice* Device() const;
    // Once the painting has ended: the file written. False when it could
    // not be, or could not be started (Failure says why).
    bool Finish();
    // While the painting has not ended: the job given up, no file written
    // and a printer's job aborted, so that none of its pages is sent.
    void Abandon();
    // Empty while nothing failed.
    QString Failure() const { return failure_; }

private:
    QPrinter& printer_;
    QString path_;  // the PDF file; empty when printing to a printer
    QBuffer pages_;
    std::unique_ptr<QPdfWriter> pdf_;
    QString failure_;
};
