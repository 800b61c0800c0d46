/*
 * Turns mouse, context-menu and drag-and-drop events into picks, zooms, x-range selections and
 * line drags, with cursorMode_ deciding what a press, move or release means. A press sets the
 * state of a gesture (dragArmed_, bandShown_ or rangeDragged_), and later events act on the
 * gesture only while that state is set. Picks are made at pickPoint_ and leave their result in
 * selectedItem_, which the double click and the line drag read afterwards. Gestures that change
 * only the rubber band, range band or cross-hairs ask for an overlay repaint, while picks and
 * zooms call update() and so have the scene drawn again.
 */
#include "plot/graph_widget.h"

#include "plot/blocking_calls.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_text_box.h"
#include "plot/graph_tool_bars.h"
#include "plot/missing_value.h"
#include "plot/plot_data.h"
#include "plot/plot_data_drag.h"
#include "plot/selected_item.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <memory>

namespace {

// Types 4 and 5 also count as 2-D layers, 8 and 9 do not, so a caller that tells contour layers
// from other 2-D ones has to ask this before it compares with kLast2DLayerType.
bool IsContourLayerType(int type)
{
    return type == 4 || type == 5 || type == 8 || type == 9;
}

// Highest layer type a dropped line plot may join.
constexpr int kLastLineLayerType = 3;
// Highest 2-D layer type (the layer dialog's).
constexpr int kLast2DLayerType = 5;

// An entry of the popup, under the title, that opens the menu; the entries
// that show the menu elsewhere keep their own titles.
void AddPopupEntry(QMenu* popup, QMenu* menu, const QString& title)
{
    // A menu's title is the text of the entry that shows it, and a window's
    // menu bar may show the graph's menus under titles (and mnemonics) of
    // its own: the popup has entries of its own rather than retitling them.
    QAction* shownElsewhere = menu->menuAction();
    // The popup is the entry's parent, so the entry goes with it. The menu's current action has to
    // be read before setMenu() below, because afterwards menuAction() gives this entry.
    auto* entry = new QAction(title, popup);
    entry->setMenu(menu);
    popup->addAction(entry);
    // Giving the entry the menu made the entry the menu's own action; the
    // entry of a menu bar or another menu that was gets it back (the menu's
    // built-in action, its child, comes back by itself once the popup's
    // entry is gone).
    if (shownElsewhere->parent() != menu) {
        shownElsewhere->setMenu(menu);
    }
}

}  // namespace

void VGLGraphWidget::mousePressEvent(QMouseEvent* event)
{
    // Other buttons start no gesture; the popup menu comes through contextMenuEvent instead.
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint position = event->position().toPoint();
    switch (cursorMode_) {
    case 0:
    case 3:
        pickPoint_ = position;
        PressForPick();
        break;
    case 1:
        // The band starts as a single point. This also sets bandShown_, without which the moves
        // and the release would ignore the gesture.
        DrawRubberBand(position, position);
        break;
    case 2: {
        double x = 0.0;
        double y = 0.0;
        // x and y are set only when there is an active layer, so without one no click is reported.
        if (ShowDataUnder(position, &x, &y)) {
            emit DataPointClicked(x, y);
        }
        break;
    }
    case 4:
        // A press freezes the cross-hairs where they are; the next lets them
        // follow the pointer again.
        if (hasMouseTracking()) {
            // Without tracking Qt sends moves only while a button is down, so the lines rest once
            // the button is up.
            setMouseTracking(false);
            setCursor(Qt::CrossCursor);
        } else {
            setMouseTracking(true);
        }
        break;
    case 5:
        PressForXRange(position);
        break;
    default:
        break;
    }
}

// Gives the data x under a widget pixel. It returns false and leaves *x alone unless the active
// layer has both axes; the y that PixelToData also yields is dropped.
bool VGLGraphWidget::XValueUnder(const QPoint& position, double* x) const
{
    if (activeLayer_ == nullptr || activeLayer_->GetAxis(0) == nullptr || activeLayer_->GetAxis(1) == nullptr) {
        return false;
    }
    double y = 0.0;
    activeLayer_->PixelToData(position.x(), position.y(), x, &y);
    return true;
}

void VGLGraphWidget::PressForXRange(const QPoint& position)
{
    // A press that can't be converted leaves rangeDragged_ unset, so the moves and the release
    // that follow do nothing.
    if (!XValueUnder(position, &rangeStart_)) {
        return;
    }
    rangeEnd_ = rangeStart_;
    rangeDragged_ = true;
    toolBarLayer_->ShowXStart(rangeStart_);
    RequestOverlayRepaint();
}

// The end may lie below the start, as when the pointer goes left; the two are passed on in drag
// order, not sorted.
void VGLGraphWidget::DragXRange(const QPoint& position)
{
    if (!rangeDragged_ || !XValueUnder(position, &rangeEnd_)) {
        return;
    }
    toolBarLayer_->ShowXRange(rangeStart_, rangeEnd_);
    RequestOverlayRepaint();
}

void VGLGraphWidget::ReleaseXRange(const QPoint& position)
{
    if (!rangeDragged_) {
        return;
    }
    // From here on DrawXRangeSelection takes the band from the layer's selection instead of from
    // rangeStart_ and rangeEnd_.
    rangeDragged_ = false;
    XValueUnder(position, &rangeEnd_);
    // A click without a drag marks nothing; the read-out shows the span
    // the layer keeps.
    activeLayer_->SetRangeSelection(rangeStart_, rangeEnd_);
    double low = 0.0;
    double high = 0.0;
    activeLayer_->GetRangeSelection(&low, &high);
    toolBarLayer_->ShowXRange(low, high);
    RequestOverlayRepaint();
    // A press and a release on the same pixel convert to the same value, so the exact comparison
    // tells a click from a drag. A click emits no signal.
    if (rangeStart_ != rangeEnd_) {
        emit XRangeSelected(low, high);
    }
}

// Converts the pixel with the active layer and shows it in the tool bar, with the missing value
// for z because no plot is read. On false the outputs are untouched, which is why callers
// initialise them.
bool VGLGraphWidget::ShowDataUnder(const QPoint& position, double* x, double* y)
{
    if (activeLayer_ == nullptr) {
        return false;
    }
    activeLayer_->PixelToData(position.x(), position.y(), x, y);
    toolBarLayer_->ShowPosition(*x, *y, kMissingValue);
    return true;
}

// Expects pickPoint_ to be set by the caller. PickAtCursor refills selectedItem_, so the tests on
// its kind have to come after it.
void VGLGraphWidget::PressForPick()
{
    DeselectAllTextBoxes();
    EnableHideTextItem(false);
    PickAtCursor();
    if (cursorMode_ == 0 && selectedItem_->GetKind() == 3) {
        emit LineSelected(selectedItem_->GetA());
        // Only arms the drag: it starts with the first move, so a plain click on a line just
        // selects it.
        dragArmed_ = true;
    }
    if (cursorMode_ == 3) {
        ShowSelectedValue();
    }
    // A pick changes what the graph marks, not its legends' entries.
    update();
}

void VGLGraphWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    switch (cursorMode_) {
    case 0:
        if (dragArmed_) {
            // Disarmed before the drag starts, so one press starts at most one drag.
            dragArmed_ = false;
            StartLineDrag();
        }
        break;
    case 1:
        if (bandShown_) {
            DrawRubberBand(bandStart_, position);
        }
        break;
    case 2: {
        double x = 0.0;
        double y = 0.0;
        ShowDataUnder(position, &x, &y);
        break;
    }
    case 4:
        DrawCrossHairs(position.x(), position.y());
        pickPoint_ = position;
        // Starting a running timer restarts it, so its timeout is put off for as long as the
        // pointer keeps moving, and a select pass is not needed for each move.
        crossHairPickTimer_->start();
        break;
    case 5:
        DragXRange(position);
        break;
    default:
        break;
    }
}

void VGLGraphWidget::PickUnderCrossHairs()
{
    // The cursor mode may have changed between the last move and this call.
    if (cursorMode_ != 4) {
        return;
    }
    PickAtCursor();
    // Emitted after a miss too; receivers then get the cleared item.
    emit ItemSelected(selectedItem_.get());
}

void VGLGraphWidget::StartLineDrag()
{
    // The cast gives null both when no plot is selected and when the selected one is not a line
    // plot, so only lines can be dragged.
    auto* plot = qobject_cast<VPlotData*>(FindSelectedPlot());
    if (plot == nullptr) {
        return;
    }
    QDrag drag(this);
    // The drag takes ownership of the mime data. Naming this widget as the drag's source lets
    // dragEnterEvent refuse a graph's own lines.
    drag.setMimeData(new VPlotDataDrag(plot, this, plot->GetName()));
    RunPlotDrag(drag);
}

void VGLGraphWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (cursorMode_ == 1) {
        ReleaseRubberBand(event->position().toPoint());
    } else if (cursorMode_ == 5) {
        ReleaseXRange(event->position().toPoint());
    } else if (cursorMode_ == 0) {
        update();
    }
}

void VGLGraphWidget::ReleaseRubberBand(const QPoint& end)
{
    if (!bandShown_) {
        return;
    }
    bandShown_ = false;
    // Asked for before the checks below, so the band disappears even when a cascade layer refuses
    // the zoom.
    RequestOverlayRepaint();
    if (activeLayer_ == nullptr || activeLayer_->IsCascade()) {
        return;
    }
    bandEnd_ = end;
    // Each layer gets the same rectangle in widget pixels, not just the active one.
    for (VGraphLayer* layer : layers_) {
        layer->ZoomToRect(bandStart_.x(), bandStart_.y(), bandEnd_.x(), bandEnd_.y());
    }
    update();
    toolBarGraph_->ZoomFinished();
}

// Qt sends an ordinary press before the double click, so in mode 0 selectedItem_ already holds
// what that press picked, and no new pick is made here.
void VGLGraphWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    if (cursorMode_ != 0) {
        return;
    }
    auto* contour = activeLayer_ != nullptr ? qobject_cast<VContourPlot*>(activeLayer_->GetFirstPlot()) : nullptr;
    switch (selectedItem_->GetKind()) {
    case 2:
        menuAxes_->AxesProperties(selectedItem_->GetA());
        break;
    case 3:
        if (PlotDataBase* plot = FindSelectedPlot()) {
            menuGraph_->EditLineProperties(plot);
        }
        break;
    case 4:
        menuGraph_->EditContourProperties(contour);
        break;
    case 0:
    case 1:
        // The contour test comes first because types 4 and 5 would also pass the 2-D test. With
        // the pointer on a layer, active type 4 opens the contour dialog and type 3 the layer
        // dialog; off every layer, type 4 falls through to the layer dialog. Type 7 opens neither.
        if (GetLayerAtCursor() != nullptr && activeLayer_ != nullptr &&
            IsContourLayerType(activeLayer_->GetLayerType())) {
            menuGraph_->EditContourProperties(contour);
        } else if (activeLayer_ != nullptr && activeLayer_->GetLayerType() <= kLast2DLayerType) {
            menuLayer_->EditProperties();
        }
        break;
    default:
        break;
    }
}

void VGLGraphWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Set on each request, since the active layer may have changed since the menu was last shown.
    menuGraph_->ShowAutoscaleIntensity(activeLayer_ != nullptr && activeLayer_->GetLayerType() == 5);
    PopUpMenus(event, {{menuFile_, QStringLiteral("File")},
                       {menuEdit_, QStringLiteral("Edit")},
                       {menuView_, QStringLiteral("View")},
                       {menuAxes_, QStringLiteral("Axes")},
                       {menuText_, QStringLiteral("Text")},
                       {menuGraph_, QStringLiteral("Graph")},
                       {menuLayer_, QStringLiteral("Layers")},
                       {menuHelp_, QStringLiteral("Help")}});
}

// The unique_ptr owns the popup until it is shown; if it is not shown it never closes, so it is
// deleted on return here instead.
void VGLGraphWidget::PopUpMenus(const QContextMenuEvent* event, const QList<std::pair<QMenu*, QString>>& menus)
{
    auto popup = std::make_unique<QMenu>(this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& [menu, title] : menus) {
        AddPopupEntry(popup.get(), menu, title);
    }
    // Shown, the menu deletes itself once it closes.
    if (ShowPlotPopupMenu(*popup, event->globalPos())) {
        popup.release();
    }
}

// A null box is owned by nobody, so the result of DraggedBox() can be passed in directly. The
// const_casts only satisfy contains(); the box is not changed.
bool VGLGraphWidget::OwnsTextBox(const VGraphTextBox* box) const
{
    if (box == nullptr) {
        return false;
    }
    if (textBoxes_.contains(const_cast<VGraphTextBox*>(box))) {
        return true;
    }
    for (const VGraphLayer* layer : layers_) {
        if (layer->GetTextBoxes().contains(const_cast<VGraphTextBox*>(box))) {
            return true;
        }
    }
    return false;
}

// Accepts a text box of this graph, or a line plot dragged from elsewhere while the active layer's
// type is 0 to 3. A layer of type 4, for instance, refuses the plot.
void VGLGraphWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (DropIgnoredOnceAskedToEnd(*event)) {
        return;
    }
    const bool accepted =
        OwnsTextBox(VGraphTextBox::DraggedBox()) ||
        (event->source() != this && VPlotDataDrag::canDecode(event->mimeData()) && activeLayer_ != nullptr &&
         activeLayer_->GetLayerType() >= 0 && activeLayer_->GetLayerType() <= kLastLineLayerType);
    event->setAccepted(accepted);
}

void VGLGraphWidget::dropEvent(QDropEvent* event)
{
    if (DropIgnoredOnceAskedToEnd(*event)) {
        return;
    }
    // Text boxes are handled first and only moved; anything else is tried as a line plot.
    VGraphTextBox* box = VGraphTextBox::DraggedBox();
    if (OwnsTextBox(box)) {
        box->MoveByDrop(event->position().toPoint());
        event->acceptProposedAction();
        return;
    }
    if (activeLayer_ == nullptr) {
        return;
    }
    // A null result means the data held no usable plot, and the proposed action is then left
    // unaccepted.
    if (VPlotData* plot = VPlotDataDrag::decode(event, this)) {
        activeLayer_->AddLinePlot(plot, plot->GetColor(), true, false, false, true);
        event->acceptProposedAction();
    }
}

void VGLGraphWidget::DrawRubberBand(const QPoint& start, const QPoint& end)
{
    bandStart_ = start;
    bandEnd_ = end;
    bandShown_ = true;
    RequestOverlayRepaint();
}

void VGLGraphWidget::StartCrossHairs()
{
    if (cursorMode_ == 4 || activeLayer_ == nullptr || activeLayer_->GetAxis(0) == nullptr ||
        activeLayer_->GetAxis(1) == nullptr) {
        return;
    }
    SetCursorMode(4);
    // A coordinate on or beyond the edge goes to the centre: 0.7 and 0.5 both become 0.0, while
    // 0.2 stays. The lines therefore start where they can be seen.
    const auto inside = [](double v) { return v > -0.5 && v < 0.5 ? v : 0.0; };
    const QPointF at = NormalizedToPixel(inside(crossHairPoint_.x()), inside(crossHairPoint_.y()));
    const QPoint start(int(at.x()), int(at.y()));
    setCursor(Qt::BlankCursor);
    // Moves the pointer onto the lines, so that the first real move carries on from there instead
    // of making them jump.
    QCursor::setPos(mapToGlobal(start));
    setMouseTracking(true);
    DrawCrossHairs(start.x(), start.y());
    pickPoint_ = start;
}

void VGLGraphWidget::DrawCrossHairs(int x, int y)
{
    double nx = 0.0;
    double ny = 0.0;
    if (!PixelToActiveNormalized(QPoint(x, y), &nx, &ny)) {
        return;
    }
    // The axes' square runs from -0.5 to 0.5 both ways. Inside it the lines stand in for the
    // pointer, which is hidden; outside the pointer is shown again.
    const bool inside = nx >= -0.5 && nx <= 0.5 && ny >= -0.5 && ny <= 0.5;
    setCursor(inside ? Qt::BlankCursor : Qt::CrossCursor);
    // Stored even when outside the square, since PaintOverlay leaves out a line whose coordinate
    // is out of range.
    crossHairPoint_.Set(nx, ny, crossHairPoint_.z());
    RequestOverlayRepaint();
}

void VGLGraphWidget::ShowHelp(const QString& url)
{
    OpenPlotHelp(url, this);
}
