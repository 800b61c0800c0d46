/*
 * Draws the target in three dimensions with its image, the detector, and either the view volume or
 * the lines of sight, with a backlighter for projections 2 and 3. Lengths become scene units
 * through viewScale_ and the file-wide globalFactor, so the geometry kind and target size have to
 * be set before anything is built or drawn. For kinds 1 and 4 the target and its images are
 * compiled into display lists, which belong to the GL context and are rebuilt with a new one;
 * other kinds are drawn directly. paintGL draws the scene only while loaded_ is true, and
 * ResetView returns the widget to its empty state.
 */
#include "display/image_3d_wgt.h"

#include "display/coarse_sector_grid.h"
#include "display/image_contour_plot.h"
#include "display/target_view_geometry.h"
#include "plot/data_set_registry.h"
#include "plot/gl_text_service.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "setup/detector_geometry.h"
#include "setup/detector_position_calculator.h"
#include "setup/engine_queries.h"
#include "setup/los_detector_dlg_impl.h"
#include "setup/main_window_services.h"
#include "setup/view3d_settings.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QOpenGLContext>
#include <QPainter>

#include <cmath>
#include <utility>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// The global factor g of every view: 1 for the cylindrical and spherical
// kinds, 2 for the others.
double globalFactor = 2.0;

// The layer type of the geometry views' 3-D layer.
constexpr int kGeometryLayerType = 10;
// The far plane of the perspective.
constexpr double kFarPlane = 100.0;
// Subdivisions of the drawn spheres and cylinders.
constexpr int kSubdivisions = 32;
// Opacity of the translucent target, detector and backlighter.
constexpr float kTranslucent = 0.5f;
// The viewing volume of an orthographic detector reaches this far, in centimetres.
constexpr double kViewVolumeLength = 100.0;
// The backlighter sphere is drawn no smaller than 1 / (15 s) centimetres.
constexpr double kBacklighterMinimumDivisor = 15.0;
constexpr double kMetresToCentimetres = 100.0;

// The colour of the target's body and the detector plate.
void SetTranslucentLightGrey()
{
    glColor4f(0.75f, 0.75f, 0.75f, kTranslucent);
}

// The factor takes a position to scene units; callers whose points are already scaled pass 1.
void Vertex(const VVector3D& p, double factor)
{
    glVertex3d(p.x() * factor, p.y() * factor, p.z() * factor);
}

VVector3D Midpoint(const VVector3D& a, const VVector3D& b)
{
    return (a + b) * 0.5;
}

}  // namespace

Image3DWgt::Image3DWgt(QWidget* parent, MainWindowServices& mainWindow, const char* name)
    : VGLGraphWidget3D(parent, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), kGeometryLayerType,
                       name),
      mainWindow_(mainWindow)
{
    // Owned by the widget and shared by its spheres and cylinders; the destructor frees it.
    quadric_ = gluNewQuadric();
    gluQuadricDrawStyle(quadric_, GLU_FILL);
    if (VGraphLayer* layer = GetActiveLayer()) {
        for (VGraphTextBox* box : layer->GetTextBoxes()) {
            box->hide();
        }
    }
    ShowTitle(false);
    // Also makes the position calculator.
    ResetView();
}

Image3DWgt::~Image3DWgt()
{
    // glDeleteLists works on the current context, so that has to be made current first. Without a
    // context there are no lists to delete.
    if (context() != nullptr) {
        makeCurrent();
        DeleteList(targetList_);
        DeleteList(coarseList_);
        doneCurrent();
    }
    ReleasePlot(imagePlot_);
    ReleasePlot(coarsePlot_);
    gluDeleteQuadric(quadric_);
}

double Image3DWgt::GlobalFactor()
{
    return globalFactor;
}

double Image3DWgt::ViewVolumeAlpha()
{
    // A transparency of 30 percent gives an opacity of 0.7.
    return (100 - SharedView3DSettings().transparency) * 0.01;
}

WorkspaceRunParams& Image3DWgt::CurrentParams() const
{
    return mainWindow_.Workspace().current();
}

bool Image3DWgt::IsPositionInMetres() const
{
    return CurrentParams().hydrocodeVars.positionUnit == 1;
}

void Image3DWgt::SetTargetBox(const VVector3D& upper, const VVector3D& lower)
{
    upper_ = VVector3D(upper.x(), upper.y(), upper.z());
    lower_ = VVector3D(lower.x(), lower.y(), lower.z());
}

void Image3DWgt::SetGeometryKind(int kind)
{
    geometryKind_ = kind;
    // The factor is shared by all these widgets, so a new kind in one also changes the scale the
    // others draw with. Lists already compiled keep the old factor until they are rebuilt. With
    // sizeX_ = 1, factor 1 gives a round target of radius 1, and factor 2 a box reaching from -1
    // to 1.
    globalFactor = kind == 2 || kind == 3 ? 1.0 : 2.0;
}

void Image3DWgt::SetRelativeSize(double x, double y, double z)
{
    sizeX_ = x;
    sizeY_ = y;
    sizeZ_ = z;
}

bool Image3DWgt::CheckTargetSize()
{
    if (!IsZeroSizeTarget(geometryKind_, upper_, lower_)) {
        return true;
    }
    workspace_messages::ShowWarning(QStringLiteral("The plasma target has zero size."));
    return false;
}

bool Image3DWgt::ComputeTargetSize()
{
    // Reset before the check, so that a refused target leaves neutral proportions and not those of
    // the previous one.
    SetRelativeSize(1.0, 1.0, 1.0);
    if (!CheckTargetSize()) {
        return false;
    }
    const TargetSize size = RelativeTargetSize(geometryKind_, upper_, lower_, IsPositionInMetres());
    SetRelativeSize(size.x, size.y, size.z);
    viewScale_ = size.scale;
    return true;
}

double Image3DWgt::GetTargetWidth() const
{
    return globalFactor * sizeX_;
}

double Image3DWgt::GetTargetHeight() const
{
    // Kinds 1 and 4 show their x-y plane, so the height is y; for the others it is the length
    // along z.
    return globalFactor * (geometryKind_ == 1 || geometryKind_ == 4 ? sizeY_ : sizeZ_);
}

// Takes the pointer by reference so that the member itself becomes null and a second call does
// nothing. The data sets are cleared after the plot is removed, since only then can they count as
// unused.
void Image3DWgt::ReleasePlot(ImageContourPlot*& plot)
{
    if (plot == nullptr) {
        return;
    }
    RemovePlot(plot, true);
    plot = nullptr;
    DeleteUnusedDataSetsOfWidget(GetWidgetId());
}

void Image3DWgt::SetImagePlot(ImageContourPlot* plot)
{
    // Setting the same plot again must do nothing: ReleasePlot would remove it and the member
    // would then point to a removed plot. SetCoarseImagePlot keeps the same rule.
    if (plot == imagePlot_) {
        return;
    }
    ReleasePlot(imagePlot_);
    imagePlot_ = plot;
}

void Image3DWgt::SetCoarseImagePlot(ImageContourPlot* plot)
{
    if (plot == coarsePlot_) {
        return;
    }
    ReleasePlot(coarsePlot_);
    coarsePlot_ = plot;
}

void Image3DWgt::CreatePositionCalculator()
{
    calculator_ = std::make_unique<DetectorPositionCalculator>(mainWindow_);
}

void Image3DWgt::MapLOSButtonsToIndices()
{
    const DetectorRunParams& detector = CurrentParams().detector;
    const std::array<int, 9> indices = ReferenceLineIndices(detector.pixelCountHoriz, detector.pixelCountVert);
    lineIndices_.clear();
    for (int number = 1; number <= 9; ++number) {
        // The line numbers run from 1 and the array from 0. The values are the line indexes handed
        // to the engine, and they depend on the pixel counts, so the map has to be made again when
        // those change.
        lineIndices_[number] = indices[number - 1];
    }
}

std::vector<int> Image3DWgt::LinesOfMode(int mode)
{
    // Modes 1 to 9 are single lines and the named modes are groups of them. An unknown mode gives
    // an empty list, so no line is drawn.
    if (mode >= 1 && mode <= 9) {
        return {mode};
    }
    switch (mode) {
    case kCornersMode: return {3, 5, 7, 9};
    case kEdgeCentresMode: return {2, 4, 6, 8};
    case kAllLinesMode: return {1, 2, 3, 4, 5, 6, 7, 8, 9};
    default: return {};
    }
}

void Image3DWgt::ResetView()
{
    InitMovement();
    // Cleared before the plots and lists go, so that a repaint finds no scene to draw. It stays
    // false until a new target is loaded.
    loaded_ = false;
    projection_ = 0;
    ReleasePlot(imagePlot_);
    ReleasePlot(coarsePlot_);
    // The constructor calls this too, when there is no context yet and so no list to delete.
    if (context() != nullptr) {
        makeCurrent();
        DeleteList(targetList_);
        DeleteList(coarseList_);
        doneCurrent();
    }
    // Deleted here so that the next double click makes a new dialog.
    delete settingsDialog_;
    settingsDialog_ = nullptr;
    losMode_ = 1;
    CreatePositionCalculator();
    lineColors_.clear();
    const QColor red(Qt::red), green(Qt::green), blue(Qt::blue);
    lineColors_ = {{1, red},  {2, green}, {3, blue},  {4, green}, {5, blue},
                   {6, green}, {7, blue},  {8, green}, {9, blue}};
}

void Image3DWgt::ResetLayers()
{
    const QColor& background = SharedView3DSettings().background;
    if (context() != nullptr) {
        makeCurrent();
        glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
        doneCurrent();
    }
}

void Image3DWgt::hideEvent(QHideEvent* event)
{
    VGLGraphWidget3D::hideEvent(event);
    // Hiding discards the plots, lists and camera position, so a widget shown again has an empty
    // scene until it is loaded anew.
    ResetView();
}

void Image3DWgt::mouseDoubleClickEvent(QMouseEvent*)
{
    // Made on first use and kept for later double clicks until ResetView deletes it.
    if (settingsDialog_ == nullptr) {
        settingsDialog_ = new LOSDetectorDlgImpl(this, mainWindow_, QStringLiteral("LOS_detector_params_dlg"), true);
    }
    // The view volume is drawn for projection 0, while 1 to 3 draw lines of sight, so its settings
    // are offered only there.
    settingsDialog_->ShowViewVolumeGroup(projection_ == 0);
    settingsDialog_->SetDlgValues(this);
    mainWindow_.RunModalDialog(*settingsDialog_);
}

void Image3DWgt::ApplyViewSettings(const LOSDetectorDlgImpl& dialog)
{
    // The settings are shared between the views, but only this one is repainted here. The lists
    // need no rebuilding, as they hold neither the background nor the view volume's colour.
    ApplyDialogToSharedSettings(SharedView3DSettings(), dialog.BackgroundColor(), dialog.ViewVolumeColor(),
                                dialog.Transparency(), projection_);
    ResetLayers();
    update();
}

// ---- GL state and lists

void Image3DWgt::DeleteList(unsigned& list)
{
    // Zero stands for no list. The number is cleared afterwards, so a repeated call deletes
    // nothing.
    if (list != 0) {
        glDeleteLists(list, 1);
    }
    list = 0;
}

// Only clears the numbers, without glDeleteLists, because the lists go with their context. A
// number kept here could name nothing, or another list, in the next context.
void Image3DWgt::ForgetLists()
{
    targetList_ = 0;
    coarseList_ = 0;
}

void Image3DWgt::initializeGL()
{
    VGLGraphWidget3D::initializeGL();
    // A new context (the widget was re-parented or shown anew): the old lists went with the old one.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &Image3DWgt::ForgetLists, Qt::UniqueConnection);
    ForgetLists();
    const QColor& background = SharedView3DSettings().background;
    glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    // A target loaded before the context existed, or under an earlier one, gets its lists here.
    if (loaded_) {
        BuildDisplayLists();
    }
}

void Image3DWgt::resizeGL(int width, int height)
{
    glViewport(0, 0, width, height);
    SetPerspective();
}

void Image3DWgt::SetPerspective()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A height of 0 would divide by zero, so the aspect ratio is then 1; 800 by 600 gives 1.33.
    gluPerspective(kFieldOfView, height() > 0 ? double(width()) / height() : 1.0, kNearPlane, kFarPlane);
    // The modelview matrix is left selected, because the translations and rotations of the scene
    // have to act on it.
    glMatrixMode(GL_MODELVIEW);
}

void Image3DWgt::paintGL()
{
    // The projection again: a grab or another user of the context may have changed it.
    SetPerspective();
    const QColor& background = SharedView3DSettings().background;
    glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The labels' painter of the last frame may have turned it off.
    glEnable(GL_DEPTH_TEST);
    // The text pass opens before the scene and is painted after it, so that the labels lie over
    // the drawing.
    GetTextService().BeginPass(kDrawRender, nullptr);
    if (loaded_) {
        DrawScene(kDrawRender);
    }
    QPainter painter(this);
    GetTextService().Paint(painter);
}

void Image3DWgt::BuildDisplayLists()
{
    // The other kinds have no lists; DrawTarget draws them and their image directly.
    if (geometryKind_ != 1 && geometryKind_ != 4) {
        return;
    }
    // Without a context yet, initializeGL builds them.
    if (context() == nullptr) {
        return;
    }
    makeCurrent();
    const double g = globalFactor;
    const int sectors = DrawnSectorCount(CurrentParams().geometry.numRepeatingSectors);
    // Placement 3 puts the image in the middle plane, z = 0, and placement 0 on the upper end.
    const int faces = projection_ == 3 ? 3 : 0;
    DeleteList(targetList_);
    targetList_ = glGenLists(1);
    // The arrays have to be ready before the list is opened and stay valid until glEndList. OpenGL
    // copies the vertices from client arrays into a list while compiling it, so they can be
    // released afterwards.
    if (imagePlot_ != nullptr) {
        imagePlot_->SetupArrays(this);
    }
    glNewList(targetList_, GL_COMPILE);
    SetTranslucentLightGrey();
    if (sectors <= 1) {
        DrawTargetBox();
        DrawImageFaces(imagePlot_, 2);
    } else {
        // The cylinder's axis lies on the left edge of the image, so the image covers one sector.
        // With g = 2 and sizeX_ = 1 the axis is at x = -1, the radius is 2 and the image runs from
        // the axis to x = 1. The shift is undone before the image is drawn.
        glTranslated(-g * sizeX_ / 2, 0.0, 0.0);
        DrawTargetCylinder();
        glTranslated(g * sizeX_ / 2, 0.0, 0.0);
        DrawImageFaces(imagePlot_, faces);
    }
    glEndList();
    if (imagePlot_ != nullptr) {
        imagePlot_->ReleaseArrays();
    }
    DeleteList(coarseList_);
    // With one sector or no coarse plot there is nothing to repeat; coarseList_ stays 0 and
    // DrawTarget skips it.
    if (sectors < 2 || coarsePlot_ == nullptr) {
        return;
    }
    const double sectorAngle = 360.0 / sectors;
    coarsePlot_->SetupArrays(this);
    coarseList_ = glGenLists(1);
    glNewList(coarseList_, GL_COMPILE);
    // Starts at 1 because sector 0 is the full image in the target list. Four sectors give copies
    // at 90, 180 and 270 degrees.
    for (int k = 1; k < sectors; ++k) {
        glPushMatrix();
        // OpenGL applies the last transformation first: the axis moves to the origin, the sector
        // turns about it, and the axis moves back.
        glTranslated(-g * sizeX_ / 2, 0.0, 0.0);
        glRotated(k * sectorAngle, 0.0, 0.0, 1.0);
        glTranslated(g * sizeX_ / 2, 0.0, 0.0);
        DrawImageFaces(coarsePlot_, faces);
        glPopMatrix();
    }
    glEndList();
    coarsePlot_->ReleaseArrays();
}

// ---- The scene

void Image3DWgt::BeginScene(double tiltDegrees) const
{
    // The camera's zoom scales the scene (the wheel zooms by scaling); the
    // scene sits 10 units in front of the eye.
    const View3D& view = GetView();
    glMatrixMode(GL_MODELVIEW);
    // Saved here and restored by EndScene, so the two have to be called in pairs.
    glPushMatrix();
    glLoadIdentity();
    glTranslated(view.translation[0], view.translation[1], view.translation[2] - kCameraDistance);
    gluLookAt(view.eye[0], view.eye[1], view.eye[2], 0.0, 0.0, 0.0, view.up[0], view.up[1], view.up[2]);
    // The tilt is added to the user's own rotation about x. DrawScene passes -90, which turns the
    // z axis upwards on the screen.
    glRotated(view.rotation[0] + tiltDegrees, 1.0, 0.0, 0.0);
    glRotated(view.rotation[1], 0.0, 1.0, 0.0);
    glRotated(view.rotation[2], 0.0, 0.0, 1.0);
    glScaled(view.scale[0] * view.zoom, view.scale[1] * view.zoom, view.scale[2] * view.zoom);
}

void Image3DWgt::EndScene()
{
    glPopMatrix();
    glFlush();
}

void Image3DWgt::BeginTranslucent()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent surfaces are still hidden by opaque ones in front, but do not write depth and so
    // cannot hide one another.
    glDepthMask(GL_FALSE);
}

void Image3DWgt::EndTranslucent()
{
    // Has to be restored before the next frame: glClear obeys the depth mask and would otherwise
    // leave the old depths in place.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Image3DWgt::DrawScene(DrawMode mode)
{
    // The view is not picked.
    if (mode != kDrawRender) {
        return;
    }
    BeginScene(-90.0);
    // The opaque axes come first, while depth is still written, so that the translucent parts
    // blend over them.
    DrawAxesOfFile();
    BeginTranslucent();
    // The target is drawn around the origin and so has to come before DrawDetector, which shifts
    // the matrix with CentreOnTarget. That shift stays on for the view volume, backlighter and
    // lines, whose positions are in the target's own coordinates, until EndScene restores the
    // matrix.
    DrawTarget();
    DrawDetector();
    switch (projection_) {
    case 1: DrawLinesOfSight(); break;
    case 2:
    case 3:
        DrawBacklighter();
        DrawLinesOfSight();
        break;
    default: DrawViewVolume(); break;
    }
    EndTranslucent();
    EndScene();
}

void Image3DWgt::CentreOnTarget()
{
    // The sphere is already centred on the origin of its coordinates, so nothing has to be
    // shifted.
    if (geometryKind_ == 3) {
        return;
    }
    const double f = MeshUnitFactor() * viewScale_ * globalFactor;
    if (geometryKind_ == 1 || geometryKind_ == 4) {
        // The middle of the box moves to the origin: corners at 0 and 2 with f = 1 give a shift of
        // -1 along each axis.
        const VVector3D centre = Midpoint(upper_, lower_);
        glTranslated(-f * centre.x(), -f * centre.y(), -f * centre.z());
    } else {
        glTranslated(-f * lower_.x(), -f * lower_.x(), -f * (upper_.z() + lower_.z()) / 2);
    }
}

void Image3DWgt::DrawTarget()
{
    if (geometryKind_ == 1 || geometryKind_ == 4) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // Zero means the lists have not been built yet, and then no target appears. The image is
        // part of the list, so these kinds do not call DrawImageOnTarget.
        if (targetList_ != 0) {
            glCallList(targetList_);
        }
        if (coarsePlot_ != nullptr && coarseList_ != 0) {
            glCallList(coarseList_);
        }
        return;
    }
    SetTranslucentLightGrey();
    if (geometryKind_ == 3) {
        DrawTargetSphere();
    } else {
        DrawTargetCylinder();
    }
    DrawImageOnTarget();
}

void Image3DWgt::DrawTargetSphere()
{
    gluSphere(quadric_, globalFactor * sizeX_, kSubdivisions, kSubdivisions);
}

void Image3DWgt::DrawTargetCylinder()
{
    const double g = globalFactor;
    // gluCylinder starts at z = 0 and grows upwards, so it is lowered by half its length to be
    // centred. The second translation restores the matrix for whatever is drawn next. The cylinder
    // has no end faces.
    glTranslated(0.0, 0.0, -g * sizeZ_ / 2);
    gluCylinder(quadric_, g * sizeX_, g * sizeX_, g * sizeZ_, kSubdivisions, kSubdivisions);
    glTranslated(0.0, 0.0, g * sizeZ_ / 2);
}

void Image3DWgt::DrawTargetBox()
{
    // Half lengths, as the box is centred on the origin. Only the four sides are drawn; the ends
    // at -hz and +hz stay open, and DrawImageFaces puts the image there when there is a single
    // sector.
    const double hx = globalFactor * sizeX_ / 2;
    const double hy = globalFactor * sizeY_ / 2;
    const double hz = globalFactor * sizeZ_ / 2;
    glBegin(GL_QUADS);
    // y = -hy
    glVertex3d(-hx, -hy, -hz);
    glVertex3d(hx, -hy, -hz);
    glVertex3d(hx, -hy, hz);
    glVertex3d(-hx, -hy, hz);
    // x = +hx
    glVertex3d(hx, -hy, -hz);
    glVertex3d(hx, hy, -hz);
    glVertex3d(hx, hy, hz);
    glVertex3d(hx, -hy, hz);
    // y = +hy
    glVertex3d(hx, hy, -hz);
    glVertex3d(-hx, hy, -hz);
    glVertex3d(-hx, hy, hz);
    glVertex3d(hx, hy, hz);
    // x = -hx
    glVertex3d(-hx, hy, -hz);
    glVertex3d(-hx, -hy, -hz);
    glVertex3d(-hx, -hy, hz);
    glVertex3d(-hx, hy, hz);
    glEnd();
}

void Image3DWgt::DrawImageFaces(ImageContourPlot* plot, int placement)
{
    if (plot == nullptr) {
        return;
    }
    const double hz = globalFactor * sizeZ_ / 2;
    // Each drawing undoes its own shift, so that placement 2 can draw both ends from the same
    // starting matrix.
    const auto drawAt = [&](double z) {
        glTranslated(0.0, 0.0, z);
        plot->DrawElements(this);
        glTranslated(0.0, 0.0, -z);
    };
    switch (placement) {
    case 0: drawAt(hz); break;
    case 1: drawAt(-hz); break;
    case 2:
        drawAt(hz);
        drawAt(-hz);
        break;
    default: drawAt(0.0); break;
    }
}

void Image3DWgt::DrawImageOnTarget()
{
    if (imagePlot_ == nullptr) {
        return;
    }
    if (geometryKind_ == 3) {
        imagePlot_->DrawImage(this, kDrawRender, false, -2);
        return;
    }
    // Four copies of the image stand around the z axis, a quarter turn apart. For a width of 1 the
    // first is at (0.5, 0) and the second at (0, 0.5). The placement number has to match its
    // offset, as DrawImage is told which of them it draws.
    const double half = GetTargetWidth() / 2;
    const double offsets[4][2] = {{half, 0.0}, {0.0, half}, {-half, 0.0}, {0.0, -half}};
    for (int placement = 1; placement <= 4; ++placement) {
        const double* offset = offsets[placement - 1];
        glTranslated(offset[0], offset[1], 0.0);
        imagePlot_->DrawImage(this, kDrawRender, false, placement);
        glTranslated(-offset[0], -offset[1], 0.0);
    }
}

void Image3DWgt::GetComputedPortion(double& a0, double& a1, double& b0, double& b1) const
{
    const DetectorPortion portion = ComputedPortion(CurrentParams().detector.portionToComputeID);
    a0 = portion.a0;
    a1 = portion.a1;
    b0 = portion.b0;
    b1 = portion.b1;
}

void Image3DWgt::DrawDetector()
{
    // Computes the edges that the getters below return; DrawViewVolume uses the same ones later in
    // the frame.
    if (!calculator_->CalculateDetectorEdges()) {
        return;
    }
    CentreOnTarget();
    DrawDetectorOutline(calculator_->GetBottomEdge(), calculator_->GetTopEdge(), calculator_->GetLeftEdge(),
                        calculator_->GetRightEdge());
}

void Image3DWgt::DrawDetectorOutline(const std::vector<VVector3D>& a, const std::vector<VVector3D>& b,
                                     const std::vector<VVector3D>& c, const std::vector<VVector3D>& d)
{
    // Column ends pair up, and so do row ends; anything else draws nothing.
    if (a.size() < 2 || a.size() != b.size() || c.size() < 2 || c.size() != d.size()) {
        qWarning("The detector outline has %zu and %zu column ends and %zu and %zu row ends; it is not drawn.",
                 a.size(), b.size(), c.size(), d.size());
        return;
    }
    const double f = viewScale_ * globalFactor;
    // The computed portion as fractions of the detector, a along the columns and b along the rows;
    // 0 to 1 in both is the whole plate.
    double a0 = 0, a1 = 1, b0 = 0, b1 = 1;
    GetComputedPortion(a0, a1, b0, b1);
    SetTranslucentLightGrey();
    glBegin(GL_QUADS);
    // The corners are taken around the border, along one edge and back along the other; another
    // order would make the quad cross itself.
    Vertex(a.front(), f);
    Vertex(a.back(), f);
    Vertex(b.back(), f);
    Vertex(b.front(), f);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, kTranslucent);
    glBegin(GL_LINES);
    const double nA = double(a.size());
    // Draws only the columns of the computed portion: of 10 columns, the half from 0.5 to 1 gives
    // 5 to 9. With 5 columns the middle one, number 2, belongs to both halves.
    for (int i = int(std::floor(nA * a0)); i < nA * a1; ++i) {
        const VVector3D middle = Midpoint(a[i], b[i]);
        // When only half of the rows is computed, the line starts or ends at the middle of the
        // column. The row loop below does the same with a0 and a1.
        Vertex(b0 > 0 ? middle : a[i], f);
        Vertex(b1 < 1 ? middle : b[i], f);
    }
    const double nC = double(c.size());
    for (int j = int(std::floor(nC * b0)); j < nC * b1; ++j) {
        const VVector3D middle = Midpoint(c[j], d[j]);
        Vertex(a0 > 0 ? middle : c[j], f);
        Vertex(a1 < 1 ? middle : d[j], f);
    }
    glEnd();
}

void Image3DWgt::DrawViewVolume()
{
    const std::vector<VVector3D> a = calculator_->GetBottomEdge();
    const std::vector<VVector3D> b = calculator_->GetTopEdge();
    // Empty or unequal edges mean there are no corners to start the volume from.
    if (a.size() < 2 || b.size() != a.size()) {
        return;
    }
    const DetectorRunParams& detector = CurrentParams().detector;
    const VVector3D p1 = a.front(), p2 = a.back(), p3 = b.back(), p4 = b.front();
    const VVector3D reach = calculator_->GetViewDirection() * kViewVolumeLength;
    const VVector3D apex = DetectorPoint(detector.orientationGeometryID, detector.centerOfProjPos);
    // A parallel projection sweeps each side of the detector along the view direction into a
    // four-sided face. Otherwise each side is joined to the projection point as a triangle.
    const bool parallel = detector.projectionGeometry == 0;
    // The four sides of the detector, each as a pair of neighbouring corners.
    const std::pair<VVector3D, VVector3D> pairs[4] = {{p1, p4}, {p2, p1}, {p2, p3}, {p3, p4}};
    const double f = viewScale_ * globalFactor;
    const float alpha = float(ViewVolumeAlpha());
    const auto drawFaces = [&]() {
        for (const auto& [x, y] : pairs) {
            glBegin(GL_POLYGON);
            Vertex(x, f);
            Vertex(y, f);
            if (parallel) {
                Vertex(y + reach, f);
                Vertex(x + reach, f);
            } else {
                Vertex(apex, f);
            }
            glEnd();
        }
    };
    const QColor& colour = SharedView3DSettings().viewVolumeColor;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4f(colour.redF(), colour.greenF(), colour.blueF(), alpha);
    drawFaces();
    // The same faces are drawn a second time as outlines, so that their edges show against the
    // translucent fill.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor4f(0.25f, 0.25f, 0.25f, alpha);
    drawFaces();
    // The polygon mode is GL state that outlasts this call; left at lines, later surfaces would
    // become wire frames.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

double Image3DWgt::BacklighterSphereRadius() const
{
    const BacklighterRunParams& backlighter = CurrentParams().backlighter;
    const double radius = SpotTenthRadius(backlighter.spotRadius, backlighter.supergaussianExponent);
    // The scale cancels out of the smallest size: 1 / (15 s) centimetres times g * s is g / 15
    // scene units, about 0.13 for g = 2, however large the target is.
    return globalFactor * viewScale_ * DrawnSphereRadius(radius, viewScale_, kBacklighterMinimumDivisor);
}

void Image3DWgt::DrawBacklighter()
{
    const DetectorRunParams& detector = CurrentParams().detector;
    const VVector3D position = DetectorPoint(detector.orientationGeometryID, detector.centerOfProjPos);
    const double f = globalFactor * viewScale_;
    // Saved and restored around the sphere, because the lines of sight are drawn next and must not
    // be shifted with it.
    glPushMatrix();
    glColor4f(1.0f, 1.0f, 1.0f, kTranslucent);
    glTranslated(f * position.x(), f * position.y(), f * position.z());
    gluSphere(quadric_, BacklighterSphereRadius(), kSubdivisions, kSubdivisions);
    glPopMatrix();
}

int Image3DWgt::SegmentsPerLine() const
{
    if (projection_ == 1) {
        return 1;
    }
    const BacklighterRunParams& backlighter = CurrentParams().backlighter;
    // The first radial point counts once and each further one once per azimuth: 8 azimuthal and 3
    // radial points give 8 * 2 + 1 = 17. Without radial points the result can fall to 0 or below,
    // which DrawLinesOfSight treats as nothing to draw.
    return backlighter.numAzimuthalPoints * (backlighter.numRadialPoints - 1) + 1;
}

bool Image3DWgt::FetchLineOfSight(int index, int m, VVector3D& p, VVector3D& q, VVector3D& r) const
{
    EngineQueries::Vector3 start{}, end{}, detector{};
    // Both indexes count from 1. A result other than 0 leaves p, q and r as they were, so they may
    // be used only after true.
    if (mainWindow_.GetEngineQueries().GetEngineGridData(index, m, start, end, detector) != 0) {
        return false;
    }
    const double f = viewScale_ * globalFactor;
    p = VVector3D(start[0] * f, start[1] * f, start[2] * f);
    q = VVector3D(end[0] * f, end[1] * f, end[2] * f);
    r = VVector3D(detector[0] * f, detector[1] * f, detector[2] * f);
    return true;
}

void Image3DWgt::DrawLinesOfSight()
{
    const DetectorRunParams& detector = CurrentParams().detector;
    // Multiplied as long long, because 50000 by 50000 pixels already exceeds an int.
    const long long lineCount = static_cast<long long>(detector.pixelCountHoriz) * detector.pixelCountVert;
    const int segments = SegmentsPerLine();
    if (lineCount <= 0 || segments <= 0) {
        return;
    }
    const bool crystal = detector.projectionGeometry == 3;
    for (int number : LinesOfMode(losMode_)) {
        // A number missing from the map gives 0, which the range test skips, as it does an index
        // beyond the pixels.
        const int index = lineIndices_.value(number, 0);
        if (index < 1 || index > lineCount) {
            continue;
        }
        const QColor colour = lineColors_.value(number);
        glColor4f(colour.redF(), colour.greenF(), colour.blueF(), 1.0f);
        glBegin(GL_LINES);
        for (int m = 1; m <= segments; ++m) {
            VVector3D p, q, r;
            // A segment the engine cannot give is left out alone, and the rest of the line is
            // still drawn.
            if (!FetchLineOfSight(index, m, p, q, r)) {
                continue;
            }
            // The points were scaled by FetchLineOfSight, hence the factor 1.
            Vertex(p, 1.0);
            Vertex(q, 1.0);
            // Projection geometry 3 adds a second segment, from the same start p to the detector
            // point r.
            if (crystal) {
                Vertex(p, 1.0);
                Vertex(r, 1.0);
            }
        }
        glEnd();
    }
}
