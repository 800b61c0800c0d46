/*
 * Paints the graph in two stages: the scene goes into an offscreen image, and each repaint copies
 * that image to the widget and draws the cross-hairs, range band and rubber band over it. update()
 * marks the scene stale, whereas RequestOverlayRepaint() does not, so following the pointer costs
 * a copy rather than a redraw. While plots are appended to a single layer of lines, the plots are
 * kept in a second image to which just the new ones are added. DrawScene serves rendering,
 * selection and feedback alike, with drawMode_ and drawPlots_ telling the drawing code what the
 * current pass needs.
 */
#include "plot/graph_widget.h"

#include "plot/axis.h"
#include "plot/cascade.h"
#include "plot/contour_plot.h"
#include "plot/gl_text_service.h"
#include "plot/graph_gl_state.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/line_plot_vertices.h"
#include "plot/pick_window.h"
#include "plot/plot_data.h"
#include "plot/selected_item.h"
#include "plot/shade_region_overlay.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QPainter>

#include <algorithm>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// Selection names: what the first name of a hit says was hit.
constexpr GLuint kAxisName = 2;
constexpr GLuint kLinePlotName = 3;
constexpr GLuint kContourPlotName = 4;
// The cross-hairs lie in front of the plots.
constexpr double kOverlayDepth = -0.1;
// The x-range selection: its edge lines, and the band between them over
// the plots.
constexpr GLdouble kXRangeColour[3] = {0.0, 0.35, 0.85};
constexpr double kXRangeBandAlpha = 0.15;
// The selected item's kind when a line plot is picked, and the type of a
// layer of line plots.
constexpr int kPickedLine = 3;
constexpr int kLineLayer = 1;

// Axis 0 is x and 1 is y, the same numbers DrawLayerAxes gives as second name.
bool IsAxisPick(const SelectedItem& item, int axis)
{
    return item.GetKind() == 2 && item.GetA() == axis;
}

}  // namespace

// Hides QWidget::update(), which is not virtual: a call through a QWidget pointer repaints without
// marking the scene stale. Changes to plots, axes or selection have to come through this one.
void VGLGraphWidget::update()
{
    sceneStale_ = true;
    // Inside a PlotAppending scope the plots already drawn count as unchanged, so their image may
    // be extended rather than redrawn.
    if (appendingPlots_ == 0) {
        plotsChanged_ = true;
    }
    QOpenGLWidget::update();
}

// Opens a scope in which plots are only added. The count lets scopes nest, and plotsKeptApart_
// stays set after the scope ends, so later repaints can go on using the plots' image.
VGLGraphWidget::PlotAppending::PlotAppending(VGLGraphWidget* graph) : graph_(graph)
{
    ++graph_->appendingPlots_;
    graph_->plotsKeptApart_ = true;
}

VGLGraphWidget::PlotAppending::~PlotAppending()
{
    graph_->plotsAppended_ = true;
    // Has to come before the decrement: with the count at zero, update() would set plotsChanged_
    // and force every plot to be drawn again.
    graph_->update();
    --graph_->appendingPlots_;
}

void VGLGraphWidget::RequestOverlayRepaint()
{
    // Calls the base class directly, which leaves sceneStale_ as it was.
    QOpenGLWidget::update();
}

// The size in device pixels, which the viewports and images use, whereas mouse positions are in
// widget pixels. A widget of 400 x 300 at ratio 1.5 has a frame buffer of 600 x 450.
QSize VGLGraphWidget::FramebufferSize() const
{
    return size() * devicePixelRatioF();
}

void VGLGraphWidget::initializeGL()
{
    // Qt calls initializeGL again when the widget gets a new context; the unique connection keeps
    // the slot from being connected twice to the same one.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &VGLGraphWidget::ReleaseGLResources,
            Qt::UniqueConnection);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    sceneStale_ = true;
}

void VGLGraphWidget::ReleaseGLResources()
{
    // The scene's image is made before the plots' image and both are dropped together, so testing
    // this one covers both.
    if (sceneImage_ == nullptr) {
        return;
    }
    if (context() != nullptr) {
        // Frame buffer objects have to be deleted with their context current.
        makeCurrent();
        sceneImage_.reset();
        plotsImage_.reset();
        doneCurrent();
    } else {
        sceneImage_.reset();
        plotsImage_.reset();
    }
}

void VGLGraphWidget::resizeGL(int width, int height)
{
    LayoutTextBoxes(width, height);
    // The images are tied to the frame buffer's size, so the scene must be made again.
    update();
}

void VGLGraphWidget::paintGL()
{
    const QSize pixels = FramebufferSize();
    // A frame buffer object can't be made without an area.
    if (pixels.isEmpty()) {
        return;
    }
    ResetFixedFunctionState();
    // A held scene paints plain white and returns before sceneStale_ is cleared, so changes made
    // meanwhile are drawn once it is released.
    if (sceneHeld_) {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const bool sceneKept = !sceneStale_ && sceneImage_ != nullptr && sceneImage_->size() == pixels;
    if (!sceneKept) {
        RenderSceneImage(pixels);
        ++scenesMade_;
    }
    sceneStale_ = false;
    const QRect all(QPoint(0, 0), pixels);
    // The null target stands for the widget's own frame buffer. The overlay is drawn there and not
    // into the scene's image, which stays free of it for the next repaint.
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, all, sceneImage_.get(), all);
    PaintOverlay();
    if (!sceneKept) {
        // Emitted last, when the picture and its overlay are complete. A repaint that only copies
        // the kept image emits nothing.
        emit SceneMade();
    }
}

// Only releasing the hold asks for a repaint, and through the base class, so a scene that did not
// change meanwhile is reused.
void VGLGraphWidget::HoldScene(bool held)
{
    if (held == sceneHeld_) {
        return;
    }
    sceneHeld_ = held;
    if (!held) {
        QOpenGLWidget::update();
    }
}

void VGLGraphWidget::RenderSceneImage(const QSize& pixels)
{
    if (sceneImage_ == nullptr || sceneImage_->size() != pixels) {
        // With a depth buffer, for the scenes that hide what lies behind.
        sceneImage_ = std::make_unique<QOpenGLFramebufferObject>(pixels, QOpenGLFramebufferObject::CombinedDepthStencil);
    }
    // plotDraws_ only ever counts up, so the difference gives the plots drawn by this repaint.
    const int drawsBefore = plotDraws_;
    if (KeepsPlotsApart()) {
        RenderPlotsImage(pixels);
        ComposeSceneOverPlots();
    } else {
        // Dropping the image also makes RenderPlotsImage start afresh if the plots are kept apart
        // again later, since it extends only an image that exists.
        plotsImage_.reset();
        RenderSceneInto(*sceneImage_);
    }
    plotsDrawnByLastRepaint_ = plotDraws_ - drawsBefore;
    // Cleared after the drawing, because RenderPlotsImage reads both flags.
    plotsAppended_ = false;
    plotsChanged_ = false;
}

// Tells whether the plots can have an image of their own. A picked line has a wide copy beneath it
// and the other cursor modes may draw plots differently, so either calls for a full redraw.
bool VGLGraphWidget::KeepsPlotsApart() const
{
    if (!plotsKeptApart_ || !drawPlots_ || layers_.size() != 1 || selectedItem_->GetKind() == kPickedLine ||
        cursorMode_ != 0) {
        return false;
    }
    const VGraphLayer* layer = layers_.constFirst();
    if (!layer->IsShown() || layer->IsCascade() || layer->GetLayerType() != kLineLayer) {
        return false;
    }
    for (int id : layer->GetPlotIds()) {
        // Also rejects an id without a plot, which is why RenderPlotsImage can use FindPlot's
        // result without a null test.
        if (qobject_cast<VPlotData*>(FindPlot(id)) == nullptr) {
            return false;
        }
    }
    return true;
}

// Collects the numbers that decide where a plot's points fall in the image: frame buffer size,
// graph size and offset, layer origin, and each axis's limits and scale. If one of them differs
// from last time, the drawn plots no longer fit and the image is made anew.
std::vector<double> VGLGraphWidget::PlotsFrameOf(const VGraphLayer* layer, const QSize& pixels) const
{
    const VVector3D origin = layer->GetOrigin();
    std::vector<double> frame{double(pixels.width()), double(pixels.height()), graphSize_.x(), graphSize_.y(),
                              graphOffset_.x(), graphOffset_.y(), origin.x(), origin.y()};
    for (int index : {0, 1}) {
        const AxisFrame axis = AxisFrame::Of(*layer->GetAxis(index));
        frame.insert(frame.end(), {axis.min, axis.max, axis.logarithmic ? 1.0 : 0.0});
    }
    return frame;
}

void VGLGraphWidget::RenderPlotsImage(const QSize& pixels)
{
    VGraphLayer* layer = layers_.constFirst();
    // Hidden plots are left out, so hiding one changes this list and leads to a full redraw.
    std::vector<int> shown;
    for (int id : layer->GetPlotIds()) {
        if (FindPlot(id)->IsVisible()) {
            shown.push_back(id);
        }
    }
    const std::vector<double> frame = PlotsFrameOf(layer, pixels);
    // The new list must begin with the plots already in the image. With 1, 2 drawn, the list 1, 2,
    // 5 adds only 5, while 1, 5, 2 draws all three. The size test comes before std::equal so that
    // it never reads past the end of shown.
    const bool onlyAppended = plotsImage_ != nullptr && plotsAppended_ && !plotsChanged_ && frame == plotsFrame_ &&
                              shown.size() > plotsInImage_.size() &&
                              std::equal(plotsInImage_.begin(), plotsInImage_.end(), shown.begin());
    // The pixel size is part of the frame as well, so a replaced image is never taken for one that
    // can be extended.
    if (plotsImage_ == nullptr || plotsImage_->size() != pixels) {
        plotsImage_ = std::make_unique<QOpenGLFramebufferObject>(pixels, QOpenGLFramebufferObject::CombinedDepthStencil);
    }
    plotsImage_->bind();
    ResetFixedFunctionState();
    glViewport(0, 0, pixels.width(), pixels.height());
    // When plots are only added, the old picture and its depths must survive.
    if (!onlyAppended) {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    drawMode_ = kDrawRender;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    SetLayerProjection(layer);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (std::size_t i = onlyAppended ? plotsInImage_.size() : 0; i < shown.size(); ++i) {
        FindPlot(shown[i])->Draw(this, kDrawRender, false, false);
        ++plotDraws_;
    }
    glFlush();
    plotsImage_->release();
    // Records what the image now holds, for the comparison at the next repaint.
    plotsInImage_ = std::move(shown);
    plotsFrame_ = frame;
}

void VGLGraphWidget::ComposeSceneOverPlots()
{
    // Copies the colours only, which is this call's default. The depth buffer still holds the
    // previous scene and is cleared below, or old depths could hide the axes.
    QOpenGLFramebufferObject::blitFramebuffer(sceneImage_.get(), plotsImage_.get());
    sceneImage_->bind();
    ResetFixedFunctionState();
    glClear(GL_DEPTH_BUFFER_BIT);
    // The plots are in the image already.
    drawPlots_ = false;
    DrawSceneWithTexts(*sceneImage_);
    // Has to be restored at once: DrawScene would otherwise leave out the plots in later passes,
    // and PickContourCell would find nothing.
    drawPlots_ = true;
}

void VGLGraphWidget::RenderSceneInto(QOpenGLFramebufferObject& target)
{
    target.bind();
    ResetFixedFunctionState();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSceneWithTexts(target);
}

// Expects the target to be bound and releases it at the end. The texts are painted after the GL
// drawing and so lie over it; QOpenGLPaintDevice paints into whichever frame buffer is bound.
void VGLGraphWidget::DrawSceneWithTexts(QOpenGLFramebufferObject& target)
{
    DrawScene(kDrawRender);
    QOpenGLPaintDevice device(target.size());
    // Lets the painter work in widget units while the image is in device pixels.
    device.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(&device);
    textService_->Paint(painter);
    painter.end();
    target.release();
}

void VGLGraphWidget::DrawScene(DrawMode mode)
{
    drawMode_ = mode;
    textService_->BeginPass(mode, feedbackPrinter_);
    if (mode == kDrawSelect) {
        crossHairDrawn_ = false;
    }
    const QSize pixels = FramebufferSize();
    GLint viewport[4] = {0, 0, pixels.width(), pixels.height()};
    glViewport(0, 0, pixels.width(), pixels.height());
    // The widget's size in normalised units, for placing tick labels.
    const double labelScaleX = 100.0 / graphSize_.x();
    // graphSize_ is in percent of the widget, and the graph is one unit high: at a size of 80 the
    // widget is 100 / 80 = 1.25 units.
    const double labelScaleY = 100.0 / graphSize_.y();
    for (VGraphLayer* layer : layers_) {
        const bool picking = mode == kDrawSelect;
        // A select pass draws only the active layer, so other layers can't be picked from.
        if (!layer->IsShown() || (picking && layer != activeLayer_)) {
            continue;
        }
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (picking) {
            // The pick matrix has to be multiplied in before the layer's projection. The pick
            // point goes from widget to device pixels, and its y is turned round because GL counts
            // from the bottom.
            const double ratio = devicePixelRatioF();
            gluPickMatrix(pickPoint_.x() * ratio, pixels.height() - pickPoint_.y() * ratio, kPickRegionPixels,
                          kPickRegionPixels, viewport);
        }
        SetLayerProjection(layer);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // A cascade draws its own plots. Its highlighting in mode 3 is left out of feedback
        // passes.
        if (drawPlots_ && layer->IsCascade() && layer->GetCascade() != nullptr) {
            layer->GetCascade()->Draw(mode, cursorMode_ == 3 && mode != kDrawFeedback);
        } else if (drawPlots_) {
            DrawLayerPlots(layer);
        }
        DrawLayerAxes(layer, mode, labelScaleX, labelScaleY);
    }
    if (mode == kDrawRender) {
        shadeOverlay_->Draw(*this);
    }
    glFlush();
}

// Maps the layer's square, -0.5 to 0.5, to its place in the widget. With a graph size of 80, an
// offset of 10 and origin 0, bx is 10 and the limits are -0.625 and 0.625, which puts -0.5 at 10 %
// and 0.5 at 90 % of the width. It multiplies the current matrix, so callers load the identity or
// a pick matrix first.
void VGLGraphWidget::SetLayerProjection(const VGraphLayer* layer)
{
    const VVector3D origin = layer->GetOrigin();
    const double bx = origin.x() * graphSize_.x() * 0.01 + graphOffset_.x();
    const double by = origin.y() * graphSize_.y() * 0.01 + graphOffset_.y();
    const double sx = graphSize_.x();
    const double sy = graphSize_.y();
    glOrtho(-0.5 - bx / sx, (100.0 - bx - sx) / sx + 0.5, -0.5 - by / sy, (100.0 - by - sy) / sy + 0.5, -1.0, 1.0);
}

void VGLGraphWidget::DrawLayerPlots(VGraphLayer* layer)
{
    const bool active = layer == activeLayer_;
    const bool naming = drawMode_ == kDrawSelect && active;
    // -1 stands for no picked line.
    const int picked = selectedItem_->GetKind() == 3 ? selectedItem_->GetA() : -1;
    for (int id : layer->GetPlotIds()) {
        PlotDataBase* plot = FindPlot(id);
        if (plot == nullptr || !plot->IsVisible()) {
            continue;
        }
        if (qobject_cast<VPlotData*>(plot) != nullptr) {
            // The picked line is drawn wide underneath in select mode; a
            // pick pass needs no decoration, and its records would carry no
            // plot name.
            if (active && cursorMode_ == 0 && drawMode_ == kDrawRender && picked == id) {
                plot->Draw(this, drawMode_, false, true);
            }
            if (naming) {
                glPushName(kLinePlotName);
                glPushName(GLuint(id));
            }
            // The third argument is set only for the picked line of the active layer in mode 3.
            plot->Draw(this, drawMode_, cursorMode_ == 3 && picked == id && active, false);
            ++plotDraws_;
            // The pops match the pushes one for one; a name left behind would end up in the
            // records of everything drawn afterwards.
            if (naming) {
                glPopName();
                glPopName();
            }
        } else if (qobject_cast<VContourPlot*>(plot) != nullptr) {
            if (naming) {
                glPushName(kContourPlotName);
            }
            plot->Draw(this, drawMode_, cursorMode_ == 3 && active, false);
            if (naming) {
                glPopName();
            }
        }
    }
}

void VGLGraphWidget::DrawLayerAxes(VGraphLayer* layer, DrawMode mode, double labelScaleX, double labelScaleY)
{
    const bool active = layer == activeLayer_;
    const bool naming = mode == kDrawSelect && active;
    if (naming) {
        glPushName(kAxisName);
        // A place for the axis number: the x axis is recorded as 2, 0, and glLoadName(1) below
        // turns it into 2, 1 for the y axis.
        glPushName(0);
    }
    // A pick hits the x axis on its line, the y axis on its line and ticks.
    if (VAxis* x = layer->GetAxis(0)) {
        // The picked axis is first drawn in its selected form, then the ordinary line over it.
        if (active && IsAxisPick(*selectedItem_, 0)) {
            x->DrawAxisLine(true);
        }
        x->DrawAxisLine(false);
        if (mode != kDrawSelect) {
            x->DrawTicks();
            x->DrawTickLabels(labelScaleX, labelScaleY);
        }
    }
    if (naming) {
        // Outside the test for an x axis, so the y axis gets its number even when the layer has no
        // x axis.
        glLoadName(1);
    }
    if (VAxis* y = layer->GetAxis(1)) {
        if (active && IsAxisPick(*selectedItem_, 1)) {
            y->DrawAxisLine(true);
        }
        y->DrawAxisLine(false);
        y->DrawTicks();
        if (mode != kDrawSelect) {
            y->DrawTickLabels(labelScaleX, labelScaleY);
        }
    }
    if (naming) {
        glPopName();
        glPopName();
    }
}

int VGLGraphWidget::RenderFeedback()
{
    if (context() == nullptr) {
        return 0;
    }
    makeCurrent();
    ResetFixedFunctionState();
    glRenderMode(GL_FEEDBACK);
    DrawScene(kDrawFeedback);
    // Leaving feedback mode returns the number of values written, or a negative number if the
    // buffer was too small; the caller gets it as it is.
    const int count = glRenderMode(GL_RENDER);
    drawMode_ = kDrawRender;
    // Later drawing must not go on sending its texts to the feedback printer.
    textService_->BeginPass(kDrawRender, nullptr);
    return count;
}

// The frame buffer as displayed, overlay included, with the text boxes painted on top because they
// are widgets and not part of the GL picture.
QImage VGLGraphWidget::GraphPicture()
{
    QImage picture = grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        return picture;
    }
    QPainter painter(&picture);
    QList<VGraphTextBox*> boxes = textBoxes_;
    for (const VGraphLayer* layer : layers_) {
        boxes += layer->GetTextBoxes();
    }
    for (VGraphTextBox* box : boxes) {
        if (box->isVisible()) {
            painter.drawPixmap(box->geometry().topLeft(), box->grab());
        }
    }
    return picture;
}

// Draws the shown layers' plots and the shading into a temporary image, without axes, cross-hairs
// or text boxes. It returns a null image when there is no context or the widget has no area.
QImage VGLGraphWidget::GrabGraphImage()
{
    const QSize pixels = FramebufferSize();
    if (context() == nullptr || pixels.isEmpty()) {
        return QImage();
    }
    makeCurrent();
    QOpenGLFramebufferObject target(pixels);
    target.bind();
    ResetFixedFunctionState();
    glViewport(0, 0, pixels.width(), pixels.height());
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawMode_ = kDrawRender;
    textService_->BeginPass(kDrawRender, nullptr);
    for (VGraphLayer* layer : layers_) {
        if (!layer->IsShown()) {
            continue;
        }
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        SetLayerProjection(layer);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The cascade is drawn without the highlighting that mode 3 would give it.
        if (layer->IsCascade() && layer->GetCascade() != nullptr) {
            layer->GetCascade()->Draw(kDrawRender, false);
        } else {
            DrawLayerPlots(layer);
        }
    }
    shadeOverlay_->Draw(*this);
    glFinish();
    QImage image = target.toImage().convertToFormat(QImage::Format_RGB32);
    target.release();
    textService_->BeginPass(kDrawRender, nullptr);
    doneCurrent();
    return image;
}

// Needs an active layer with both axes, which StartCrossHairs checks beforehand. Widget y runs
// downwards: 25 % of a height of 400 gives 400 - 100 = 300.
QPointF VGLGraphWidget::NormalizedToPixel(double nx, double ny) const
{
    const VAxis* x = activeLayer_->GetAxis(0);
    const VAxis* y = activeLayer_->GetAxis(1);
    return QPointF(activeLayer_->NormalizedToPercent(x, nx) * width() / 100.0,
                   height() - activeLayer_->NormalizedToPercent(y, ny) * height() / 100.0);
}

// The reverse of NormalizedToPixel, in widget pixels rather than device pixels. On false the
// outputs are left alone; the size tests keep the divisions from dividing by zero.
bool VGLGraphWidget::PixelToActiveNormalized(const QPoint& pixel, double* nx, double* ny) const
{
    if (activeLayer_ == nullptr || activeLayer_->GetAxis(0) == nullptr || activeLayer_->GetAxis(1) == nullptr ||
        width() <= 0 || height() <= 0) {
        return false;
    }
    *nx = activeLayer_->PercentToNormalized(activeLayer_->GetAxis(0), pixel.x() * 100.0 / width());
    *ny = activeLayer_->PercentToNormalized(activeLayer_->GetAxis(1), (height() - pixel.y()) * 100.0 / height());
    return true;
}

// PaintOverlay calls this only with both axes present and the layer's projection set. A drag in
// progress shows its live ends, otherwise the layer's kept selection is drawn, if it has one.
void VGLGraphWidget::DrawXRangeSelection()
{
    double low = rangeStart_;
    double high = rangeEnd_;
    if (!rangeDragged_) {
        if (!activeLayer_->HasRangeSelection()) {
            return;
        }
        activeLayer_->GetRangeSelection(&low, &high);
    }
    const VAxis* xAxis = activeLayer_->GetAxis(0);
    // Values beyond the axis are pulled to its edge: a high end at 0.8 is drawn at 0.5. A range
    // wholly off one side shrinks to a line on that edge.
    const double left = std::clamp(VGraphLayer::AxisDataToNormalized(xAxis, low), -0.5, 0.5);
    const double right = std::clamp(VGraphLayer::AxisDataToNormalized(xAxis, high), -0.5, 0.5);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The picture stays opaque: only the colour channels take the band.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glColor4d(kXRangeColour[0], kXRangeColour[1], kXRangeColour[2], kXRangeBandAlpha);
    glRectd(left, -0.5, right, 0.5);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    // The edges are drawn after blending is off, so they are solid.
    glColor3dv(kXRangeColour);
    glBegin(GL_LINES);
    for (const double x : {left, right}) {
        glVertex3d(x, -0.5, kOverlayDepth);
        glVertex3d(x, 0.5, kOverlayDepth);
    }
    glEnd();
    glColor3d(0.0, 0.0, 0.0);
}

void VGLGraphWidget::PaintOverlay()
{
    const QSize pixels = FramebufferSize();
    ResetFixedFunctionState();
    glViewport(0, 0, pixels.width(), pixels.height());
    glColor3d(0.0, 0.0, 0.0);
    crossHairDrawn_ = true;
    const bool hasAxes =
        activeLayer_ != nullptr && activeLayer_->GetAxis(0) != nullptr && activeLayer_->GetAxis(1) != nullptr;
    // The cross-hairs and the range band use the active layer's coordinates, so they need its
    // axes; the rubber band further down does not.
    if (hasAxes) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        SetLayerProjection(activeLayer_);
        glMatrixMode(GL_MODELVIEW);
        const double x = crossHairPoint_.x();
        const double y = crossHairPoint_.y();
        glBegin(GL_LINES);
        // Each line is tested on its own: a point at (0.7, 0.2) still gets its horizontal line but
        // no vertical one. The cursor mode is not consulted, so a point outside the square is what
        // keeps both lines away.
        if (y >= -0.5 && y <= 0.5) {
            glVertex3d(-0.5, y, kOverlayDepth);
            glVertex3d(0.5, y, kOverlayDepth);
        }
        if (x >= -0.5 && x <= 0.5) {
            glVertex3d(x, -0.5, kOverlayDepth);
            glVertex3d(x, 0.5, kOverlayDepth);
        }
        glEnd();
        if (cursorMode_ == 5) {
            DrawXRangeSelection();
        }
    }
    if (bandShown_) {
        // Widget pixels, y up.
        const int h = height();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Replaces the layer's projection with one unit per widget pixel, since the band is kept
        // in mouse coordinates; y is subtracted from h because those count downwards.
        gluOrtho2D(0.0, width(), 0.0, h);
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, GetStipplePattern(Qt::DashLine));
        glBegin(GL_LINE_LOOP);
        glVertex2d(bandStart_.x(), h - bandStart_.y());
        glVertex2d(bandEnd_.x(), h - bandStart_.y());
        glVertex2d(bandEnd_.x(), h - bandEnd_.y());
        glVertex2d(bandStart_.x(), h - bandEnd_.y());
        glEnd();
        glDisable(GL_LINE_STIPPLE);
    }
    glFlush();
}
