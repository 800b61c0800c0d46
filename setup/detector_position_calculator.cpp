/*
 * Builds the outline of the detector image from the stored settings. CalculateDetectorEdges drives
 * the rest: it checks the size and pixel counts, sets the centre and view direction, derives two
 * perpendicular in-plane axes and steps along them to fill the four edges. The centre and
 * direction are shared state, so the helpers for the vertical and for plane points depend on
 * CalculatePositionAndDirection having run first.
 */
#include "setup/detector_position_calculator.h"

#include "setup/detector_geometry.h"
#include "setup/main_window_services.h"
#include "workspace/workspace_data.h"

#include <cmath>

namespace {

// The page's own bound on a pixel count.
constexpr int kMaxPixelCount = 10000;

// At least one pixel each way keeps the pitch divisions away from zero, and the upper bound limits
// an edge to 10001 points.
bool DescribesAnImage(const DetectorRunParams& params)
{
    const auto countFits = [](int count) { return count >= 1 && count <= kMaxPixelCount; };
    return countFits(params.pixelCountHoriz) && countFits(params.pixelCountVert) &&
           std::isfinite(params.detectorWidth) && std::isfinite(params.detectorHeight);
}

// NaN components compare as equal to nothing, so they count as "not different from 0".
bool HasNonZeroComponent(const VVector3D& v)
{
    const auto differs = [](double value) { return value < 0.0 || value > 0.0; };
    return differs(v.x()) || differs(v.y()) || differs(v.z());
}

}  // namespace

DetectorPositionCalculator::DetectorPositionCalculator(MainWindowServices& mainWindow) : mainWindow_(mainWindow)
{
    Clear();
}

void DetectorPositionCalculator::Clear()
{
    bottomEdge_.clear();
    topEdge_.clear();
    leftEdge_.clear();
    rightEdge_.clear();
}

void DetectorPositionCalculator::CalculatePositionAndDirection()
{
    const DetectorRunParams& params = mainWindow_.Workspace().current().detector;
    center_ = DetectorPoint(params.orientationGeometryID, params.detectorPos);
    const VVector3D projectionCenter = DetectorPoint(params.orientationGeometryID, params.centerOfProjPos);
    // When the two points coincide the difference is zero and there is no direction;
    // CalculateDetectorEdges notices this only through the vertical.
    direction_ = (projectionCenter - center_).Unit();
}

VVector3D DetectorPositionCalculator::GetImagePlaneVertical() const
{
    const int alignment = mainWindow_.Workspace().current().detector.imagePlaneAlignmentID;
    // For a unit d the double cross product equals axis - d(d·axis): d = (1, 0, 0) and axis (0.6,
    // 0, 0.8) leave (0, 0, 0.8), normalised to (0, 0, 1).
    return direction_.Cross(VerticalAxis(alignment).Cross(direction_)).Unit();
}

VVector3D DetectorPositionCalculator::GetImagePlanePoint(const VVector3D& u, const VVector3D& w, double s,
                                                         double t) const
{
    return center_ + u * s + w * t;
}

bool DetectorPositionCalculator::CalculateDetectorEdges()
{
    Clear();
    const DetectorRunParams& params = mainWindow_.Workspace().current().detector;
    // Returning here keeps the previous centre and direction; the return after the vertical check
    // has already replaced them.
    if (!DescribesAnImage(params))
        return false;
    const int columns = params.pixelCountHoriz;
    const int rows = params.pixelCountVert;
    const double width = params.detectorWidth;
    const double height = params.detectorHeight;
    const double pitchX = width / columns;
    const double pitchY = height / rows;

    CalculatePositionAndDirection();
    const VVector3D vertical = GetImagePlaneVertical();
    if (!HasNonZeroComponent(vertical))
        return false;
    const VVector3D horizontal = direction_.Cross(vertical).Unit();

    const auto columnCount = static_cast<std::size_t>(columns) + 1;
    const auto rowCount = static_cast<std::size_t>(rows) + 1;
    topEdge_.reserve(columnCount);
    bottomEdge_.reserve(columnCount);
    leftEdge_.reserve(rowCount);
    rightEdge_.reserve(rowCount);
    for (int i = 0; i <= columns; ++i) {
        // Boundaries outnumber pixels by one: 4 columns over width 2 give pitch 0.5 and t = -1,
        // -0.5, 0, 0.5, 1.
        const double t = i * pitchX - width / 2;
        topEdge_.push_back(GetImagePlanePoint(vertical, horizontal, height / 2, t));
        bottomEdge_.push_back(GetImagePlanePoint(vertical, horizontal, -height / 2, t));
    }
    for (int j = 0; j <= rows; ++j) {
        const double s = j * pitchY - height / 2;
        leftEdge_.push_back(GetImagePlanePoint(vertical, horizontal, s, -width / 2));
        rightEdge_.push_back(GetImagePlanePoint(vertical, horizontal, s, width / 2));
    }
    return true;
}
