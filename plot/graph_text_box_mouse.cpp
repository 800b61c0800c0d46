/*
 * Lets the user select, resize, move and edit a text box with the mouse. A left press near the
 * right or bottom edge starts a resize, which move events carry on and the release ends; a press
 * elsewhere runs a whole drag and drop before it returns. The drop finds the moved box through one
 * shared pointer and MoveByDrop stores the new place. Presses, moves and releases count only in
 * cursor mode 0, while a double click opens the editor in any mode.
 */
#include "plot/graph_text_box.h"

#include "plot/axis.h"
#include "plot/blocking_calls.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/rich_text_lines.h"
#include "plot/text_edit_dialog.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <cstdlib>

namespace {

// A press this close to the right or bottom edge resizes; a hover this
// close shows the resize cursor.
constexpr int kResizeGrip = 3;
constexpr int kHoverGrip = 1;
constexpr int kSelectedLegendFrame = QFrame::Box | QFrame::Raised;
constexpr int kSelectedBoxFrame = QFrame::Box | QFrame::Plain;

// One slot for all boxes. The QPointer turns null by itself if the box is deleted while its drag
// runs.
QPointer<VGraphTextBox>& DraggedBoxSlot()
{
    static QPointer<VGraphTextBox> box;
    return box;
}

bool Near(int a, int b, int reach)
{
    return std::abs(a - b) <= reach;
}

}  // namespace

VGraphTextBox* VGraphTextBox::DraggedBox()
{
    return DraggedBoxSlot();
}

void VGraphTextBox::MarkSelected()
{
    setFrameStyle(IsLegend() ? kSelectedLegendFrame : kSelectedBoxFrame);
    SetSelected(true);
}

void VGraphTextBox::mousePressEvent(QMouseEvent* event)
{
    if (graph_ == nullptr || graph_->GetCursorMode() != 0 || event->button() != Qt::LeftButton) {
        return;
    }
    // Marked before contentsRect() is read, because the new frame can change the contents the grip
    // test below measures against.
    MarkSelected();
    graph_->EnableHideTextItem(true);
    pressPoint_ = event->position().toPoint();
    const QRect contents = contentsRect();
    const bool right = Near(pressPoint_.x(), contents.right(), kResizeGrip);
    const bool bottom = Near(pressPoint_.y(), contents.bottom(), kResizeGrip);
    if (right && bottom) {
        mouseMode_ = MouseResizeBoth;
        setCursor(Qt::SizeFDiagCursor);
    } else if (right) {
        mouseMode_ = MouseResizeWidth;
        setCursor(Qt::SizeHorCursor);
    } else if (bottom) {
        mouseMode_ = MouseResizeHeight;
        setCursor(Qt::SizeVerCursor);
    } else {
        mouseMode_ = MouseMove;
        setCursor(Qt::ArrowCursor);
        StartMoveDrag();
    }
}

void VGraphTextBox::StartMoveDrag()
{
    QDrag drag(this);
    auto* data = new QMimeData;
    data->setText(QString());
    drag.setMimeData(data);
    drag.setPixmap(grab());
    drag.setHotSpot(pressPoint_);
    // Set before the drag runs, since dropEvent asks for the box during it, and cleared afterwards
    // so that a later drag from elsewhere finds none.
    DraggedBoxSlot() = this;
    RunPlotDrag(drag);
    DraggedBoxSlot() = nullptr;
    // The drag took the release.
    EndMouseAction();
}

void VGraphTextBox::mouseMoveEvent(QMouseEvent* event)
{
    if (graph_ == nullptr || graph_->GetCursorMode() != 0) {
        return;
    }
    const QPoint position = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        // A step since the last event, not since the press, because pressPoint_ is renewed below:
        // at width 120, a step 4 pixels left gives 116.
        const QPoint moved = position - pressPoint_;
        const bool widens = mouseMode_ == MouseResizeBoth || mouseMode_ == MouseResizeWidth;
        const bool heightens = mouseMode_ == MouseResizeBoth || mouseMode_ == MouseResizeHeight;
        if (widens || heightens) {
            const int newWidth = std::max(minimumWidth(), width() + (widens ? moved.x() : 0));
            const int newHeight = std::max(minimumHeight(), height() + (heightens ? moved.y() : 0));
            resize(newWidth, newHeight);
            boxRect_.setWidth(contentsRect().width());
            boxRect_.setHeight(contentsRect().height());
            userResized_ = true;
        }
    } else {
        ShowEdgeCursor(position);
    }
    pressPoint_ = position;
}

void VGraphTextBox::ShowEdgeCursor(const QPoint& position)
{
    const QRect contents = contentsRect();
    const bool right = selected_ && Near(position.x(), contents.right(), kHoverGrip);
    const bool bottom = selected_ && Near(position.y(), contents.bottom(), kHoverGrip);
    setCursor(right && bottom ? Qt::SizeFDiagCursor
              : right         ? Qt::SizeHorCursor
              : bottom        ? Qt::SizeVerCursor
                              : Qt::ArrowCursor);
}

void VGraphTextBox::mouseReleaseEvent(QMouseEvent*)
{
    if (graph_ == nullptr || graph_->GetCursorMode() != 0) {
        return;
    }
    EndMouseAction();
}

void VGraphTextBox::EndMouseAction()
{
    mouseMode_ = MouseNone;
    boxRect_ = contentsRect();
    // With tracking on, moves arrive without a button down, which ShowEdgeCursor needs to show the
    // grips.
    setMouseTracking(true);
    update();
}

// Any drag may enter; dropEvent is where a drag that is not a text box of the same graph is turned
// away.
void VGraphTextBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (DropIgnoredOnceAskedToEnd(*event)) {
        return;
    }
    event->accept();
}

void VGraphTextBox::dropEvent(QDropEvent* event)
{
    if (DropIgnoredOnceAskedToEnd(*event)) {
        return;
    }
    VGraphTextBox* dragged = DraggedBox();
    if (dragged == nullptr || dragged->GetGraph() != graph_ || graph_ == nullptr) {
        return;
    }
    // The dragged box may be this one: a short move ends on the box itself. Its drop point has to
    // be in graph co-ordinates.
    dragged->MoveByDrop(mapTo(graph_, event->position().toPoint()));
    event->acceptProposedAction();
}

void VGraphTextBox::MoveByDrop(const QPoint& dropPoint)
{
    if (graph_ == nullptr || graph_->width() <= 0 || graph_->height() <= 0) {
        return;
    }
    const int width = graph_->width();
    const int height = graph_->height();
    const QPoint before = pos();
    // Keeps the grabbed pixel under the mouse: a drop at (300, 200) after a press at (10, 5) puts
    // the corner at (290, 195).
    move(dropPoint - pressPoint_);
    show();
    mouseMode_ = MouseNone;
    // The automatic mark (-1, -1) is no position to add a shift to, so the last layout's result
    // serves instead.
    const QPoint start = placement_ == QPoint(-1, -1) ? layoutPlacement_ : placement_;
    // Pixel y runs down and placement y up, hence the minus: in 800 by 600, a move 40 right and 30
    // down adds 5 to x and takes 5 from y.
    SetPlacement(QPoint(start.x() + int((x() - before.x()) * 100.0 / width),
                        start.y() - int((y() - before.y()) * 100.0 / height)));
    if (layer_ == nullptr) {
        return;
    }
    // Layout takes a title's distance from its axis and a legend's place from its layer, not from
    // placement_, so these two have to be given the new position as well.
    if (kind_ == XAxisTitle || kind_ == YAxisTitle) {
        if (VAxis* axis = layer_->GetAxis(kind_ == XAxisTitle ? 0 : 1)) {
            axis->PlaceTitle(this, width, height);
        }
    } else if (IsLegend()) {
        layer_->StoreLegendPosition(this, width, height);
    }
}

void VGraphTextBox::mouseDoubleClickEvent(QMouseEvent*)
{
    EditText();
}

// Calls the handler directly rather than posting the event, so the editor has closed when this
// returns.
void VGraphTextBox::SimulateDoubleClick()
{
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(0, 0), mapToGlobal(QPointF(0, 0)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    mouseDoubleClickEvent(&click);
}

void VGraphTextBox::EditText()
{
    QStringList richLines;
    for (const QString& line : lines_) {
        richLines.append(GetRichText(line));
    }
    DlgTextEdit dialog(LinesAsParagraphs(richLines), font(), int(rotation_), true, this, nullptr, true);
    if (const QPixmap* icon = VGLGraphWidget::GetDialogIcon()) {
        dialog.setWindowIcon(QIcon(*icon));
    }
    MarkSelected();
    if (RunPlotDialog(dialog) != QDialog::Accepted) {
        return;
    }
    // Rotation and lines come first because the resize measures lines_. A cancelled dialog leaves
    // both as they were, though the box stays selected.
    rotation_ = dialog.GetRotation();
    lines_ = dialog.GetParagraphs();
    ResizeKeepingCenter(int(rotation_));
    ApplyText();
    update();
}
