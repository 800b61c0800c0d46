#include "plot/plot_data_file.h"

#include "plot/contour_plot.h"
#include "plot/plot_data.h"
#include "plot/plot_message.h"
#include "plot/work_with_progress.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// What the writer's stream writes to: the file, until the writing is
// cancelled; from then on every write fails, so that the stream fails and
// the writer's loop ends. It counts the bytes written.
class CancellableWriting : public QIODevice {
public:
    explicit CancellableWriting(QIODevice& file) : file_(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    void Cancel() { cancelled_ = true; }
    bool IsCancelled() const { return cancelled_; }
    qint64 BytesWritten() const { return written_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 length) override
    {
        if (cancelled_) {
            return -1;
        }
        const qint64 taken = file_.write(data, length);
        if (taken > 0) {
            written_ += taken;
        }
        return taken;
    }

private:
    QIODevice& file_;
    std::atomic<bool> cancelled_ = false;
    std::atomic<qint64> written_ = 0;
};

// The path opened for writing, or null. A path of no file or of a regular
// file is written to a file of its own beside it, which takes the path's
// name only once it is whole (Completed): a cancelled or failed writing
// leaves whatever the path held before. A device or a pipe is written in
// place, as a rename would replace it.
std::unique_ptr<QFileDevice> OpenedForWriting(const QString& path)
{
    const QFileInfo info(path);
    std::unique_ptr<QFileDevice> file;
    if (info.exists() && !info.isFile() && !info.isDir()) {
        file = std::make_unique<QFile>(path);
    } else {
        file = std::make_unique<QSaveFile>(path);
    }
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        return nullptr;
    }
    return file;
}

// Whether the whole file has reached the path.
bool Completed(QFileDevice& file)
{
    if (auto* save = qobject_cast<QSaveFile*>(&file)) {
        return save->commit();
    }
    const bool flushed = file.flush();
    file.close();
    return flushed && file.error() == QFileDevice::NoError;
}

// Writes the file on a thread of its own while the window's thread shows
// the progress (plot/work_with_progress.h), and completes it there too: a
// file of some hundred megabytes takes a third of a second to reach the
// disk. A failure to open, write or close it is reported and answered with
// false, and so is a cancel, silently; a cancel that comes while the whole
// file is being completed comes too late, and the file is written.
bool WriteTextFile(const QString& path, QWidget* messageParent, const std::function<void(QTextStream&)>& write)
{
    const std::unique_ptr<QFileDevice> file = OpenedForWriting(path);
    if (file == nullptr) {
        ShowPlotMessage(QStringLiteral("Unable to open file ") + path, messageParent);
        return false;
    }
    CancellableWriting writing(*file);
    bool completed = false;
    const WorkOutcome outcome =
        RunWithProgress(messageParent, {QStringLiteral("Writing ") + QFileInfo(path).fileName(),
                                        [&] {
                                            QTextStream stream(&writing);
                                            write(stream);
                                            stream.flush();
                                            completed = stream.status() == QTextStream::Ok &&
                                                        !writing.IsCancelled() && Completed(*file);
                                        },
                                        [&] { writing.Cancel(); }, [&] { return writing.BytesWritten(); }});
    if (completed) {
        return true;
    }
    if (outcome == WorkOutcome::Finished) {
        ShowPlotMessage(QStringLiteral("Unable to open file ") + path, messageParent);
    }
    return false;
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
