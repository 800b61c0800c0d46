#pragma once

// The geometry views under test: a main window double whose engine answers
// the line-of-sight and crystal geometry from formulas and counts what it
// is asked, and the targets of the five geometry kinds as small meshes,
// prepared in a view in the order the detector-target window uses.

#include "display/image_3d_wgt.h"
#include "display/image_3d_wgt_spherical_xstal.h"
#include "display/image_contour_plot.h"
#include "tests/display/hydro_data_fixtures.h"

#include <array>
#include <functional>
#include <vector>

namespace didevod::test {

// Lines of sight that differ for every (index, m), parallel to x from the
// detector side at x = 1.2 to the backlighter side at x = -1.2 (cm), placed
// on a 10-column grid of 0.1 cm by their index so that lines do not overlap.
class FakeLosBridge : public FakeHydroBridge {
public:
    std::function<void(int, int, Vector3&, Vector3&, Vector3&)> endPoints = [](int los, int m, Vector3& p,
                                                                                Vector3& q, Vector3& r) {
        const double y = 0.1 * ((los - 1) % 10) - 0.45;
        const double z = 0.1 * ((los - 1) / 10) - 0.45 + 0.01 * m;
        p = {1.2, y, z};
        q = {-1.2, y, z};
        r = {1.2, y, z + 0.3};
    };
    std::array<Vector3, 4> crystal{Vector3{1, 2, 0}, Vector3{1, 7, 0}, Vector3{1, -3, 0}, Vector3{-2, 2, 0}};
    int losStatus = 0;
    int gridCalls = 0;
    std::vector<std::pair<int, int>> gridQueries;

    int GetEngineGridData(int los, int m, Vector3& p, Vector3& q, Vector3& r) override
    {
        ++gridCalls;
        gridQueries.emplace_back(los, m);
        if (losStatus == 0)
            endPoints(los, m, p, q, r);
        return losStatus;
    }
    int GetCrystalDetectorVectors(Vector3& o, Vector3& pc, Vector3& pk, Vector3& pb) override
    {
        if (losStatus != 0)
            return losStatus;
        o = crystal[0];
        pc = crystal[1];
        pk = crystal[2];
        pb = crystal[3];
        return 0;
    }
};

class GeometryViewMainWindow : public FakeMainWindow {
public:
    EngineQueries& GetEngineQueries() override { return bridge; }
    FakeLosBridge bridge;
};

// A target as the window hands it to a view: the box, and the painted image
// as a mesh (x, y, z per node) or, for the spherical kind, a profile.
struct TargetFixture {
    const char* name = "";
    int kind = 1;
    int sectors = 1;
    VVector3D upper;
    VVector3D lower;
    std::vector<double> vertices;
    std::vector<int> corners;
    std::vector<int> connectivity;
    std::vector<double> values;  // one per element, or per shell
    // A mesh of the coarse images of the other sectors (sectors > 1).
    std::vector<double> coarseVertices;
    std::vector<int> coarseConnectivity;
};

// A one-dimensional mesh of four elements on x 0 .. 1 made into quads
// between y = -h and y = h, as the window does: nodes (x, -h, 0) then
// (x, h, 0), element (p, q) becoming p - 1, q - 1, E + q, E + p.
inline TargetFixture SlabTarget(const char* name, int kind, double h)
{
    TargetFixture target;
    target.name = name;
    target.kind = kind;
    target.upper = VVector3D(1, h, h);
    target.lower = VVector3D(0, -h, -h);
    const std::vector<double> x{0, 0.25, 0.5, 0.75, 1.0};
    for (double side : {-h, h})
        for (double xi : x)
            target.vertices.insert(target.vertices.end(), {xi, side, 0.0});
    const int elements = 4;
    for (int e = 0; e < elements; ++e) {
        target.corners.push_back(4);
        target.connectivity.insert(target.connectivity.end(), {e, e + 1, elements + 2 + e, elements + 1 + e});
        target.values.push_back(e + 1.0);
    }
    return target;
}

inline TargetFixture PlanarTarget()
{
    return SlabTarget("planar", 1, 0.1);
}

inline TargetFixture CylindricalTarget()
{
    return SlabTarget("cylindrical", 2, 0.5);
}

// Four shells of outer radii 0.25 .. 1.
inline TargetFixture SphericalTarget()
{
    TargetFixture target;
    target.name = "spherical";
    target.kind = 3;
    target.upper = VVector3D(1, 1, 1);
    target.lower = VVector3D(0, 0, 0);
    target.vertices = {0.25, 0.5, 0.75, 1.0};
    target.values = {1, 2, 3, 4};
    return target;
}

// A 2 x 2 quad mesh on x 0 .. 2, y 0 .. 2 (or given bounds), nodes row by row.
inline void QuadMesh(TargetFixture& target, double x0, double x1, double y0, double y1)
{
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i)
            target.vertices.insert(target.vertices.end(), {x0 + (x1 - x0) * i / 2, y0 + (y1 - y0) * j / 2, 0.0});
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int n = 3 * j + i;
            target.corners.push_back(4);
            target.connectivity.insert(target.connectivity.end(), {n, n + 1, n + 4, n + 3});
            target.values.push_back(1.0 + i + 2 * j);
        }
}

// x 0 .. 2, y -1 .. 3, z 0 .. 1, repeated in `sectors` sectors; the coarse
// image of the other sectors is one cell over the box.
inline TargetFixture XYTarget(int sectors)
{
    TargetFixture target;
    target.name = "xy";
    target.kind = 4;
    target.sectors = sectors;
    target.upper = VVector3D(2, 3, 1);
    target.lower = VVector3D(0, -1, 0);
    QuadMesh(target, 0, 2, -1, 3);
    target.coarseVertices = {0, -1, 0, 2, -1, 0, 2, 3, 0, 0, 3, 0};
    target.coarseConnectivity = {0, 1, 2, 3};
    return target;
}

// r 0 .. 1, z -1 .. 1.
inline TargetFixture RZTarget()
{
    TargetFixture target;
    target.name = "rz";
    target.kind = 5;
    target.upper = VVector3D(1, 1, 1);
    target.lower = VVector3D(0, 0, -1);
    QuadMesh(target, 0, 1, -1, 1);
    return target;
}

// The image of the target in the view, in the grey map so that no cell
// takes a line-of-sight colour.
inline ImageContourPlot* MakeImagePlot(const TargetFixture& target, Image3DWgt& view)
{
    const QString map = QStringLiteral("Grayscale");
    const DoubleArray values(target.values);
    ImageContourPlot* plot =
        target.kind == 3
            ? new ImageContourPlot(QStringLiteral("image plot"), map, DoubleArray(target.vertices), values, &view, 1,
                                   0.0, 0)
            : new ImageContourPlot(QStringLiteral("image plot"), map, DoubleArray(target.vertices), target.corners,
                                   values, target.connectivity, &view, true);
    plot->SetMeshShown(false);
    return plot;
}

// The scene of the target, prepared as the window prepares it.
inline bool PrepareScene(Image3DWgt& view, WorkspaceRunParams& params, const TargetFixture& target, int projection,
                         int mode)
{
    params.geometry.numRepeatingSectors = target.sectors;
    params.detector.projectionGeometry = projection;
    view.SetGeometryKind(target.kind);
    view.SetProjection(projection);
    if (projection > 0)
        view.MapLOSButtonsToIndices();
    view.SetTargetBox(target.upper, target.lower);
    if (!view.ComputeTargetSize())
        return false;
    view.SetImagePlot(MakeImagePlot(target, view));
    if (target.sectors > 1) {
        const std::vector<double> coarseValues(target.coarseConnectivity.size() / 4, 2.5);
        auto* coarse = new ImageContourPlot(
            QStringLiteral("coarse image plot"), QStringLiteral("Grayscale"), DoubleArray(target.coarseVertices),
            std::vector<int>(coarseValues.size(), 4), DoubleArray(coarseValues), target.coarseConnectivity, &view,
            true);
        coarse->SetMeshShown(false);
        view.SetCoarseImagePlot(coarse);
    } else {
        view.SetCoarseImagePlot(nullptr);
    }
    view.BuildDisplayLists();
    view.SetLOSMode(mode);
    view.SetLoaded(true);
    view.update();
    return true;
}

}  // namespace didevod::test
