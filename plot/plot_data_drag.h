#pragma once

// The drag of a line plot from one graph to another, also in another
// window: a MIME payload of type "veltarplot/2dlineplot" that carries the
// plot's names, its points and its look, from which the receiving graph
// builds a new line plot on a data set of its own.
//
// Payload, a data stream in the plot file form (stream_helpers.h): int
// 0xAAAAAAAA, int payload version 1000, int stream version, the legend text
// (the name of the y column), the plot's name, int n, n pairs of doubles
// (x, y), then the plot's own record. A payload without the first three
// ints starts with the two strings and carries no look.
//
// The payload may come from another process: decoding checks the stream
// version, every length and the point count against the bytes left, and
// builds nothing from a payload it cannot read. It never shows a message.

#include <QByteArray>
#include <QMimeData>
#include <QPointer>

class QDropEvent;
class VGLGraphWidget;
class VPlotData;

class VPlotDataDrag : public QMimeData {
    Q_OBJECT

public:
    static constexpr const char* kMimeType = "veltarplot/2dlineplot";

    // Encodes the plot at once; the drag remembers its source widget.
    VPlotDataDrag(const VPlotData* plot, QWidget* source, const QString& name);

    QWidget* GetSource() const { return source_; }

    // The payload of a line plot; n is its number of (x, y) points.
    static QByteArray Encode(const VPlotData& plot);
    // True when the data provide the MIME type.
    static bool canDecode(const QMimeData* source);
    // A new line plot of the target graph (in no layer) from the event's
    // data, or null.
    static VPlotData* decode(const QDropEvent* event, VGLGraphWidget* target);
    static VPlotData* decode(const QByteArray& payload, VGLGraphWidget* target);
    // The second int when the first is the magic 0xAAAAAAAA, else 0.
    static int GetPayloadVersion(const QByteArray& payload);

private:
    QPointer<QWidget> source_;
};
