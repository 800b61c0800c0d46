/*
 * Gives plots their id and shared state, with default methods that do nothing or return empty
 * text. The constructor takes the next id and empties the ranges; the setters store their value,
 * and some then repaint the graph, reached through the layer. Subclasses override the empty
 * methods.
 */
#include "plot/plot_data_base.h"

#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/stream_helpers.h"

#include <QDataStream>

namespace {

int NextPlotId()
{
    static int lastId = 0;
    return ++lastId;
}

constexpr qint32 kPlotBaseVersion = 100;

}  // namespace

PlotDataBase::PlotDataBase() : id_(NextPlotId())
{
    ClearRanges();
}

PlotDataBase::~PlotDataBase() = default;

// The ends are inverted so that any ordinary value compared with them replaces both: after a lone
// 3, minimum and maximum are 3.
void PlotDataBase::ClearRanges()
{
    rangeMin_.Set(kMissingValue, kMissingValue, kMissingValue);
    rangeMinPositive_.Set(kMissingValue, kMissingValue, kMissingValue);
    rangeMax_.Set(-kMissingValue, -kMissingValue, -kMissingValue);
}

void PlotDataBase::RepaintLayerGraph(bool repaint) const
{
    // A plot outside any layer, or in a layer without a graph, still keeps its new value.
    if (repaint && layer_ != nullptr && layer_->GetGraph() != nullptr) {
        layer_->GetGraph()->update();
    }
}

void PlotDataBase::Draw(VGLGraphWidget*, DrawMode, bool, bool) {}

void PlotDataBase::SetDataName(const QString&) {}

void PlotDataBase::SetLayer(VGraphLayer* layer)
{
    layer_ = layer;
}

void PlotDataBase::SetName(const QString& name, bool repaint)
{
    name_ = name;
    RepaintLayerGraph(repaint);
}

void PlotDataBase::SetVisible(bool visible, bool repaint)
{
    visible_ = visible;
    RepaintLayerGraph(repaint);
}

void PlotDataBase::SetLegendWhenHidden(bool on, bool repaint)
{
    legendWhenHidden_ = on;
    RepaintLayerGraph(repaint);
}

void PlotDataBase::SetExtraFlag(bool on)
{
    extraFlag_ = on;
}

void PlotDataBase::SetUserData(const QVariant& data)
{
    userData_ = data;
}

QString PlotDataBase::GetLegendText() const
{
    return QString();
}

void PlotDataBase::WriteAscii(QTextStream&, int) const {}

void PlotDataBase::DataChanged() {}

void PlotDataBase::GetSelectedValue(const SelectedItem*, double*, double*, double*) const {}

void PlotDataBase::Write(QDataStream& stream) const
{
    // VPlotData writes its own data straight after this block, so a change of order or width here
    // shifts everything behind it.
    stream << kPlotBaseVersion << qint32(id_);
    WriteFlag8(stream, visible_);
    WriteFlag8(stream, legendWhenHidden_);
}

void PlotDataBase::UpdateRange() {}
