/*
 * Adds plots to a layer, takes them out again, and turns a line layer into a cascade and back. The
 * layer holds only ids, in plotIds_; the plots themselves are looked up in the graph widget.
 * AddLinePlot and AddContourPlot check what they are given, let AddPlot do the joining, then
 * settle the layer type and connect repainting. RemovePlot undoes the joining and, when asked,
 * also lets go of the plot and its data set.
 */
#include "plot/graph_layer.h"

#include "plot/cascade.h"
#include "plot/contour_plot.h"
#include "plot/data_set_registry.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_message.h"
#include "plot/plot_template.h"

namespace {

const char* const kNoDataText = "Check for no data or unequal arrays.  Plot data not added.";

}  // namespace

bool VGraphLayer::AppendPlotId(const PlotDataBase* plot)
{
    if (ContainsPlotId(plot->GetId())) {
        return false;
    }
    plotIds_.append(plot->GetId());
    return true;
}

bool VGraphLayer::RemovePlotId(const PlotDataBase* plot)
{
    return plotIds_.removeAll(plot->GetId()) > 0;
}

PlotDataBase* VGraphLayer::GetFirstPlot() const
{
    return IsEmpty() ? nullptr : graph_->FindPlot(plotIds_.first());
}

bool VGraphLayer::AddPlot(PlotDataBase* plot, bool resetX, bool resetY)
{
    if (plot == nullptr) {
        return false;
    }
    const bool newToGraph = !graph_->ContainsPlot(plot);
    if (ContainsPlotId(plot->GetId())) {
        ShowPlotMessage(QStringLiteral("This plot is already in this layer.  Plot not added."), graph_);
        return false;
    }
    if (plot->GetLayer() != nullptr) {
        ShowPlotMessage(QStringLiteral("This plot is in another layer.  Plot not added."), graph_);
        return false;
    }
    // The checks above come before any change, so a refused plot leaves the graph and the layer as
    // they were.
    if (newToGraph) {
        if (plot->GetExtraFlag()) {
            graph_->MakeUniquePlotName(plot);
        }
        graph_->AddPlotToList(plot);
    }
    AppendPlotId(plot);
    plot->SetLayer(this);
    // An emptied layer has the range 0 to 0, which a merge would keep: a plot from 5 to 9 would
    // give 0 to 9. Starting from the reset range gives 5 to 9.
    if (plotIds_.size() == 1) {
        ResetDataRange();
    }
    MergePlotRange(plot);
    AutoScaleAxes();
    if (resetX) {
        ResetAxis(GetAxis(0), 0);
    }
    if (resetY) {
        ResetAxis(GetAxis(1), 1);
    }
    return true;
}

bool VGraphLayer::AddLinePlot(VPlotData* plot, const QColor& color, bool repaint, bool resetX, bool resetY,
                              bool resolveStyle)
{
    if (plot == nullptr) {
        return false;
    }
    // An empty layer takes a line plot whatever its type; one with plots must be of type 3 or
    // lower, which includes a cascade.
    if (!IsEmpty() && type_ > 3) {
        ShowPlotMessage(QStringLiteral("Cannot add a line graph to this layer."), graph_);
        return false;
    }
    const int xCount = plot->GetXValues().size();
    const int yCount = plot->GetYValues().size();
    if (xCount == 0 || yCount == 0 || xCount != yCount) {
        ShowPlotMessage(QString::fromLatin1(kNoDataText), graph_);
        return false;
    }
    if (!AddPlot(plot, resetX, resetY)) {
        return false;
    }
    // Template settings win over the caller's colour. Without them, an invalid colour or
    // resolveStyle leaves the choice to AssignLineStyle.
    if (!ApplyTemplateLineSettings(plot)) {
        if (!color.isValid() || resolveStyle) {
            AssignLineStyle(plot, color);
        } else {
            plot->SetColor(color, false);
        }
    }
    connect(plot->GetLineDataObject(), &LineData::LinePropertyChanged, graph_, &VGLGraphWidget::UpdateAll,
            Qt::UniqueConnection);
    if (zAxis_ == nullptr && type_ == 0) {
        SetLayerType(1);
    }
    ClearLegendUserResized();
    if (repaint) {
        graph_->UpdateAll();
    }
    return true;
}

bool VGraphLayer::ApplyTemplateLineSettings(VPlotData* plot)
{
    VPTemplate* graphTemplate = GraphTemplate();
    if (graphTemplate == nullptr) {
        return false;
    }
    // AddPlot has already appended the id, so the count is this plot's 1-based place: the third
    // plot has index 3 and takes plotNames[2].
    const int plotIndex = int(plotIds_.size());
    const LayerSettings* layerSettings = graphTemplate->FindLayerSettings(layerNumber_);
    if (layerSettings != nullptr && graphTemplate->HasItem(TemplateItem::kPlotNames) &&
        layerSettings->plotNames.size() >= plotIndex) {
        plot->SetName(layerSettings->plotNames[plotIndex - 1], false);
    }
    const LineSettings* line = graphTemplate->HasItem(TemplateItem::kPlotSettings)
                                   ? graphTemplate->FindLineSettings(layerNumber_, plotIndex)
                                   : nullptr;
    if (line == nullptr) {
        return false;
    }
    plot->SetVisible(line->visible, false);
    plot->SetLineShown(line->lineShown);
    plot->SetLegendWhenHidden(line->legendWhenHidden, false);
    plot->SetColor(line->GetColor(), false);
    plot->SetColorFlag(line->colorFlag);
    plot->SetWidth(line->width, false);
    plot->SetPenStyle(line->penStyle, false);
    plot->SetSymbolsShown(line->symbolsShown, false);
    plot->SetSymbolKind(line->symbolKind);
    plot->SetSymbolSize(float(line->symbolSize), false);
    plot->SetSymbolColor(line->GetSymbolColor(), false);
    plot->SetSymbolFilled(line->symbolFilled);
    plot->SetSymbolInterval(line->symbolInterval, false);
    return true;
}

bool VGraphLayer::AddContourPlot(VContourPlot* plot, bool repaint, bool resetX, bool resetY)
{
    if (plot == nullptr) {
        return false;
    }
    // The first contour plot in an untyped layer makes it type 4, which refuses a second one;
    // while they hold plots, only types 0 and 5 accept another.
    if (!IsEmpty() && type_ != 0 && type_ != 5) {
        ShowPlotMessage(QStringLiteral("Cannot add a contour graph to this layer."), graph_);
        return false;
    }
    if (!AddPlot(plot, resetX, resetY)) {
        return false;
    }
    if (type_ != 5) {
        SetLayerType(4);
    }
    connect(plot, &VContourPlot::ContourPropertiesChanged, graph_, &VGLGraphWidget::UpdateAll,
            Qt::UniqueConnection);
    if (repaint) {
        graph_->UpdateAll();
    }
    return true;
}

bool VGraphLayer::RemovePlot(PlotDataBase* plot, bool repaint, bool resetX, bool resetY, bool deleteFromGraph,
                             bool deleteDataSet, bool alsoFromLineout, bool closeLineout)
{
    if (plot == nullptr || !RemovePlotId(plot)) {
        return false;
    }
    // What the later steps need, read while the plot surely exists.
    const int dataSetId = plot->GetDataSetId();
    auto* contour = qobject_cast<VContourPlot*>(plot);
    VGraphLayer* lineoutLayer = contour != nullptr ? contour->GetLineoutLayer() : nullptr;

    plot->SetLayer(nullptr);
    // The id has left the list by now, so the range covers the remaining visible plots, or is 0 to
    // 0 when there are none.
    UpdateDataRange();
    if (resetX) {
        ResetAxis(GetAxis(0), 0);
    }
    if (resetY) {
        ResetAxis(GetAxis(1), 1);
    }
    if (lineoutLayer != nullptr) {
        // The line-out layer still uses the plot, so unless it is removed there too, neither the
        // plot nor its data set may be deleted.
        if (!alsoFromLineout) {
            deleteFromGraph = false;
            deleteDataSet = false;
        }
        if (closeLineout) {
            lineoutLayer->GetGraph()->window()->hide();
        }
        if (alsoFromLineout) {
            // The inner call deletes nothing. The plot still names the line-out layer at this
            // point, so passing alsoFromLineout as false is what stops a further recursion.
            lineoutLayer->RemovePlot(plot, true, false, false, false, false, false, false);
            contour->SetLineoutLayer(nullptr);
        }
    }
    if (deleteFromGraph) {
        graph_->RemovePlot(plot, true);
    }
    // Users are counted after the plot has left the graph, so its own use no longer holds the set,
    // while another plot's use still does.
    const bool dataSetDeleted = deleteDataSet && VGLGraphWidget::CountDataSetUsers(dataSetId) == 0 &&
                                DeleteDataSetById(dataSetId, true);
    ClearLegendUserResized();
    if (repaint) {
        UpdateLegend();
        graph_->UpdateAll();
    }
    // Types 2 and 5 have a plot cache and keep their type when empty; any other emptied layer
    // returns to type 0.
    if (IsEmpty() && type_ != 2 && type_ != 5) {
        ClearZoomHistory();
        SetLayerType(0);
    }
    if (dataSetDeleted) {
        graph_->RefreshDataSetsDialog();
    }
    return true;
}

bool VGraphLayer::RemovePlots(bool repaint, bool resetX, bool resetY, bool deleteFromGraph, bool deleteDataSet,
                              bool alsoFromLineout, bool closeLineout)
{
    bool result = true;
    while (!plotIds_.isEmpty() && result) {
        PlotDataBase* plot = graph_->FindPlot(plotIds_.first());
        // An id the graph no longer knows is dropped here; left in place, it would make RemovePlot
        // fail and end the loop with plots remaining.
        if (plot == nullptr) {
            plotIds_.removeFirst();
            continue;
        }
        result = RemovePlot(plot, repaint, resetX, resetY, deleteFromGraph, deleteDataSet, alsoFromLineout,
                            closeLineout);
    }
    return result;
}

void VGraphLayer::MakeCascade()
{
    if (type_ != 1) {
        ShowPlotMessage(QStringLiteral("Cannot make a cascade in this layer."), graph_);
        return;
    }
    if (IsEmpty()) {
        ShowPlotMessage(QStringLiteral("No plots to make a cascade."), graph_);
        return;
    }
    // While cascade_ is set, Rescale works on the cascade's ranges and FollowData does nothing.
    cascade_ = std::make_unique<VCascade>(graph_, this);
    cascade_->Rebuild();
    SetLayerType(3);
    graph_->GetToolBarGraph()->EnableZoom(false);
    graph_->GetToolBarLayer()->EnableCrossHairs(false);
    graph_->ClearSelection();
    emit HaveCascade(true);
    graph_->UpdateAll();
}

void VGraphLayer::RemoveCascade()
{
    // The cascade must go first: otherwise RescaleVisible would reset the cascade's ranges instead
    // of fitting the axes to the data. That call also repaints, so no UpdateAll follows.
    cascade_.reset();
    SetLayerType(1);
    RescaleVisible();
    graph_->GetToolBarGraph()->EnableZoom(true);
    graph_->GetToolBarLayer()->EnableCrossHairs(true);
    graph_->ClearSelection();
    emit HaveCascade(false);
}
