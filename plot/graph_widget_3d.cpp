/*
 * Draws the active layer through a 3-D camera when its type is above 5, and leaves scenes, plots
 * and image grabs to the base 2-D graph otherwise. The state shared by these paths is view_:
 * resets, templates and user input change it, DrawScene turns it into the model-view matrix, and
 * WriteDimension streams it. A 3-D paint runs from DrawScene through the plots to the box axes,
 * whose projected corners then decide whether the titles need a new layout after the paint.
 */
#include "plot/graph_widget_3d.h"

#include "plot/axis_3d.h"
#include "plot/contour_plot_3d.h"
#include "plot/gl_text_service.h"
#include "plot/graph_layer_3d.h"
#include "plot/graph_tool_bars.h"
#include "plot/pick_window.h"
#include "plot/plot_data_base.h"
#include "plot/plot_template.h"
#include "plot/selected_item.h"
#include "plot/stream_helpers.h"

#include <QOpenGLFramebufferObject>
#include <QPointer>

#include <cmath>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// Types up to this one are drawn flat, higher ones through the camera: a contour layer of type 4
// is flat, one of type 8 is a surface.
constexpr int kLast2DLayerType = 5;
// A layer type for which the 2-D graph makes no first layer.
constexpr int kNoFirstLayer = 10;
constexpr GLuint kContourPlotName = 4;
// Depth range of the view volume.
constexpr double kViewDepth = 100.0;

// NaN and both infinities fail the test; one bad value is enough.
bool AllFinite(std::initializer_list<double> values)
{
    for (double value : values) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

std::array<double, 3> Components(const VVector3D& v)
{
    return {v.x(), v.y(), v.z()};
}

}  // namespace

// While the base constructor runs, a virtual call cannot reach this class's AddTitledLayer, so the
// base is told to make no layer and the first one is made in the body.
VGLGraphWidget3D::VGLGraphWidget3D(QWidget* parent, const QString& xTitle, const QString& yTitle,
                                   const QString& zTitle, int layerType, const char* name)
    : VGLGraphWidget(parent, xTitle, yTitle, zTitle, kNoFirstLayer, name)
{
    // Every layer of this graph is a 3-D layer, drawn flat while its type is 2-D.
    AddTitledLayer(xTitle, yTitle, zTitle, layerType, false);
    if (layerType > kLast2DLayerType) {
        Hide2DToolBarItems();
    }
    // Key presses reach only a focused widget; this policy gives it focus by tab, click or wheel,
    // so the view keys work.
    setFocusPolicy(Qt::WheelFocus);
}

// Null tells callers to behave as the 2-D graph. The cast also gives null for a plain VGraphLayer,
// such as AddLayer makes, even if its type is above 5.
VGraphLayer3D* VGLGraphWidget3D::Active3DLayer() const
{
    VGraphLayer* layer = GetActiveLayer();
    return layer != nullptr && layer->GetLayerType() > kLast2DLayerType ? qobject_cast<VGraphLayer3D*>(layer)
                                                                        : nullptr;
}

void VGLGraphWidget3D::AddTitledLayer(const QString& xTitle, const QString& yTitle, const QString& zTitle,
                                      int layerType, bool template3D)
{
    const bool threeD = layerType > kLast2DLayerType || template3D;
    // A template's 3-D layer is built without the titles and the type passed in; those arguments
    // matter only in the other case.
    VGraphLayer3D* layer = template3D ? new VGraphLayer3D(this, nullptr)
                                      : new VGraphLayer3D(this, GetPreferences(), xTitle, yTitle, zTitle, layerType);
    AppendLayer(layer);
    SetActiveLayer(layer);
    CreateTitleBox();
    if (threeD) {
        // The reset comes first, so a template view that is missing or refused leaves the default
        // view, not that of the previous layer.
        InitMovement();
        if (template3D) {
            ApplyTemplateView();
        }
        // InitMovement keeps the key mode, so it is cleared separately; a mode set for the old
        // layer must not steer the new one.
        view_.keyMode = View3D::kNoKey;
    }
    ApplyTemplate();
}

void VGLGraphWidget3D::InitMovement()
{
    view_.Reset();
}

void VGLGraphWidget3D::ApplyTemplateView()
{
    VPTemplate* graphTemplate = GetTemplate();
    if (graphTemplate == nullptr) {
        return;
    }
    const GraphSettings& settings = graphTemplate->Graph();
    // Filled as a copy, so a refused template leaves view_ untouched; the copy also carries over
    // what the template does not hold, such as the key mode.
    View3D view = view_;
    view.eye = Components(settings.eye);
    view.up = Components(settings.up);
    view.azimuth = settings.angles.x();
    view.elevation = settings.angles.y();
    view.translation = Components(settings.translation);
    view.rotation = Components(settings.rotation);
    view.scale = Components(settings.scale);
    view.zoom = settings.zoom;
    // Values from a file: all of them numbers, or none taken.
    if (!AllFinite({view.eye[0], view.eye[1], view.eye[2], view.up[0], view.up[1], view.up[2], view.azimuth,
                    view.elevation, view.translation[0], view.translation[1], view.translation[2], view.rotation[0],
                    view.rotation[1], view.rotation[2], view.scale[0], view.scale[1], view.scale[2], view.zoom})) {
        return;
    }
    view_ = view;
}

// Works in one direction only: a stored type of 4 turns a surface flat, while a stored 8, or no
// settings for this layer number, changes nothing.
void VGLGraphWidget3D::ApplyTemplateLayerKind()
{
    VPTemplate* graphTemplate = GetTemplate();
    if (graphTemplate == nullptr || GetActiveLayer() == nullptr) {
        return;
    }
    const LayerSettings* settings = graphTemplate->FindLayerSettings(GetActiveLayer()->GetLayerNumber());
    if (settings != nullptr && settings->layerType <= kLast2DLayerType) {
        SwitchTo2DContour(true);
    }
}

// After the flag come 6 x 3 + 1 = 19 doubles. Their order and number are the stored layout, so a
// reader has to match any change made here.
void VGLGraphWidget3D::WriteDimension(QDataStream& stream) const
{
    WriteFlag8(stream, true);
    // The third value pads the two angles to a triple, so that one loop can write all six vectors.
    const std::array<double, 3> angles{view_.azimuth, view_.elevation, 0.0};
    for (const std::array<double, 3>* vector :
         {&view_.eye, &view_.up, &angles, &view_.translation, &view_.rotation, &view_.scale}) {
        for (double value : *vector) {
            WriteDouble64(stream, value);
        }
    }
    WriteDouble64(stream, view_.zoom);
}

void VGLGraphWidget3D::Hide2DToolBarItems()
{
    GetToolBarGraph()->ShowZoomButtons(false);
    GetToolBarContour()->ShowLineOutButton(false);
}

// The contour bar is enabled here because SetActiveLayer does that only when a layer is made
// active, and a switch from type 8 to 4 keeps the same active layer.
void VGLGraphWidget3D::Show2DToolBarItems()
{
    GetToolBarGraph()->ShowZoomButtons(true);
    GetToolBarContour()->ShowLineOutButton(true);
    GetToolBarContour()->setEnabled(true);
}

void VGLGraphWidget3D::DrawScene(DrawMode mode)
{
    VGraphLayer3D* layer = Active3DLayer();
    if (layer == nullptr) {
        VGLGraphWidget::DrawScene(mode);
        return;
    }
    SetDrawMode(mode);
    GetTextService().BeginPass(mode, GetFeedbackPrinter());
    const QSize pixels = FramebufferSize();
    GLint viewport[4] = {0, 0, pixels.width(), pixels.height()};
    glViewport(0, 0, pixels.width(), pixels.height());
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (layer->IsShown()) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The pick matrix has to be multiplied in before glOrtho, so that it narrows the finished
        // view volume to a small square around the pick point.
        if (mode == kDrawSelect) {
            const double ratio = devicePixelRatioF();
            // The pick point is in widget units with y down, OpenGL wants pixels with y up. With
            // ratio 2 and 1200 pixels of height, y = 100 becomes 1200 - 200 = 1000.
            gluPickMatrix(GetPickPoint().x() * ratio, pixels.height() - GetPickPoint().y() * ratio, kPickRegionPixels,
                          kPickRegionPixels, viewport);
        }
        // A parallel projection: moving along the line of sight does not change sizes. The fixed
        // -1 to 1 range fills the viewport, so the picture stretches with the widget's shape.
        glOrtho(-1.0, 1.0, -1.0, 1.0, -kViewDepth, kViewDepth);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        view_.ApplyTransform();
        if (GetDrawPlots()) {
            DrawLayerPlots(layer);
        }
        // Axes are not picked in 3-D.
        if (mode != kDrawSelect) {
            DrawBoxAxes(layer);
        }
    }
    glDisable(GL_DEPTH_TEST);
    glFlush();
}

// Ticks and labels wait for a second pass because PlaceAxes must first have run for the whole
// layer. A missing axis is skipped in both passes.
void VGLGraphWidget3D::DrawBoxAxes(VGraphLayer3D* layer)
{
    const SelectedItem& selected = GetSelectedItem();
    for (int index = 0; index < 3; ++index) {
        if (VAxis* axis = layer->GetAxis(index)) {
            // The selected axis gets an extra pass first, and its plain line is then drawn over
            // it.
            if (selected.GetKind() == 2 && selected.GetA() == index) {
                axis->DrawAxisLine(true);
            }
            axis->DrawAxisLine(false);
        }
    }
    layer->PlaceAxes();
    LayOutTitlesWhenBoxMoved(*layer);
    for (int index = 0; index < 3; ++index) {
        if (VAxis* axis = layer->GetAxis(index)) {
            axis->DrawTicks();
            axis->DrawTickLabels(width(), height());
        }
    }
}

void VGLGraphWidget3D::DrawLayerPlots(VGraphLayer* layer)
{
    if (layer == nullptr || layer->GetLayerType() <= kLast2DLayerType) {
        VGLGraphWidget::DrawLayerPlots(layer);
        return;
    }
    const bool active = layer == GetActiveLayer();
    // Only the active layer's plots are named. They all share one name, so a hit tells the kind of
    // object, not which plot it was.
    const bool naming = GetDrawMode() == kDrawSelect && active;
    for (int id : layer->GetPlotIds()) {
        auto* plot = qobject_cast<VContourPlot3D*>(FindPlot(id));
        if (plot == nullptr || !plot->IsVisible()) {
            continue;
        }
        if (naming) {
            glPushName(kContourPlotName);
        }
        plot->Draw(this, GetDrawMode(), GetCursorMode() == 3 && active, false);
        if (naming) {
            glPopName();
        }
    }
}

QImage VGLGraphWidget3D::GrabGraphImage()
{
    const QSize pixels = FramebufferSize();
    if (Active3DLayer() == nullptr || context() == nullptr || pixels.isEmpty()) {
        return VGLGraphWidget::GrabGraphImage();
    }
    makeCurrent();
    // DrawScene relies on the depth test; without a depth attachment, far cells would paint over
    // near ones.
    QOpenGLFramebufferObject target(pixels, QOpenGLFramebufferObject::CombinedDepthStencil);
    RenderSceneInto(target);
    // Reads the pixels back, so it must run while the context is still current.
    const QImage image = target.toImage();
    doneCurrent();
    return image;
}

void VGLGraphWidget3D::LayOutTitlesWhenBoxMoved(const VGraphLayer3D& layer)
{
    std::array<QPointF, 8> projected;
    for (std::size_t i = 0; i < projected.size(); ++i) {
        const VVector3D& p = layer.GetCorners()[i].projected;
        projected[i] = QPointF(p.x(), p.y());
    }
    // Ends the cycle of paint, layout and paint: a repaint caused by moved boxes finds the same
    // corners and queues nothing.
    if (projected == laidOutCorners_) {
        return;
    }
    laidOutCorners_ = projected;
    // Not while painting: moving the boxes may ask for another paint.
    QPointer<VGraphLayer> target = GetActiveLayer();
    // The call runs later from the event loop, when the layer may be gone; the QPointer is then
    // null and the layout is skipped.
    QMetaObject::invokeMethod(
        this,
        [target]() {
            if (target != nullptr) {
                target->UpdateTextBoxes();
            }
        },
        Qt::QueuedConnection);
}

// update() only schedules a paint, so the boxes are laid out before it happens;
// LayOutTitlesWhenBoxMoved repeats the layout if that paint moves the corners.
void VGLGraphWidget3D::ViewChanged()
{
    update();
    if (GetActiveLayer() != nullptr) {
        GetActiveLayer()->UpdateTextBoxes();
    }
}
