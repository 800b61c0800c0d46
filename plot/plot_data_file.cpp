#include "plot/plot_data_file.h"

#include "plot/contour_plot.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/file_writing.h"
#include "plot/plot_data.h"
#include "plot/plot_message.h"
#include "plot/work_with_progress.h"

#include <QFileInfo>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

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

// Each data set every value of which the plots wrote, each plot its X and
// Y columns as far as both reach, is saved.
void MarkWrittenSetsSaved(const QList<VPlotData*>& plots)
{
    std::map<int, std::set<int>> writtenWhole;  // column ids by data set id
    for (const VPlotData* plot : plots) {
        const int pairs = plot->GetPairCount();
        if (plot->GetXValues().size() == pairs) {
            writtenWhole[plot->GetDataSetId()].insert(plot->GetXColumnId());
        }
        if (plot->GetYValues().size() == pairs) {
            writtenWhole[plot->GetDataSetId()].insert(plot->GetYColumnId());
        }
    }
    for (const auto& [setId, columnIds] : writtenWhole) {
        auto* set = dynamic_cast<DataSet*>(FindDataSetById(setId));
        if (set == nullptr) {
            continue;
        }
        const QList<DataColumn*>& columns = set->GetColumns();
        if (std::all_of(columns.begin(), columns.end(),
                        [&columnIds](const DataColumn* column) { return columnIds.count(column->GetId()) > 0; })) {
            set->MarkSaved();
        }
    }
}

}  // namespace

bool WritePlotDataFile(const QString& path, const QList<VPlotData*>& plots, const QString& applicationName,
                       QWidget* messageParent)
{
    const bool written = WriteTextFile(path, messageParent, [&](QTextStream& stream) {
        stream << "# Format ID: 1\n";
        stream << "# " << applicationName << '\n';
        stream << "# \n";
        for (const VPlotData* plot : plots) {
            plot->WriteAscii(stream, 0);
        }
    });
    if (written) {
        MarkWrittenSetsSaved(plots);
    }
    return written;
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
