/*
 * Sends scene text one of two ways, by the mode that BeginPass stored. In a render pass a string
 * is reduced to a window position and queued, and Paint later converts the position to painter
 * units and draws it; in a feedback pass it becomes a MarkText call on the printer. BeginPass has
 * to come before the drawing calls and Paint after them, and both empty the queue.
 */
#include "plot/gl_text_service.h"

#include "plot/gl_feedback_printer.h"
#include "plot/graph_widget.h"

#include <QPaintDevice>
#include <QPainter>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

QColor CurrentGLColor()
{
    GLfloat rgba[4] = {0, 0, 0, 1};
    glGetFloatv(GL_CURRENT_COLOR, rgba);
    return QColor::fromRgbF(rgba[0], rgba[1], rgba[2], rgba[3]);
}

// The text id of the next printed text.
int NextFeedbackTextId()
{
    // Counts up first, then returns the new count: after 7 the next id is 8.
    VGLGraphWidget::SetFeedbackTextCount(VGLGraphWidget::GetFeedbackTextCount() + 1);
    return VGLGraphWidget::GetFeedbackTextCount();
}

// Runs mark with matrices that make GL points window pixels (y up), then
// restores the caller's matrices.
template <typename Mark>
void InWindowCoordinates(Mark mark)
{
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // With a viewport of 0, 0, 800, 600 one GL unit is one pixel, and mark receives 600 as the top
    // edge. The depth range takes in the z of 0 that window texts use.
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    mark(viewport[1] + viewport[3]);
    // Each pop acts on the current matrix mode, so mark must leave GL_MODELVIEW selected. The
    // caller gets both matrices back, but the mode ends as GL_MODELVIEW whatever it was before.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

void GLTextService::BeginPass(DrawMode mode, GLFeedbackPrinter* printer)
{
    mode_ = mode;
    printer_ = printer;
    queue_.clear();
}

void GLTextService::DrawText(double x, double y, double z, const QString& text, const QFont& font,
                             const TextPrintCodes& codes)
{
    if (mode_ == kDrawFeedback) {
        Mark(x, y, z, text, font, codes);
        return;
    }
    if (mode_ != kDrawRender) {
        return;
    }
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble windowX = 0;
    GLdouble windowY = 0;
    GLdouble windowZ = 0;
    // A point that cannot be projected queues nothing. The depth is dropped, so nearer objects do
    // not hide the text.
    if (gluProject(x, y, z, modelview, projection, viewport, &windowX, &windowY, &windowZ) == GL_TRUE) {
        Queue(QPointF(windowX, windowY), true, text, font);
    }
}

void GLTextService::DrawWindowText(int x, int y, const QString& text, const QFont& font, const TextPrintCodes& codes)
{
    if (mode_ == kDrawFeedback) {
        // GL counts y from the bottom: y = 20 under a top of 600 becomes 580.
        InWindowCoordinates([&](int windowTop) { Mark(x, windowTop - y, 0.0, text, font, codes); });
        return;
    }
    if (mode_ == kDrawRender) {
        Queue(QPointF(x, y), false, text, font);
    }
}

void GLTextService::Queue(const QPointF& position, bool fromBottom, const QString& text, const QFont& font)
{
    // The colour is read now, since GL's current colour may differ by the time Paint runs.
    queue_.append(QueuedText{position, fromBottom, text, font, CurrentGLColor()});
}

void GLTextService::Mark(double x, double y, double z, const QString& text, const QFont& font,
                         const TextPrintCodes& codes)
{
    // Without a printer no id is taken, so the shared counter stays where it was.
    if (printer_ != nullptr) {
        printer_->MarkText(x, y, z, NextFeedbackTextId(), text, font, codes.flag, codes.a, codes.b);
    }
}

void GLTextService::Paint(QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    const double pixelRatio = device != nullptr ? device->devicePixelRatioF() : 1.0;
    const double height = device != nullptr ? device->height() : 0.0;
    painter.save();
    for (const QueuedText& item : queue_) {
        // At pixel ratio 2 and a height of 600, the framebuffer point (300, 200) becomes (150, 600
        // - 100) = (150, 500).
        const QPointF at = item.fromBottom
                               ? QPointF(item.position.x() / pixelRatio, height - item.position.y() / pixelRatio)
                               : item.position;
        painter.setPen(item.color);
        painter.setFont(item.font);
        painter.drawText(at, item.text);
    }
    painter.restore();
    queue_.clear();
}
