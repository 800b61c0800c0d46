/*
 * Finds what lies under pickPoint_, given in widget pixels, and records it in selectedItem_.
 * PickAtCursor first asks the contour plots for a cell directly and otherwise runs an OpenGL
 * select pass through DrawScene, whose hit records are ranked into a list of names. In mode 0 a
 * pick that hits nothing makes the layer under the pointer the active one. FindSelectedPlot and
 * ShowSelectedValue later turn the recorded numbers back into a plot or data values with the help
 * of the active layer, so they depend on that layer still being the one picked from.
 */
#include "plot/graph_widget.h"

#include "plot/contour_plot.h"
#include "plot/gl_text_service.h"
#include "plot/graph_gl_state.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/missing_value.h"
#include "plot/pick_window.h"
#include "plot/plot_data_base.h"
#include "plot/plot_message.h"
#include "plot/selected_item.h"
#include "plot/selection_hits.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Room for the hit records of one pick: enough for ordinary graphs when only
// the active layer is drawn, without tick labels, in a 4 x 4 pixel region.
constexpr int kSelectBufferSize = 2056;

constexpr int kLast2DLayerType = 5;

// What a select pass names a contour plot's hit with first.
constexpr int kContourPlotName = 4;

// Types 4 and 5 can be picked through PickContourCell; 8 and 9 are above the 2-D limit and go
// through the select pass.
bool IsContourLayerType(int type)
{
    return type == 4 || type == 5 || type == 8 || type == 9;
}

// First names that make a pick.
bool IsPickKind(int kind)
{
    // Other first names, such as 0, 6 to 99 or above 200, leave the selected item cleared.
    return (kind >= 1 && kind <= 5) || (kind >= 100 && kind <= 200);
}

bool InSquare(double nx, double ny)
{
    return nx >= -0.5 && nx <= 0.5 && ny >= -0.5 && ny <= 0.5;
}

}  // namespace

void VGLGraphWidget::PickAtCursor()
{
    // Cleared first, so each early return below means that nothing is picked.
    selectedItem_->Clear();
    if (context() == nullptr || PickContourCell()) {
        return;
    }
    makeCurrent();
    ResetFixedFunctionState();
    std::array<GLuint, kSelectBufferSize> buffer{};
    // The buffer has to be set before select mode is entered, and the name stack initialised
    // after, because name calls are ignored in other modes.
    glSelectBuffer(kSelectBufferSize, buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    DrawScene(kDrawSelect);
    // Leaving select mode gives the number of hit records, or a negative number when they did not
    // fit in the buffer.
    const int hits = glRenderMode(GL_RENDER);
    drawMode_ = kDrawRender;
    textService_->BeginPass(kDrawRender, nullptr);

    // May differ from the active layer, which is the only one the pass drew.
    VGraphLayer* layer = GetLayerAtCursor();
    const int layerType = layer != nullptr ? layer->GetLayerType() : 0;
    const bool selectMode = cursorMode_ == 0;
    if (hits < 0) {
        // The message is shown once and then switched off by the flag. In mode 0 a contour layer
        // overflows silently.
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
    // A press on empty space in mode 0 activates the layer there. Nothing of that layer is picked
    // yet, because the pass had drawn the layer active before; that takes another press.
    if ((hits == 0 || pick.endedBeforeAnyPick) && selectMode && layer != nullptr) {
        SetActiveLayer(layer);
    }
    if (pick.names.isEmpty() || !IsPickKind(pick.names[0])) {
        return;
    }
    const QList<int>& n = pick.names;
    // Missing names become -1: a y axis hit with names 2, 1 is stored as kind 2, A 1 and -1 for
    // the rest.
    selectedItem_->Set(n[0], n.value(1, -1), n.value(2, -1), n.value(3, -1), n.value(4, -1));
}

// Returns true only when it has set selectedItem_. False means no cell was found or the question
// can't be settled here, and the caller goes on to the select pass.
bool VGLGraphWidget::PickContourCell()
{
    VGraphLayer* layer = activeLayer_;
    if (layer == nullptr || !layer->IsShown() || layer->IsCascade() || layer->GetLayerType() > kLast2DLayerType ||
        !drawPlots_ || layer->GetAxis(0) == nullptr || layer->GetAxis(1) == nullptr) {
        return false;
    }
    // As the select pass's pick matrix frames it.
    const double ratio = devicePixelRatioF();
    // In device pixels counted from the bottom.
    const QPointF centre(pickPoint_.x() * ratio, FramebufferSize().height() - pickPoint_.y() * ratio);
    const PickWindow window = FramebufferWindow(*layer, centre, kPickRegionPixels / 2.0);
    // The last plot's, as among the records of a 2-D pass.
    QList<int> names;
    for (int id : layer->GetPlotIds()) {
        auto* contour = qobject_cast<VContourPlot*>(FindPlot(id));
        if (contour == nullptr || !contour->IsVisible()) {
            continue;
        }
        const std::optional<QList<int>> cell = contour->CellPickedIn(this, window);
        // No value means the plot can't answer, so the whole attempt is given up; an empty list
        // means it was merely missed, and the next plot is asked.
        if (!cell) {
            return false;
        }
        if (!cell->isEmpty()) {
            names = *cell;
        }
    }
    if (names.isEmpty()) {
        return false;
    }
    // A non-empty list has to hold at least two numbers; the third is optional.
    selectedItem_->Set(kContourPlotName, names[0], names[1], names.value(2, -1), -1);
    return true;
}

// Inverts SetLayerProjection for a square of pixels around the centre.
PickWindow VGLGraphWidget::FramebufferWindow(const VGraphLayer& layer, QPointF centre, double half) const
{
    const QSize pixels = FramebufferSize();
    const VVector3D origin = layer.GetOrigin();
    // Along one direction: the square's start in percent of the widget, its
    // size in percent, the frame buffer's pixels, as the layer's projection
    // places them.
    const auto span = [half](double at, double start, double size, int count) {
        // The normalised coordinate at pixel 0. With size 80, start 10 and 1000 pixels it is
        // -0.625 and a pixel is 0.00125, so a centre of 500 with half 2 gives -0.0025 to 0.0025
        // before the margin.
        const double first = -0.5 - start / size;
        const double perPixel = 100.0 / (size * count);
        const double low = first + (at - half) * perPixel;
        const double high = first + (at + half) * perPixel;
        // Grows with the coordinates, as the rounding of single-precision numbers does, so a hit
        // on the border is not lost.
        const double margin = kSinglePrecisionMargin * (1.0 + std::max(std::abs(low), std::abs(high)));
        return std::pair{low - margin, high + margin};
    };
    const auto [xLow, xHigh] =
        span(centre.x(), origin.x() * graphSize_.x() * 0.01 + graphOffset_.x(), graphSize_.x(), pixels.width());
    const auto [yLow, yHigh] =
        span(centre.y(), origin.y() * graphSize_.y() * 0.01 + graphOffset_.y(), graphSize_.y(), pixels.height());
    return PickWindow{xLow, xHigh, yLow, yHigh};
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
            // The search goes on, so where layers overlap the last one wins, which DrawScene also
            // draws last.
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
    // In a cascade A is a position among the visible plots, not an id. With plots 4 (hidden), 7
    // and 9, an A of 1 means plot 9.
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
    // A line pick without a point number has no value to show.
    const bool linePoint = item.GetKind() == 3 && item.GetB() != -1;
    const bool contourCell = item.GetKind() == 4;
    if (activeLayer_ == nullptr || (!linePoint && !contourCell)) {
        return false;
    }
    // A pick older than the data reads nothing and leaves these unset.
    double x = std::nan("");
    double y = std::nan("");
    // A line has no z to read, so it starts as the missing value and the test for unset values
    // below does not reject it.
    double z = linePoint ? kMissingValue : std::nan("");
    activeLayer_->GetSelectedValue(&item, &x, &y, &z);
    // For a contour the values are then read at the pick point itself, starting from those of the
    // selected cell.
    if (contourCell) {
        VContourPlot::ReadPointUnderPick(*activeLayer_, pickPoint_, &x, &y, &z);
    }
    if (std::isnan(x) || std::isnan(y) || std::isnan(z)) {
        return false;
    }
    toolBarLayer_->ShowPosition(x, y, z);
    // For a contour cell the cell's numbers are sent first and then its values; a line point sends
    // only the values.
    if (contourCell) {
        emit CellSelected(item.GetA(), item.GetB(), item.GetC());
    }
    emit DataValueSelected(x, y, z);
    return true;
}
