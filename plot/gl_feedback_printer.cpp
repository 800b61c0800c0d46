/*
 * Turns an OpenGL feedback pass into vector output on a print device. During the pass the Mark
 * calls put a marker and an id into the GL stream and keep a record under that id; afterwards
 * Replay hands buffer, count and records to ReplayFeedback. Printing goes through PreparePrinter,
 * which creates the job and works out the page, then StartPainting, which paints on it, then
 * FinishPrinter or AbandonPrinter. SetBufferSize resets the count to 0, so it belongs before the
 * pass, and SetCount after the pass and before the painting.
 */
#include "plot/gl_feedback_printer.h"

#include "plot/print_job.h"
#include "plot/print_target.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

#include <GL/gl.h>

namespace {

constexpr GLfloat kLineMarker = 1000.0f;
constexpr GLfloat kPointMarker = 2000.0f;
constexpr GLfloat kTextMarker = 3000.0f;
constexpr GLfloat kTextEndMarker = 4999.0f;

// Markers go into the feedback stream only while a context is current.
bool HasCurrentContext()
{
    return QOpenGLContext::currentContext() != nullptr;
}

// Puts two pass-through values into the stream, the marker and then the id: a line style for id -1
// gives 1000, then -1. GL does not allow glPassThrough between glBegin and glEnd, so the Mark
// methods must be called outside such a pair.
void PassMarker(GLfloat marker, int id)
{
    glPassThrough(marker);
    glPassThrough(GLfloat(id));
}

// Paintings begun on a print device, in this process.
std::uint64_t paintingsBegun = 0;

}  // namespace

GLFeedbackPrinter::GLFeedbackPrinter(int bufferSize, QWidget* widget)
    : widget_(widget), target_(std::make_unique<DialogPrintTarget>())
{
    SetBufferSize(bufferSize);
}

GLFeedbackPrinter::~GLFeedbackPrinter()
{
    AbandonPrinter();
}

void GLFeedbackPrinter::AbandonPrinter()
{
    // Aborted while the painter is active: a printer's engine sends what
    // was painted once the painter ends.
    if (painter_ != nullptr && job_ != nullptr) {
        job_->Abandon();
    }
    // The painter ends before its device goes.
    painter_.reset();
    job_.reset();
}

void GLFeedbackPrinter::SetBufferSize(int bufferSize)
{
    bufferSize_ = bufferSize;
    count_ = 0;
    records_ = FeedbackRecords();
    buffer_.clear();
    if (bufferSize_ < 1) {
        return;
    }
    // The vector may move its storage here, so GL has to be told the address again.
    buffer_.assign(std::size_t(bufferSize_), 0.0f);
    DeclareFeedbackBuffer();
}

void GLFeedbackPrinter::DeclareFeedbackBuffer()
{
    auto* glWidget = qobject_cast<QOpenGLWidget*>(widget_);
    if (glWidget == nullptr || glWidget->context() == nullptr) {
        return;
    }
    glWidget->makeCurrent();
    // GL rejects glFeedbackBuffer while it is in feedback mode, so render mode is set first.
    glRenderMode(GL_RENDER);
    glFeedbackBuffer(bufferSize_, GL_3D_COLOR, buffer_.data());
}

void GLFeedbackPrinter::MarkLine(int id, float width, int penStyle, int flag)
{
    if (HasCurrentContext()) {
        PassMarker(kLineMarker, id);
    }
    // The record is kept even without a context. Its fields run flag, then pen style, the reverse
    // of the parameters.
    records_.lines.insert(id, LinePrintData{id, width, flag, penStyle});
}

void GLFeedbackPrinter::MarkPoint(int id, int size, int kind)
{
    if (HasCurrentContext()) {
        PassMarker(kPointMarker, id);
    }
    records_.points.insert(id, PointPrintData{id, kind, size});
}

void GLFeedbackPrinter::MarkText(double x, double y, double z, int id, const QString& text, const QFont& font,
                                 bool flag, int a, int b)
{
    if (HasCurrentContext()) {
        PassMarker(kTextMarker, id);
        // The single vertex makes GL report the text's start in window coordinates. A point that
        // is clipped away reports nothing, and the markers then stand with no vertex between them.
        glBegin(GL_POINTS);
        glVertex3d(x, y, z);
        glEnd();
        glPassThrough(kTextEndMarker);
    }
    records_.texts.insert(id, TextPrintData{id, text, font, flag, a, b});
}

void GLFeedbackPrinter::SetPrintTarget(std::unique_ptr<PrintTarget> target)
{
    if (target != nullptr) {
        target_ = std::move(target);
    }
}

void GLFeedbackPrinter::Replay(const ReplayPage& page, FeedbackSurface& surface) const
{
    // A count of 5000 with a buffer of 4000 floats replays 4000; a negative count is passed on
    // negative.
    ReplayFeedback(buffer_.data(), std::min(count_, bufferSize_), records_, page, switches_, surface);
}

QPainter* GLFeedbackPrinter::StartPrinter(QPrinter& printer)
{
    return PreparePrinter(printer) ? StartPainting() : nullptr;
}

bool GLFeedbackPrinter::PreparePrinter(QPrinter& printer)
{
    if (widget_ == nullptr) {
        return false;
    }
    AbandonPrinter();
    if (!target_->Prepare(printer, widget_)) {
        return false;
    }
    job_ = std::make_unique<PrintJob>(printer);
    const QPagedPaintDevice* device = job_->Device();
    // The feedback buffer holds device pixels of the widget, fitted to the
    // page's pixels, which a painter's viewport spans.
    const double ratio = widget_->devicePixelRatioF();
    const QSizeF widgetPixels = QSizeF(widget_->size()) * ratio;
    const QSize fitted =
        device != nullptr ? widgetPixels.toSize().scaled(QSize(device->width(), device->height()), Qt::KeepAspectRatio)
                          : QSize();
    // A missing device also ends here, since fitted is then empty. The divisions and the uses of
    // device below rely on this check.
    if (fitted.isEmpty() || widgetPixels.isEmpty()) {
        return false;
    }
    ReplayPage page;
    // A widget of 800 x 600 at pixel ratio 2 has 1600 x 1200 pixels; on a page of 4800 x 6600 it
    // is fitted to 4800 x 3600, so both scales are 3. With 96 dpi on screen and 600 on the
    // printer, fontScale is 96 / 600 * 3 = 0.48.
    page.scaleX = fitted.width() / widgetPixels.width();
    page.scaleY = fitted.height() / widgetPixels.height();
    page.fontScale = double(widget_->logicalDpiY()) / device->logicalDpiY() * page.scaleY;
    page.printerDpiX = device->logicalDpiX();
    page.height = fitted.height();
    page_ = page;
    fitted_ = fitted;
    return true;
}

QPainter* GLFeedbackPrinter::StartPainting()
{
    QPagedPaintDevice* device = job_ != nullptr ? job_->Device() : nullptr;
    if (device == nullptr) {
        return nullptr;
    }
    auto painter = std::make_unique<QPainter>();
    // Counted before begin, so a painting that fails to start counts as well.
    ++paintingsBegun;
    if (!painter->begin(device) || !painter->isActive()) {
        return nullptr;
    }
    const QRect viewport = painter->viewport();
    // Viewport and window are the same rectangle, so one painter unit stays one device pixel and
    // the graph keeps the page's top left corner.
    painter->setViewport(viewport.x(), viewport.y(), fitted_.width(), fitted_.height());
    painter->setWindow(viewport.x(), viewport.y(), fitted_.width(), fitted_.height());
    PainterFeedbackSurface surface(*painter);
    Replay(page_, surface);
    // Stored only now, so painter_ is set only when the painting started, and FinishPrinter
    // completes no job without one.
    painter_ = std::move(painter);
    return painter_.get();
}

std::uint64_t GLFeedbackPrinter::PaintingsBegun()
{
    return paintingsBegun;
}

QString GLFeedbackPrinter::FinishPrinter()
{
    if (painter_ != nullptr) {
        // The painter has to end before the job is finished, as ending it is what closes the
        // output on the device.
        painter_->end();
        painter_.reset();
        job_->Finish();
    }
    // Read before the job is deleted, because the failure text comes from it.
    const QString failure = job_ != nullptr ? job_->Failure() : QString();
    job_.reset();
    return failure;
}
