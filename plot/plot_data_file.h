#pragma once

// The text files the File menu writes: the plot-data file (.vpd) of line
// plots, which Import Data reads back, and the three exports of a contour
// plot's first region (ASCII table, Tecplot point zone, comma-separated
// values). A file that cannot be opened, written or closed is reported
// through ShowPlotMessage with the system's reason (plot/file_writing.h),
// and the writer returns false. A file is written, and completed (made to
// reach the disk and given its name), off the window's thread, which shows
// the progress with Cancel (plot/work_with_progress.h); a cancelled or
// failed write leaves the path as it was, and returns false. A cancel that
// comes once the whole file is being completed comes too late: the file is
// written.

#include <QList>
#include <QString>

class QWidget;
class VContourPlot;
class VPlotData;

// "# Format ID: 1", "# " + application name, "# ", then each plot's block.
// A data set whose every value the file holds once written is saved
// (DataSet::MarkSaved): its changes are kept in the file.
bool WritePlotDataFile(const QString& path, const QList<VPlotData*>& plots, const QString& applicationName,
                       QWidget* messageParent);

enum class ContourExportFormat { AsciiTable = 1, Tecplot = 2, CommaSeparated = 3 };

// The dialog filter of the contour export, and the format a chosen filter
// names (by its first word; AsciiTable for an unknown one).
QString ContourExportFilter();
ContourExportFormat ContourExportFormatOfFilter(const QString& filter);
// A name without an extension gets ".dat" (ASCII, Tecplot) or ".csv";
// any existing extension is kept.
QString WithContourExportExtension(const QString& name, ContourExportFormat format);

// The plot's first region as a grid of nodes. Nothing is written, and "No
// node values to export." is shown, when the region holds fewer node
// values or nodes than its grid needs.
bool WriteContourExport(const QString& path, const VContourPlot& plot, ContourExportFormat format,
                        QWidget* messageParent);

// A name that does not end with the extension (compared case-sensitively)
// gets it appended.
QString WithExtension(const QString& name, const QString& extension);
