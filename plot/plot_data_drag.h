#pragma once

// A line plot dragged from one graph to another, also in another window:
// a drag carrying the plot's names, points and line style as
// "veltarplot/2dlineplot", from which the receiving graph builds a new line
// plot.

#include <QByteArray>
#include <QDrag>

class QDropEvent;
class QMimeData;
class VGLGraphWidget;
class VPlotData;

class VPlotDataDrag : public QDrag {
    Q_OBJECT

public:
    static constexpr const char* kMimeType = "veltarplot/2dlineplot";

    // The drag with the plot's payload; source is the widget it starts in.
    VPlotDataDrag(VPlotData* plot, QObject* source, const char* name = nullptr);

    // The data provide the plot format.
    static bool canDecode(const QMimeData* data);
    // A new line plot on the graph from the drop's payload, or null.
    static VPlotData* decode(const QDropEvent* event, VGLGraphWidget* graph);
    // The payload version: the second int after the magic, else 0.
    static int GetPayloadVersion(const QByteArray& payload);
};
