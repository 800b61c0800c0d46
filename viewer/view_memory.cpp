#include "viewer/view_memory.h"

#include "plot/graph_widget.h"
#include "plot/plot_data.h"

#include <QVariant>
#include <QWidget>

namespace {

// The property that carries what a widget was told to keep.
constexpr const char* kHeldBytes = "heldBytes";

std::size_t Told(const QWidget& widget)
{
    return widget.property(kHeldBytes).value<std::size_t>();
}

// Each point of a line plot: x and y in its data set's columns, and again
// in the curve its drawing is cut from.
constexpr std::size_t kLinePointBytes = 4 * sizeof(double);

std::size_t LinePlotBytes(const VGLGraphWidget& graph)
{
    std::size_t bytes = 0;
    for (const PlotDataBase* plot : graph.GetPlots())
        if (const auto* line = qobject_cast<const VPlotData*>(plot))
            bytes += kLinePointBytes * static_cast<std::size_t>(line->GetPairCount());
    return bytes;
}

std::size_t OwnBytes(const QWidget& widget)
{
    const auto* graph = qobject_cast<const VGLGraphWidget*>(&widget);
    return Told(widget) + (graph != nullptr ? LinePlotBytes(*graph) : 0);
}

}  // namespace

void AddHeldBytes(QWidget* widget, std::size_t bytes)
{
    widget->setProperty(kHeldBytes, QVariant::fromValue(Told(*widget) + bytes));
}

std::size_t HeldBytes(const QWidget* view)
{
    if (view == nullptr)
        return 0;
    std::size_t bytes = OwnBytes(*view);
    for (const QWidget* inside : view->findChildren<QWidget*>())
        bytes += OwnBytes(*inside);
    return bytes;
}
