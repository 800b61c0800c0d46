/*
 * Translates picks between curve points and contour cells, so that connected graphs can mark the
 * same cell. A pick goes out through ShowSelectedValue as CellItemSelected and comes into another
 * graph through CellItem, which searches the curves or copies the cell. The cross-hair is held as
 * a normalised point; its data coordinates are saved before an axis changes and turned back into a
 * point and a pixel afterwards. Mouse tracking also serves as the sign that the mouse may drag the
 * cross-hair.
 */
#include "plot/lineout_widget.h"

#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/lineout_plot_data.h"
#include "plot/lineout_window.h"
#include "plot/missing_value.h"

#include <QAction>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// The same number is the kind of a picked contour cell, so item kinds are compared with it too.
constexpr int kContourLayerType = 4;
constexpr int kImportDataItem = 4503;
constexpr int kMakeCascadeItem = 7005;
constexpr int kLinePropertiesItem = 7006;
constexpr int kContourPropertiesItem = 7007;

bool IsLineLayerType(int type)
{
    return type == 1 || type == 3;
}

}  // namespace

VLineoutWidget::VLineoutWidget(VLineoutWindow* owner, QWidget* parent, const QString& xTitle, const QString& yTitle,
                               const QString& zTitle, int layerType)
    : VGLGraphWidget(parent, xTitle, yTitle, zTitle, layerType), owner_(owner)
{
    TrimMenus(layerType);
    lineStyle_.SetLineShown(false);
    // The graphs are small: the area leaves room for the widest tick label
    // beside the axis title, so that no label loses its sign or first digit.
    SetAreaKeptClear(true);
}

void VLineoutWidget::TrimMenus(int layerType)
{
    GetMenuFile()->RemoveItem(kImportDataItem);
    GetMenuGraph()->RemoveItem(kMakeCascadeItem);
    if (layerType == kContourLayerType) {
        GetMenuGraph()->RemoveItem(kLinePropertiesItem);
        return;
    }
    GetMenuGraph()->RemoveItem(kContourPropertiesItem);
    autoRescaleAction_ = new QAction(QStringLiteral("Auto Rescale"), this);
    autoRescaleAction_->setObjectName(QStringLiteral("rescale"));
    autoRescaleAction_->setCheckable(true);
    GetMenuGraph()->addAction(autoRescaleAction_);
    connect(autoRescaleAction_, &QAction::toggled, this, &VLineoutWidget::SetAutoRescale);
    // A new action is unchecked, so this emits toggled and runs SetAutoRescale once; it has to
    // follow the connect for flag and menu to start out alike.
    autoRescaleAction_->setChecked(true);
}

VGraphLayer* VLineoutWidget::AddLayer(const QString&, const QString&, const QString&, int)
{
    return nullptr;
}

void VLineoutWidget::SetActiveLayerByNumber(int)
{
    VGLGraphWidget::SetActiveLayerByNumber(1);
}

void VLineoutWidget::ResetGraph()
{
    for (PlotDataBase* plot : GetPlots()) {
        if (auto* contour = qobject_cast<VContourPlot*>(plot)) {
            contour->SetLineoutLayer(nullptr);
        }
    }
    VGLGraphWidget::ResetGraph();
}

// Returns true only when the pick was announced. A curve picked without a point has B at -1, falls
// through to the kind test and gives false.
bool VLineoutWidget::ShowSelectedValue()
{
    SelectedItem& item = GetSelectedItem();
    VGraphLayer* layer = GetActiveLayer();
    if (layer == nullptr) {
        return false;
    }
    if (item.GetKind() == 3 && item.GetB() != -1) {
        const auto* plot = qobject_cast<VLineoutPlotData*>(FindPlot(item.GetA()));
        if (plot == nullptr) {
            return false;
        }
        // GetCellOfPoint leaves the item alone for an index outside its list; without the
        // clearing, the cell of an earlier pick would be announced again.
        cellItem_.Clear();
        plot->GetCellOfPoint(item, cellItem_);
        emit CellItemSelected(&cellItem_);
        return true;
    }
    if (item.GetKind() != kContourLayerType) {
        return false;
    }
    double x = kMissingValue;
    double y = kMissingValue;
    double z = kMissingValue;
    layer->GetSelectedValue(&item, &x, &y, &z);
    VContourPlot::ReadPointUnderPick(*layer, GetPickPoint(), &x, &y, &z);
    owner_->ShowReadout(x, y, z);
    item.CopyTo(cellItem_);
    emit DataValueSelected(x, y, z);
    emit CellItemSelected(&cellItem_);
    return true;
}

// A region may be cut into several curves, so the search goes on past a curve of the right region
// that lacks the cell. The slot emits no CellItemSelected itself, which keeps graphs connected
// both ways from answering each other endlessly.
void VLineoutWidget::CellItem(SelectedItem* cell)
{
    VGraphLayer* layer = GetActiveLayer();
    if (cell == nullptr || cell->GetKind() != kContourLayerType || layer == nullptr) {
        return;
    }
    SelectedItem& selected = GetSelectedItem();
    if (IsLineLayerType(layer->GetLayerType())) {
        bool found = false;
        for (int id : layer->GetPlotIds()) {
            const auto* plot = qobject_cast<VLineoutPlotData*>(FindPlot(id));
            if (plot == nullptr || plot->GetRegionIndex() != cell->GetA()) {
                continue;
            }
            // Set before the search because FindPointOfCell fills in only the point index and
            // keeps the kind and plot id.
            selected.Set(3, id);
            found = plot->FindPointOfCell(selected, *cell);
            if (found) {
                break;
            }
        }
        // Without this the last curve tried would stay selected, as its id was written before the
        // search failed.
        if (!found) {
            selected.Clear();
        }
    } else if (layer->GetLayerType() == kContourLayerType) {
        cell->CopyTo(selected);
        double x = kMissingValue;
        double y = kMissingValue;
        double z = kMissingValue;
        layer->GetSelectedValue(&selected, &x, &y, &z);
        owner_->ShowReadout(x, y, z);
    } else {
        return;
    }
    UpdateAll();
}

// The normalised point is relative to the axis range, so a new range would put it on other data.
// With a linear axis from 0 to 10 and the cross-hair at 5, in the middle, a change to 0 to 5 must
// move it to the right end.
void VLineoutWidget::SaveCrossHairPosition()
{
    const VGraphLayer* layer = GetActiveLayer();
    if (layer == nullptr || layer->GetAxis(0) == nullptr || layer->GetAxis(1) == nullptr) {
        return;
    }
    const VVector3D point = GetCrossHairPoint();
    savedCrossHairX_ = VGraphLayer::AxisNormalizedToData(layer->GetAxis(0), point.x());
    savedCrossHairY_ = VGraphLayer::AxisNormalizedToData(layer->GetAxis(1), point.y());
}

void VLineoutWidget::NewCrossHairPosition()
{
    const VGraphLayer* layer = GetActiveLayer();
    if (layer == nullptr || layer->GetAxis(0) == nullptr || layer->GetAxis(1) == nullptr) {
        return;
    }
    const double x = VGraphLayer::AxisDataToNormalized(layer->GetAxis(0), savedCrossHairX_);
    const double y = VGraphLayer::AxisDataToNormalized(layer->GetAxis(1), savedCrossHairY_);
    // A saved value without a finite place on the new axis leaves the cross-hair where it was.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    SetCrossHairPoint(VVector3D(x, y, GetCrossHairPoint().z()));
    // The pixel is worked out from the point just set, so the two calls cannot change places.
    SetPickPoint(CrossHairPointToPixel(width(), height()));
    update();
}

QPoint VLineoutWidget::CrossHairPointToPixel(int width, int height) const
{
    const VGraphLayer* layer = GetActiveLayer();
    if (layer == nullptr || layer->GetAxis(0) == nullptr || layer->GetAxis(1) == nullptr || width <= 0 ||
        height <= 0) {
        return GetPickPoint();
    }
    const VVector3D point = GetCrossHairPoint();
    const double px = layer->NormalizedToPercent(layer->GetAxis(0), point.x());
    const double py = layer->NormalizedToPercent(layer->GetAxis(1), point.y());
    // Percentages count up from the bottom, pixels down from the top. In a widget of 400 by 300,
    // 25 percent on both axes gives x = 100 and y = 300 - 75 = 225; 0 percent gives y = 300, which
    // the clamp brings to 299.
    const int x = qRound(width * px / 100.0);
    const int y = height - qRound(height * py / 100.0);
    // Within the widget: 0 to width - 1 and 0 to height - 1.
    return QPoint(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
}

void VLineoutWidget::MoveCrossHair(int dx, int dy)
{
    if (hasMouseTracking()) {
        setMouseTracking(false);
    }
    const QPoint at = GetCrossHairPixel();
    // Only the edge in the direction of the step counts: at x = 0 a step left is refused, a step
    // down is not. A refused step makes no pick and no signal, but dragging by mouse has already
    // ended.
    if ((dx < 0 && at.x() <= 0) || (dx > 0 && at.x() >= width() - 1) || (dy < 0 && at.y() <= 0) ||
        (dy > 0 && at.y() >= height() - 1)) {
        return;
    }
    PlaceCrossHair(at + QPoint(dx, dy));
}

void VLineoutWidget::PlaceCrossHair(const QPoint& pixel)
{
    DrawCrossHairs(pixel.x(), pixel.y());
    SetPickPoint(pixel);
    setCursor(Qt::CrossCursor);
    PickAtCursor();
    // Emitted last, so that listeners find the new pixel and the new pick in place.
    emit ItemSelected(&GetSelectedItem());
}

void VLineoutWidget::contextMenuEvent(QContextMenuEvent* event)
{
    PopUpMenus(event, {{GetMenuFile(), QStringLiteral("File")},
                       {GetMenuEdit(), QStringLiteral("Edit")},
                       {GetMenuView(), QStringLiteral("View")},
                       {GetMenuText(), QStringLiteral("Text")},
                       {GetMenuAxes(), QStringLiteral("Axes")},
                       {GetMenuGraph(), QStringLiteral("Graph")},
                       {GetMenuHelp(), QStringLiteral("Help")}});
}

void VLineoutWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    VGraphLayer* layer = GetActiveLayer();
    if (GetCursorMode() != 0 || layer == nullptr) {
        return;
    }
    const SelectedItem& item = GetSelectedItem();
    auto* contour = qobject_cast<VContourPlot*>(layer->GetFirstPlot());
    switch (item.GetKind()) {
    case 2:
        GetMenuAxes()->AxesProperties(item.GetA());
        break;
    case 3:
        if (PlotDataBase* plot = FindPlot(item.GetA())) {
            GetMenuGraph()->EditLineProperties(plot);
        }
        break;
    case kContourLayerType:
        GetMenuGraph()->EditContourProperties(contour);
        break;
    default:
        // A double click on no axis, curve or cell still opens the contour's properties when the
        // cursor is over a layer of the contour graph.
        if (GetLayerAtCursor() != nullptr && layer->GetLayerType() == kContourLayerType) {
            GetMenuGraph()->EditContourProperties(contour);
        }
        break;
    }
}

void VLineoutWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Once a key or button has moved the cross-hair, the mouse no longer
    // drags it until line-out mode is chosen again.
    if (GetCursorMode() == 4 && !hasMouseTracking() && event->buttons() == Qt::NoButton) {
        return;
    }
    // Moves with a button held still get here in line-out mode, as do moves in the other modes.
    VGLGraphWidget::mouseMoveEvent(event);
}

// Mode 1 is zooming, which lasts for one drag: the base class handles the release first, then the
// window goes back to its default mode.
void VLineoutWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const VGraphLayer* layer = GetActiveLayer();
    if (event->button() != Qt::LeftButton || GetCursorMode() != 1 || layer == nullptr || layer->IsCascade()) {
        return;
    }
    VGLGraphWidget::mouseReleaseEvent(event);
    owner_->SelectDefaultMode();
}

void VLineoutWidget::resizeGL(int width, int height)
{
    // The cross-hair keeps its place on the axes, not its pixel: at 25 percent it goes from x =
    // 100 to x = 200 when the width grows from 400 to 800.
    if (GetCursorMode() == 4) {
        SetPickPoint(CrossHairPointToPixel(width, height));
    }
    VGLGraphWidget::resizeGL(width, height);
}
