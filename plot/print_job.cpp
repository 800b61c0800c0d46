/*
 * Routes a job either to a PDF writer that paints into memory or straight to the printer. The
 * constructor chooses; Device hands out the target, then Finish writes the buffer or Abandon drops
 * the job, and a failure kept in failure_ stops both paths.
 */
#include "plot/print_job.h"

#include "plot/file_writing.h"

#include <QPdfWriter>
#include <QPrinter>

PrintJob::PrintJob(QPrinter& printer) : printer_(printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) {
        return;
    }
    path_ = printer.outputFileName();
    // Opened and abandoned: the path is left as it was.
    if (const FileWriting tried(path_); !tried.IsOpen()) {
        failure_ = tried.Failure();
        return;
    }
    // The writer paints into pages_, which is declared before pdf_ and so outlives it.
    pages_.open(QIODevice::WriteOnly);
    pdf_ = std::make_unique<QPdfWriter>(&pages_);
    pdf_->setPdfVersion(printer.pdfVersion());
    pdf_->setResolution(printer.resolution());
    pdf_->setPageLayout(printer.pageLayout());
    pdf_->setTitle(printer.docName());
    pdf_->setCreator(printer.creator());
}

// Defined here because unique_ptr needs the complete QPdfWriter to delete it.
PrintJob::~PrintJob() = default;

QPagedPaintDevice* PrintJob::Device() const
{
    if (!failure_.isEmpty()) {
        return nullptr;
    }
    return pdf_ != nullptr ? static_cast<QPagedPaintDevice*>(pdf_.get()) : &printer_;
}

bool PrintJob::Finish()
{
    if (failure_.isEmpty() && pdf_ != nullptr) {
        failure_ = WriteWholeFile(path_, pages_.data());
    }
    return failure_.isEmpty();
}

void PrintJob::Abandon()
{
    // Pages painted in memory are let go with the job.
    if (pdf_ == nullptr && failure_.isEmpty()) {
        printer_.abort();
    }
}
