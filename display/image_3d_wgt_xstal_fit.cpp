// The crystal view's fit to its scene: the Rowland circle, the target, the
// crystal's reflection point, the source, the detector and the chosen lines
// of sight all show when the view opens or its scene changes.

#include "display/image_3d_wgt_spherical_xstal.h"

#include "display/target_view_geometry.h"
#include "setup/detector_position_calculator.h"

#include <cmath>
#include <numbers>

#include <GL/gl.h>

namespace {

// A point through the current model-view matrix.
VVector3D Transformed(double x, double y, double z)
{
    // OpenGL stores the matrix by columns, so m[12], m[13] and m[14] are the shift. The bottom row
    // is left out, which suits a matrix made of turns, shifts and scales.
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    return VVector3D(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                     m[2] * x + m[6] * y + m[10] * z + m[14]);
}

}  // namespace

// Starts from the identity and applies the view's turn but neither its zoom nor its pan, so a fit
// made from these points does not depend on the previous fit. The caller's matrix is restored at
// the end.
std::vector<VVector3D> Image3DWgtSphericalXstal::TurnedScenePoints()
{
    std::vector<VVector3D> points;
    const double g = GlobalFactor();
    const View3D& view = GetView();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotated(view.rotation[0], 1.0, 0.0, 0.0);
    glRotated(view.rotation[1], 0.0, 1.0, 0.0);
    glRotated(view.rotation[2], 0.0, 0.0, 1.0);
    // The circle is centred on the origin, so its extremes need no crystal frame.
    for (const auto& [x, y] : {std::pair{-g, 0.0}, std::pair{g, 0.0}, std::pair{0.0, -g}, std::pair{0.0, g}})
        points.push_back(Transformed(x, y, 0.0));
    // PlaceTarget brings in the crystal frame itself; without this inner push and pop,
    // CentreOnTarget below would apply the frame a second time.
    glPushMatrix();
    PlaceTarget();
    for (double x : {-0.5, 0.5}) {
        for (double y : {-0.5, 0.5}) {
            for (double z : {-0.5, 0.5})
                points.push_back(Transformed(x * g * GetRelativeX(), y * g * GetRelativeY(), z * g * GetRelativeZ()));
        }
    }
    glPopMatrix();
    CentreOnTarget();
    // Points in centimetres need the factor f to match the shift in CentreOnTarget. The ends of
    // the lines of sight further down are used as they are fetched, without f.
    const double f = GetViewScale() * g;
    for (const Point& p : {GetSourcePoint(), GetReflectionPoint()})
        points.push_back(Transformed(f * p[0], f * p[1], f * p[2]));
    DetectorPositionCalculator* detector = PositionCalculator();
    if (detector != nullptr && detector->CalculateDetectorEdges()) {
        for (const std::vector<VVector3D>& edge : {detector->GetBottomEdge(), detector->GetTopEdge()}) {
            for (const VVector3D& p : edge)
                points.push_back(Transformed(f * p.x(), f * p.y(), f * p.z()));
        }
    }
    for (int number : LinesOfMode(GetLOSMode())) {
        VVector3D p, q, r;
        if (GetLineIndex(number) > 0 && FetchLineOfSight(GetLineIndex(number), 1, p, q, r)) {
            for (const VVector3D& end : {p, q, r})
                points.push_back(Transformed(end.x(), end.y(), end.z()));
        }
    }
    glPopMatrix();
    return points;
}

// Flattens the points to plain doubles and compares them exactly with those of the last fit. Their
// order therefore has to stay the same from call to call.
void Image3DWgtSphericalXstal::FitViewToScene()
{
    const std::vector<VVector3D> points = TurnedScenePoints();
    std::vector<double> scene;
    for (const VVector3D& p : points)
        scene.insert(scene.end(), {p.x(), p.y(), p.z()});
    if (scene == fittedScene_)
        return;  // the user's zoom and pan stay while the scene does
    fittedScene_ = scene;
    const double distance = kCameraDistance + GetView().eye[2];
    // Half the height seen at that distance: a distance of 10 and a field of 60 degrees would give
    // 10 tan 30 = 5.77.
    const double halfHeight = distance * std::tan(0.5 * kFieldOfView * std::numbers::pi / 180.0);
    const FittedView fitted = FitPointsInView(points, distance, halfHeight, kNearPlane);
    View3D view = GetView();
    view.zoom = fitted.zoom;
    view.translation = {fitted.panX, fitted.panY, 0.0};
    SetView(view);
}
