/*
 * Draws a spherical-crystal imaging setup around its Rowland circle, which stays at the origin
 * with radius g in view units while target, source and lines of sight are shifted by minus the
 * circle's centre and turned by the Bragg angle about z. FetchCrystalGeometry copies the engine's
 * four points into members that the drawing methods read. ComputeTargetSize derives the view scale
 * from the crystal radius. Both must run before BuildDisplayLists, because the crystal patch is
 * compiled with the points, scale and angle of that moment. DrawScene then combines the base
 * class's parts with the circle, the patch and the source.
 */
#include "display/image_3d_wgt_spherical_xstal.h"

#include "display/target_view_geometry.h"
#include "setup/engine_queries.h"
#include "setup/main_window_services.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// The Rowland circle is a ring from 0.995 g to 1.005 g.
constexpr double kRowlandInner = 0.995;
constexpr double kRowlandOuter = 1.005;
constexpr int kRowlandSlices = 60;
constexpr int kRowlandLoops = 3;
// The crystal patch: 8 x 8 points, 15/7 degrees apart, from 97.5 degrees down.
constexpr int kPatchPoints = 8;
constexpr double kPatchStart = 97.5;
// Eight points make seven steps, so the patch spans 7 x 15/7 = 15 degrees, from 97.5 to 82.5,
// centred on 90.
constexpr double kPatchStep = 15.0 / 7.0;
// The source sphere is drawn no smaller than 1 / (50 s) centimetres.
constexpr double kSourceMinimumDivisor = 50.0;
constexpr int kSubdivisions = 32;
// The Rowland circle's diameter is the crystal radius: s = 2 / R.
constexpr double kRowlandDiameterScale = 2.0;

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

}  // namespace

Image3DWgtSphericalXstal::Image3DWgtSphericalXstal(QWidget* parent, MainWindowServices& mainWindow,
                                                   const char* name)
    : Image3DWgt(parent, mainWindow, name)
{
    InitMovement();
}

Image3DWgtSphericalXstal::~Image3DWgtSphericalXstal()
{
    // A list can be deleted only with its GL context current; without a context there is none to
    // delete.
    if (context() != nullptr) {
        makeCurrent();
        DeleteList(crystalList_);
        doneCurrent();
    }
}

void Image3DWgtSphericalXstal::ResetView()
{
    Image3DWgt::ResetView();
    if (context() != nullptr) {
        makeCurrent();
        DeleteList(crystalList_);
        doneCurrent();
    }
}

// The name is only cleared, since the list went with its context and the same number could name
// another list in the new one.
void Image3DWgtSphericalXstal::ForgetLists()
{
    Image3DWgt::ForgetLists();
    crystalList_ = 0;
}

void Image3DWgtSphericalXstal::InitMovement()
{
    View3D view;
    // The key mode survives the reset; the rest of the camera returns to the defaults with no
    // rotation.
    view.keyMode = GetView().keyMode;
    view.rotation = {0.0, 0.0, 0.0};
    SetView(view);
    // The next drawing fits the view to its scene again.
    fittedScene_.clear();
}

double Image3DWgtSphericalXstal::BraggAngle() const
{
    // In degrees, as glRotated expects.
    return CurrentParams().detector.braggAngle;
}

double Image3DWgtSphericalXstal::CrystalRadius() const
{
    return CurrentParams().detector.crystalRadius;
}

void Image3DWgtSphericalXstal::FetchCrystalGeometry()
{
    // Filled as locals first, so when the engine reports an error the members keep their previous
    // points.
    EngineQueries::Vector3 o{}, pc{}, pk{}, pb{};
    if (MainWindow().GetEngineQueries().GetCrystalDetectorVectors(o, pc, pk, pb) != 0) {
        return;
    }
    rowlandCentre_ = o;
    reflectionPoint_ = pc;
    curvatureCentre_ = pk;
    sourcePoint_ = pb;
}

bool Image3DWgtSphericalXstal::ComputeTargetSize()
{
    // Set before the checks, so an early return leaves unit sizes instead of those of an earlier
    // target.
    SetRelativeSize(1.0, 1.0, 1.0);
    if (!CheckTargetSize()) {
        return false;
    }
    const double radius = CrystalRadius();
    // Written as a negation so that NaN is refused along with zero and negative radii.
    if (!(radius > 0.0)) {
        workspace_messages::ShowWarning(
            QStringLiteral("The crystal radius is %1 cm; the crystal view needs a radius above 0.").arg(radius));
        return false;
    }
    // For R = 20 cm, s = 0.1 and the circle's radius of 10 cm becomes 10 s g = g view units.
    const double s = kRowlandDiameterScale / radius;
    const double b = MeshUnitFactor();
    const VVector3D upper = GetUpperCorner();
    const VVector3D lower = GetLowerCorner();
    SetViewScale(s);
    // Unlike the base class's sizes, these are not normalised to a largest of 1: they share the
    // crystal's scale. With s = 0.1, a box 0.2 cm wide gets 0.02.
    SetRelativeSize(b * (upper.x() - lower.x()) * s, b * (upper.y() - lower.y()) * s,
                    b * (upper.z() - lower.z()) * s);
    return true;
}

double Image3DWgtSphericalXstal::BacklighterSphereRadius() const
{
    const BacklighterRunParams& backlighter = CurrentParams().backlighter;
    const double radius = SpotTenthRadius(backlighter.spotRadius, backlighter.supergaussianExponent);
    // The spot radius is in centimetres, hence the factor s g. The minimum of 1 / (50 s) cm comes
    // out as g / 50 view units at any scale.
    return GlobalFactor() * GetViewScale() * DrawnSphereRadius(radius, GetViewScale(), kSourceMinimumDivisor);
}

void Image3DWgtSphericalXstal::BuildDisplayLists()
{
    Image3DWgt::BuildDisplayLists();
    if (context() == nullptr) {
        return;
    }
    makeCurrent();
    DeleteList(crystalList_);
    crystalList_ = glGenLists(1);
    glNewList(crystalList_, GL_COMPILE);
    // Client state is not stored in a display list; it takes effect at once and must be on while
    // DrawCrystal's glDrawElements is compiled.
    glEnableClientState(GL_VERTEX_ARRAY);
    DrawCrystal();
    glDisableClientState(GL_VERTEX_ARRAY);
    glEndList();
}

void Image3DWgtSphericalXstal::DrawScene(DrawMode mode)
{
    if (mode != kDrawRender) {
        return;
    }
    // The fit comes before BeginScene, which sets the camera's transform.
    FitViewToScene();
    BeginScene(0.0);
    DrawAxesOfFile();
    DrawRowlandCircle();
    DrawCrystalList();
    DrawLinesOfSight();
    // Translucent parts follow the opaque ones because they test depth without writing it.
    BeginTranslucent();
    DrawTarget();
    DrawSource();
    DrawDetector();
    EndTranslucent();
    EndScene();
}

void Image3DWgtSphericalXstal::DrawRowlandCircle()
{
    const double g = GlobalFactor();
    glColor4f(0.75f, 0.75f, 0.75f, 1.0f);
    gluDisk(Quadric(), kRowlandInner * g, kRowlandOuter * g, kRowlandSlices, kRowlandLoops);
}

void Image3DWgtSphericalXstal::CentreOnTarget()
{
    const double f = GetViewScale() * GlobalFactor();
    // GL applies the last transform to the vertices first: points move so that the Rowland centre
    // is at the origin, then turn about it. The base class's DrawAxesOfFile gets this frame
    // through the virtual call.
    glRotated(BraggAngle(), 0.0, 0.0, 1.0);
    glTranslated(-f * rowlandCentre_[0], -f * rowlandCentre_[1], -f * rowlandCentre_[2]);
}

void Image3DWgtSphericalXstal::PlaceTarget()
{
    CentreOnTarget();
    if (GetGeometryKind() == 4) {
        // Half of the corner sum is the box's centre, so the division by 2 is folded into f
        // together with the change to centimetres.
        const double f = GetViewScale() * GlobalFactor() * MeshUnitFactor() / 2;
        const VVector3D upper = GetUpperCorner();
        const VVector3D lower = GetLowerCorner();
        glTranslated(f * (upper.x() + lower.x()), f * (upper.y() + lower.y()), f * (upper.z() + lower.z()));
    } else {
        // Relative Z already contains the unit factor and s, so only g is applied. The shift puts
        // the lower end of the centred body at z = 0 of the file's frame.
        glTranslated(0.0, 0.0, GlobalFactor() * GetRelativeZ() / 2);
    }
}

void Image3DWgtSphericalXstal::DrawTarget()
{
    glPushMatrix();
    PlaceTarget();
    Image3DWgt::DrawTarget();
    glPopMatrix();
}

void Image3DWgtSphericalXstal::DrawDetector()
{
    glPushMatrix();
    Image3DWgt::DrawDetector();
    glPopMatrix();
}

void Image3DWgtSphericalXstal::DrawLinesOfSight()
{
    glPushMatrix();
    CentreOnTarget();
    Image3DWgt::DrawLinesOfSight();
    glPopMatrix();
}

void Image3DWgtSphericalXstal::DrawCrystalList()
{
    if (crystalList_ == 0) {
        return;
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glCallList(crystalList_);
}

void Image3DWgtSphericalXstal::DrawCrystal()
{
    const double radius = CrystalRadius();
    // The list stays empty in this case, and the division by the radius below is avoided.
    if (!(radius > 0.0)) {
        return;
    }
    const double f = GetViewScale() * GlobalFactor();
    glRotated(BraggAngle(), 0.0, 0.0, 1.0);
    glTranslated(f * (curvatureCentre_[0] - rowlandCentre_[0]), f * (curvatureCentre_[1] - rowlandCentre_[1]),
                 f * (curvatureCentre_[2] - rowlandCentre_[2]));
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. The angle is
    // measured from +y and turns the patch towards -x: equal y coordinates give acos(0) = 90
    // degrees.
    const double cosine = std::clamp((reflectionPoint_[1] - curvatureCentre_[1]) / radius, -1.0, 1.0);
    glRotated(Degrees(std::acos(cosine)), 0.0, 0.0, 1.0);
    // With s = 2 / R this is 2 g, twice the radius of the drawn Rowland circle.
    const double sphere = radius * f;
    std::vector<double> points;
    points.reserve(3 * kPatchPoints * kPatchPoints);
    for (int i = 0; i < kPatchPoints; ++i) {
        const double polar = Radians(kPatchStart - i * kPatchStep);
        for (int j = 0; j < kPatchPoints; ++j) {
            const double azimuth = Radians(kPatchStart - j * kPatchStep);
            // Polar angle from z and azimuth from x, both centred on 90 degrees, put the middle of
            // the patch on the +y axis before the rotation above.
            points.push_back(sphere * std::sin(polar) * std::cos(azimuth));
            points.push_back(sphere * std::sin(polar) * std::sin(azimuth));
            points.push_back(sphere * std::cos(polar));
        }
    }
    std::vector<unsigned> triangles;
    triangles.reserve(6 * (kPatchPoints - 1) * (kPatchPoints - 1));
    for (int i = 0; i + 1 < kPatchPoints; ++i) {
        for (int j = 0; j + 1 < kPatchPoints; ++j) {
            const unsigned k = unsigned(kPatchPoints * i + j);
            // Two triangles per cell of the row-by-row grid. For i = 1, j = 2, k is 10 and the
            // triangles are 10, 11, 18 and 11, 19, 18.
            triangles.insert(triangles.end(), {k, k + 1, k + kPatchPoints, k + 1, k + kPatchPoints + 1,
                                               k + kPatchPoints});
        }
    }
    glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
    glVertexPointer(3, GL_DOUBLE, 0, points.data());
    // Compiling this call copies the vertices into the list, so the local vectors may go out of
    // scope afterwards.
    glDrawElements(GL_TRIANGLES, GLsizei(triangles.size()), GL_UNSIGNED_INT, triangles.data());
}

void Image3DWgtSphericalXstal::DrawSource()
{
    const double f = GetViewScale() * GlobalFactor();
    glPushMatrix();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glRotated(BraggAngle(), 0.0, 0.0, 1.0);
    // The same frame as CentreOnTarget, with the shift to the source point folded into one
    // translation.
    glTranslated(f * (sourcePoint_[0] - rowlandCentre_[0]), f * (sourcePoint_[1] - rowlandCentre_[1]),
                 f * (sourcePoint_[2] - rowlandCentre_[2]));
    gluSphere(Quadric(), BacklighterSphereRadius(), kSubdivisions, kSubdivisions);
    glPopMatrix();
}
