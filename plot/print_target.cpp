/*
 * Sets up a printer either through the print dialog, whose answer decides the result, or by
 * directing it to a PDF file.
 */
#include "plot/print_target.h"

#include "plot/blocking_calls.h"

#include <QPrintDialog>
#include <QPrinter>

bool DialogPrintTarget::Prepare(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return RunPlotDialog(dialog) == QDialog::Accepted;
}

bool PdfFilePrintTarget::Prepare(QPrinter& printer, QWidget*)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path_);
    return true;
}
