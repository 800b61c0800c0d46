#pragma once

// Where a printed graph goes. The interactive target asks the user through
// the platform print dialog; the file target writes a PDF file without
// asking, for exports and for runs without a user.

#include <QString>

class QPrinter;
class QWidget;

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // Sets the printer up for the job; false when the job is cancelled.
    virtual bool Prepare(QPrinter& printer, QWidget* parent) = 0;
};

// The print dialog, run through the library's dialog runner.
class DialogPrintTarget : public PrintTarget {
public:
    bool Prepare(QPrinter& printer, QWidget* parent) override;
};

class PdfFilePrintTarget : public PrintTarget {
public:
    explicit PdfFilePrintTarget(const QString& path) : path_(path) {}
    bool Prepare(QPrinter& printer, QWidget* parent) override;

private:
    QString path_;
};
