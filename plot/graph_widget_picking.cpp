#include "plot/graph_widget.h"

#include "plot/contour_plot.h"
#include "plot/gl_text_service.h"
#include "plot/graph_gl_state.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/missing_value.h"
#include "plot/plot_data_base.h"
#include "plot/plot_message.h"
#include "plot/selected_item.h"
#include "plot/selection_hits.h"

#include <GL/gl.h>

#include <array>
#include <cmath>

namespace {

// Room for the hit records of one pick: enough for ordinary graphs when only
// the active layer is drawn, without tick labels, in a 4 x 4 pixel region.
constexpr int kSelectBufferSize = 2056;

constexpr int kLast2DLayerType = 5;

bool IsContourLayerType(int type)
{
    return type == 4 || type == 5 || type == 8 || type == 9;
}

// First names that make a pick.
bool IsPickKind(int kind)
{
    return (kind >= 1 && kind <= 5) || (kind >= 100 && kind <= 200);
}

bool InSquare(double nx, double ny)
{
    return nx >= -0.5 && nx <= 0.5 && ny >= -0.5 && ny <= 0.5;
}

}  // namespace

void VGLGraphWidget::PickAtCursor()
{
    selectedItem_->Clear();
    if (context() == nullptr) {
        return;
    }
    makeCurrent();
    ResetFixedFunctionState();
    std::array<GLuint, kSelectBufferSize> buffer{};
    glSelectBuffer(kSelectBufferSize, buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    DrawScene(kDrawSelect);
    const int hits = glRenderMode(GL_RENDER);
    drawMode_ = kDrawRender;
    textService_->BeginPass(kDrawRender, nullptr);

    VGraphLayer* layer = GetLayerAtCursor();
    const int layerType = layer != nullptr ? layer->GetLayerType() : 0;
    const bool selectMode = cursorMode_ == 0;
    if (hits < 0) {
        if (crowdedWarning_ && (!IsContourLayerType(layerType) || !selectMode)) {
            ShowPlotMessage(QStringLiteral("Crowded area.  Please expand to select."), this);
            crowdedWarning_ = false;
        }
        if (selectMode && layer != nullptr) {
            SetActiveLayer(layer);
        }
        return;
    }
    const SelectionPick pick = RankSelectionHits(buffer.data(), kSelectBufferSize, hits, layerType >= 6);
    if ((hits == 0 || pick.endedBeforeAnyPick) && selectMode && layer != nullptr) {
        SetActiveLayer(layer);
    }
    if (pick.names.isEmpty() || !IsPickKind(pick.names[0])) {
        return;
    }
    const QList<int>& n = pick.names;
    selectedItem_->Set(n[0], n.value(1, -1), n.value(2, -1), n.value(3, -1), n.value(4, -1));
}

VGraphLayer* VGLGraphWidget::GetLayerAtCursor() const
{
    if (width() <= 0 || height() <= 0) {
        return nullptr;
    }
    // A 3-D active layer is drawn alone, over the whole widget.
    if (activeLayer_ != nullptr && activeLayer_->GetLayerType() > kLast2DLayerType) {
        return activeLayer_->IsShown() ? activeLayer_ : nullptr;
    }
    const double px = pickPoint_.x() * 100.0 / width();
    const double py = (height() - pickPoint_.y()) * 100.0 / height();
    VGraphLayer* found = nullptr;
    for (VGraphLayer* layer : layers_) {
        const VAxis* x = layer->GetAxis(0);
        const VAxis* y = layer->GetAxis(1);
        if (layer->IsShown() && x != nullptr && y != nullptr &&
            InSquare(layer->PercentToNormalized(x, px), layer->PercentToNormalized(y, py))) {
            found = layer;
        }
    }
    return found;
}

PlotDataBase* VGLGraphWidget::FindSelectedPlot() const
{
    if (selectedItem_->GetKind() != 3) {
        return nullptr;
    }
    const int a = selectedItem_->GetA();
    if (activeLayer_ == nullptr || !activeLayer_->IsCascade()) {
        return FindPlot(a);
    }
    int index = 0;
    for (int id : activeLayer_->GetPlotIds()) {
        PlotDataBase* plot = FindPlot(id);
        if (plot == nullptr || !plot->IsVisible()) {
            continue;
        }
        if (index == a) {
            return plot;
        }
        ++index;
    }
    return nullptr;
}

bool VGLGraphWidget::ShowSelectedValue()
{
    const SelectedItem& item = *selectedItem_;
    const bool linePoint = item.GetKind() == 3 && item.GetB() != -1;
    const bool contourCell = item.GetKind() == 4;
    if (activeLayer_ == nullptr || (!linePoint && !contourCell)) {
        return false;
    }
    // A pick older than the data reads nothing and leaves these unset.
    double x = std::nan("");
    double y = std::nan("");
    double z = linePoint ? kMissingValue : std::nan("");
    activeLayer_->GetSelectedValue(&item, &x, &y, &z);
    if (contourCell) {
        VContourPlot::ReadPointUnderPick(*activeLayer_, pickPoint_, &x, &y, &z);
    }
    if (std::isnan(x) || std::isnan(y) || std::isnan(z)) {
        return false;
    }
    toolBarLayer_->ShowPosition(x, y, z);
    if (contourCell) {
        emit CellSelected(item.GetA(), item.GetB(), item.GetC());
    }
    emit DataValueSelected(x, y, z);
    return true;
}
