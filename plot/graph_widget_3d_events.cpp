// The 3-D graph's mouse, wheel and keys: they move the camera while the
// active layer is 3-D and the cursor selects.

#include "plot/graph_widget_3d.h"

#include "plot/graph_layer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

constexpr int kSelectCursorMode = 0;

}  // namespace

void VGLGraphWidget3D::mousePressEvent(QMouseEvent* event)
{
    if (Active3DLayer() != nullptr) {
        // Any button starts a drag from here, so its first move does not jump.
        lastMousePosition_ = event->position().toPoint();
    }
    VGLGraphWidget::mousePressEvent(event);
}

void VGLGraphWidget3D::mouseReleaseEvent(QMouseEvent* event)
{
    if (Active3DLayer() == nullptr) {
        VGLGraphWidget::mouseReleaseEvent(event);
    }
}

void VGLGraphWidget3D::mouseMoveEvent(QMouseEvent* event)
{
    if (Active3DLayer() == nullptr || GetCursorMode() != kSelectCursorMode) {
        VGLGraphWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    // A move without a button (mouse tracking) or outside the widget, or in
    // a widget without area, leaves the view alone.
    if (event->buttons() == Qt::NoButton || !rect().contains(position) || width() <= 0 || height() <= 0) {
        return;
    }
    const QPoint delta = position - lastMousePosition_;
    view_.Drag(delta.x(), delta.y(), width(), height(), event->buttons() == Qt::LeftButton);
    lastMousePosition_ = position;
    ViewChanged();
}

void VGLGraphWidget3D::wheelEvent(QWheelEvent* event)
{
    if (Active3DLayer() == nullptr || GetCursorMode() != kSelectCursorMode || width() <= 0 || height() <= 0) {
        event->ignore();
        return;
    }
    view_.Wheel(event->angleDelta().y());
    ViewChanged();
    event->accept();
}

void VGLGraphWidget3D::keyPressEvent(QKeyEvent* event)
{
    if (Active3DLayer() == nullptr || GetCursorMode() != kSelectCursorMode || event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    const int key = event->key();
    if (View3D::IsViewKey(key)) {
        view_.keyMode = key;
        event->accept();
        return;
    }
    view_.keyMode = View3D::kNoKey;
    if (key == Qt::Key_Escape) {
        InitMovement();
        ViewChanged();
        event->accept();
        return;
    }
    event->ignore();
}

void VGLGraphWidget3D::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat() && View3D::IsViewKey(event->key())) {
        view_.keyMode = View3D::kNoKey;
    }
    event->ignore();
}
