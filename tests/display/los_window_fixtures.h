#pragma once

// The line-of-sight window under test: the geometry views' main window
// double and in-memory bridge (geometry_view_fixtures.h), whose lines of
// sight run from the pixels of a 3 x 3 detector, and the targets of the
// tests: the 4-zone line as a planar, cylindrical or spherical target, a
// 2 x 2 quad mesh (x 0 .. 2, y -1 .. 3) as an XY or RZ target, and
// generated lines of many zones.

#include "display/image_3d_wgt.h"
#include "display/view_los_window_impl.h"
#include "tests/display/geometry_view_fixtures.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <array>

namespace didevod::test {

// Line of sight `los` of a 3 x 3 detector runs from its pixel, half a
// centimetre apart around (6, 0, 0) (z moved by 0.001 m for backlighter
// point m), to the centre of projection (-6, 0, 0).
inline void DetectorLines(int los, int m, EngineQueries::Vector3& p, EngineQueries::Vector3& q,
                          EngineQueries::Vector3& r)
{
    p = {6.0, 0.5 * ((los - 1) / 3 - 1), 0.5 * ((los - 1) % 3 - 1) + 0.001 * m};
    q = {-6.0, 0.0, 0.0};
    r = p;
}

// Two by two quads: nodes (0,-1) (1,-1) (2,-1) (0,1) (1,1) (2,1) (0,3) (1,3) (2,3).
inline MeshDescription QuadFileMesh()
{
    return {2, 9, {{1, 2, 5, 4}, {2, 3, 6, 5}, {4, 5, 8, 7}, {5, 6, 9, 8}}};
}

inline std::vector<double> QuadFilePositions()
{
    return {0, 1, 2, 0, 1, 2, 0, 1, 2, -1, -1, -1, 1, 1, 1, 3, 3, 3};
}

// A line of n zones in order, nodes at x = 0, 0.001, ...
inline MeshDescription LongLine(int zones)
{
    MeshDescription mesh{1, zones + 1, {}};
    mesh.elements.reserve(static_cast<std::size_t>(zones));
    for (int z = 1; z <= zones; ++z)
        mesh.elements.push_back({z, z + 1});
    return mesh;
}

inline std::vector<double> LongLinePositions(int zones)
{
    std::vector<double> positions;
    for (int node = 0; node <= zones; ++node)
        positions.push_back(0.001 * node);
    return positions;
}

class LosWindowFixture : public testing::Test {
protected:
    LosWindowFixture()
    {
        WorkspaceRunParams& params = main.Params();
        SetExodusWorkspace(params);
        DescribeExodusVariables(main.hydroFileData);
        main.hydroFileRead = true;
        main.bridge.endPoints = DetectorLines;
        params.detector.pixelCountHoriz = 3;
        params.detector.pixelCountVert = 3;
        params.detector.detectorPos = {6.0, 0.0, 0.0};
        params.detector.centerOfProjPos = {-6.0, 0.0, 0.0};
        params.detector.detectorWidth = 1.0;
        params.detector.detectorHeight = 1.0;
        UseTarget(1, LineMesh(), LinePositions());
        UseProjection(1);
        // TEMP (file variable 2) holds 10, 20, 30, 40 in its elements.
        main.bridge.exodusValue = [](int time, int variable, int zone) {
            return variable == 2 ? 10.0 * (zone + 1) : 100.0 * variable + time;
        };
    }

    void UseTarget(int kind, const MeshDescription& mesh, std::vector<double> positions, int sectors = 1)
    {
        main.Params().geometry.geometryType = kind;
        main.Params().geometry.numRepeatingSectors = sectors;
        main.Params().geometry.bound2Min = -0.5;
        main.Params().geometry.bound2Max = 0.5;
        DescribeMesh(main.hydroFileData, mesh);
        main.bridge.positions = [positions](int) { return positions; };
    }

    void UseProjection(int projection) { main.Params().detector.projectionGeometry = projection; }

    void Choose(const QString& itemText, int timeIndex)
    {
        ChooseVariableAndTime(window.m_variablesListBox, window.m_timesListView, itemText, timeIndex);
    }

    // The lines whose single-line buttons are released.
    std::vector<int> ReleasedButtons() const
    {
        std::vector<int> lines;
        for (int k = 1; k <= 9; ++k) {
            if (!window.m_cycleLOSButtons->button(k)->isChecked())
                lines.push_back(k);
        }
        return lines;
    }

    Image3DWgt* View() const { return window.GetCurrentView(); }

    QApplication& application = PlotTestApplication();
    PageMessages messages;
    RecordingPlotMessages plotMessages;
    GeometryViewMainWindow main;
    ViewLOSWindowImpl window{nullptr, main};
};

}  // namespace didevod::test
