#include "plot/plot_data_file.h"

#include "plot/contour_plot.h"
#include "plot/plot_data.h"
#include "plot/plot_message.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <functional>

namespace {

// Writes the file in one go; a failure to open, write or close it is
// reported and answered with false.
bool WriteTextFile(const QString& path, QWidget* messageParent, const std::function<void(QTextStream&)>& write)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        ShowPlotMessage(QStringLiteral("Unable to open file ") + path, messageParent);
        return false;
    }
    QTextStream stream(&file);
    write(stream);
    stream.flush();
    const bool written = stream.status() == QTextStream::Ok && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        ShowPlotMessage(QStringLiteral("Unable to open file ") + path, messageParent);
        return false;
    }
    return true;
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
