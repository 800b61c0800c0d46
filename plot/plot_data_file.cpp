#include "plot/plot_data_file.h"

#include "plot/contour_plot.h"
#include "plot/file_writing.h"
#include "plot/plot_data.h"
#include "plot/plot_message.h"
#include "plot/work_with_progress.h"

#include <QFileInfo>
#include <QTextStream>

#include <functional>

namespace {

// Writes the file on a thread of its own while the window's thread shows
// the progress (plot/work_with_progress.h), and completes it there too: a
// file of some hundred megabytes takes a third of a second to reach the
// disk. A failure to open, write or close it is reported and answered with
// false, and so is a cancel, silently; a cancel that comes while the whole
// file is being completed comes too late, and the file is written.
bool WriteTextFile(const QString& path, QWidget* messageParent, const std::function<void(QTextStream&)>& write)
{
    FileWriting file(path, QIODevice::Text);
    if (!file.IsOpen()) {
        ShowPlotMessage(file.Failure(), messageParent);
        return false;
    }
    bool completed = false;
    const WorkOutcome outcome = RunWithProgress(messageParent, {QStringLiteral("Writing ") + QFileInfo(path).fileName(),
                                                                [&] {
                                                                    QTextStream stream(&file);
                                                                    write(stream);
                                                                    stream.flush();
                                                                    completed = file.Complete();
                                                                },
                                                                [&] { file.Cancel(); },
                                                                [&] { return file.BytesWritten(); }});
    // A write that could not start was reported as such by the runner.
    if (!completed && outcome == WorkOutcome::Finished && !file.IsCancelled()) {
        ShowPlotMessage(file.Failure(), messageParent);
    }
    return completed;
}

}  // namespace

bool WritePlotDataFile(const QString& path, const QList<VPlotData*>& plots, const QString& applicationName,
                       QWidget* messageParent)
{
    return WriteTextFile(path, messageParent, [&](QTextStream& stream) {
        stream << "# Format ID: 1\n";
        stream << "# " << applicationName << '\n';
        stream << "# \n";
        for (const VPlotData* plot : plots) {
            plot->WriteAscii(stream, 0);
        }
    });
}

QString ContourExportFilter()
{
    return QStringLiteral(
        "ASCII table (*.dat *.txt);;Tecplot ASCII data file (*.dat);;Spreadsheet comma separated values (*.csv)");
}

ContourExportFormat ContourExportFormatOfFilter(const QString& filter)
{
    if (filter.startsWith(QStringLiteral("Tecplot"))) {
        return ContourExportFormat::Tecplot;
    }
    if (filter.startsWith(QStringLiteral("Spreadsheet"))) {
        return ContourExportFormat::CommaSeparated;
    }
    return ContourExportFormat::AsciiTable;
}

QString WithContourExportExtension(const QString& name, ContourExportFormat format)
{
    if (!QFileInfo(name).suffix().isEmpty()) {
        return name;
    }
    return name + (format == ContourExportFormat::CommaSeparated ? QStringLiteral(".csv") : QStringLiteral(".dat"));
}

bool WriteContourExport(const QString& path, const VContourPlot& plot, ContourExportFormat format,
                        QWidget* messageParent)
{
    if (!plot.HasAsciiGrid()) {
        ShowPlotMessage(QStringLiteral("No node values to export."), messageParent);
        return false;
    }
    return WriteTextFile(path, messageParent,
                         [&](QTextStream& stream) { plot.WriteAscii(stream, static_cast<int>(format)); });
}

QString WithExtension(const QString& name, const QString& extension)
{
    return name.endsWith(extension, Qt::CaseSensitive) ? name : name + extension;
}
