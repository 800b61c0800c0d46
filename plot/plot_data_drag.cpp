/*
 * Carries a line plot through drag and drop as a block of bytes. Encoding writes a header, the two
 * texts, the points and then the plot's own record; decoding reads them in that same order, so
 * both sides must change together. The whole payload is read into a plain struct before any plot
 * is made, so a payload that fails to read leaves the target widget untouched.
 */
#include "plot/plot_data_drag.h"

#include "plot/data_set_registry.h"
#include "plot/double_array.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/stream_helpers.h"
#include "plot/template_file_reader.h"
#include "plot/template_settings.h"
#include "plot/untrusted_stream.h"

#include <QDataStream>
#include <QDropEvent>

namespace {

constexpr quint32 kMagic = 0xAAAAAAAA;
// Payloads from this version on start with the magic and carry the look.
constexpr qint32 kPayloadVersion = 1000;
// Bytes of one (x, y) point.
constexpr int kPointBytes = 16;

// What a payload holds.
struct Payload {
    QString legendText;
    QString name;
    DoubleArray x;
    DoubleArray y;
    bool hasLook = false;
    PlotRecordHead head;
    LineSettings look;
};

bool ReadPoints(QDataStream& stream, Payload& payload)
{
    int count = 0;
    // The count passes its check before it sizes the arrays.
    if (!ReadCheckedCount(stream, kPointBytes, false, count)) {
        return false;
    }
    payload.x = DoubleArray(count);
    payload.y = DoubleArray(count);
    for (int i = 0; i < count; ++i) {
        payload.x[i] = ReadDouble64(stream);
        payload.y[i] = ReadDouble64(stream);
    }
    // A stream keeps its first error, so one look after the loop covers every point.
    return stream.status() == QDataStream::Ok;
}

bool ReadPayload(const QByteArray& bytes, Payload& payload)
{
    QDataStream stream(bytes);
    SetPlotFileStreamForm(stream);
    // The version is found on a separate stream, so this one still stands at the first byte.
    // Without the magic the version is 0, below 1000, and reading starts at the legend text and
    // ends after the points.
    payload.hasLook = VPlotDataDrag::GetPayloadVersion(bytes) >= kPayloadVersion;
    if (payload.hasLook) {
        quint32 magic = 0;
        qint32 version = 0;
        qint32 streamVersion = 0;
        stream >> magic >> version >> streamVersion;
        // The encoding of Qt types depends on the stream version, so a payload written under
        // another one is refused instead of misread.
        if (streamVersion != kPlotFileStreamVersion) {
            return false;
        }
    }
    if (!ReadCheckedString(stream, payload.legendText) || !ReadCheckedString(stream, payload.name) ||
        !ReadPoints(stream, payload)) {
        return false;
    }
    return !payload.hasLook || (ReadPlotRecordHead(stream, payload.head) &&
                                ReadLineBody(stream, payload.head.bodyVersion, payload.look));
}

// The look of the dragged plot; its line style value is not taken.
void ApplyLook(VPlotData& plot, const PlotRecordHead& head, const LineSettings& look)
{
    plot.SetVisible(head.shown, true);
    plot.SetLegendWhenHidden(head.secondFlag, false);
    plot.SetLineShown(look.lineShown);
    plot.SetColor(look.color, false);
    plot.SetColorFlag(look.colorFlag);
    plot.SetWidth(look.width, false);
    plot.SetPenStyle(look.penStyle, false);
    plot.SetSymbolsShown(look.symbolsShown, false);
    plot.SetSymbolInterval(look.symbolInterval, false);
    plot.SetSymbolKind(look.symbolKind);
    plot.SetSymbolSize(float(look.symbolSize), false);
    plot.SetSymbolColor(look.symbolColor, false);
    plot.SetSymbolFilled(look.symbolFilled);
}

// A plot that could not be built leaves the graph with its data set.
void Discard(VPlotData* plot, VGLGraphWidget* target)
{
    // Taken first, because the plot may no longer exist once it is removed.
    const int dataSetId = plot->GetDataSetId();
    if (!target->RemovePlot(plot, true)) {
        delete plot;
    }
    DeleteDataSetById(dataSetId, true);
}

}  // namespace

VPlotDataDrag::VPlotDataDrag(const VPlotData* plot, QWidget* source, const QString& name) : source_(source)
{
    setObjectName(name);
    if (plot != nullptr) {
        setData(QString::fromLatin1(kMimeType), Encode(*plot));
    }
}

QByteArray VPlotDataDrag::Encode(const VPlotData& plot)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    SetPlotFileStreamForm(stream);
    stream << kMagic << kPayloadVersion << qint32(stream.version());
    stream << plot.GetLegendText() << plot.GetName();
    const DoubleArray x = plot.GetXValues();
    const DoubleArray y = plot.GetYValues();
    // The shorter array decides: 5 x values and 3 y values give 3 points, and no index runs past
    // either array.
    const int count = plot.GetPairCount();
    stream << qint32(count);
    for (int i = 0; i < count; ++i) {
        WriteDouble64(stream, x[i]);
        WriteDouble64(stream, y[i]);
    }
    // Must stay last: the reader takes the head and the line's look from here, right after the
    // points.
    plot.Write(stream);
    return bytes;
}

bool VPlotDataDrag::canDecode(const QMimeData* source)
{
    return source != nullptr && source->hasFormat(QString::fromLatin1(kMimeType));
}

VPlotData* VPlotDataDrag::decode(const QDropEvent* event, VGLGraphWidget* target)
{
    if (event == nullptr || event->mimeData() == nullptr) {
        return nullptr;
    }
    // Data without this format comes back as an empty array, which the other overload answers with
    // null.
    return decode(event->mimeData()->data(QString::fromLatin1(kMimeType)), target);
}

VPlotData* VPlotDataDrag::decode(const QByteArray& payload, VGLGraphWidget* target)
{
    Payload read;
    if (payload.isEmpty() || target == nullptr || !ReadPayload(payload, read)) {
        return nullptr;
    }
    auto* plot = new VPlotData(read.legendText, read.x, read.y, target);
    if (!plot->IsValid()) {
        Discard(plot, target);
        return nullptr;
    }
    // The constructor named both the Y column and the plot after the legend text; this gives the
    // plot its own name and leaves the column's.
    plot->SetName(read.name, false);
    if (read.hasLook) {
        ApplyLook(*plot, read.head, read.look);
    }
    return plot;
}

int VPlotDataDrag::GetPayloadVersion(const QByteArray& payload)
{
    QDataStream stream(payload);
    SetPlotFileStreamForm(stream);
    quint32 magic = 0;
    qint32 version = 0;
    stream >> magic >> version;
    // A payload too short for both numbers counts as version 0, like one without the magic.
    return stream.status() == QDataStream::Ok && magic == kMagic ? version : 0;
}
