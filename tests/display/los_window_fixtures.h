#pragma once

// The line-of-sight window under test: the data windows' main window double
// and in-memory bridge (hydro_data_fixtures.h), whose line-of-sight queries
// answer with distinct end points per line and backlighter point, and the
// targets of the tests: the 4-zone line as a planar, cylindrical or
// spherical target, a 2 x 2 quad mesh (x 0 .. 2, y -1 .. 3) as an XY or RZ
// target, and generated lines of many zones.

#include "display/image_3d_wgt.h"
#include "display/view_los_window_impl.h"
#include "tests/display/hydro_data_fixtures.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <array>
#include <string>

namespace didevod::test {

// Line of sight `los` of a 3 x 3 detector runs from its pixel, half a
// centimetre apart around `from` (from.z moved by 0.001 m for backlighter
// point m), to `to`; every query is logged with its arguments.
class LosBridge : public FakeHydroBridge {
public:
    Vector3 from{6.0, 0.0, 0.0};
    Vector3 to{-6.0, 0.0, 0.0};
    int losStatus = 0;

    int GetEngineGridData(int los, int m, Vector3& start, Vector3& end, Vector3& detector) override
    {
        calls.push_back("GetEngineGridData(" + std::to_string(los) + "," + std::to_string(m) + ")");
        if (losStatus != 0)
            return losStatus;
        start = {from[0], from[1] + 0.5 * ((los - 1) / 3 - 1), from[2] + 0.5 * ((los - 1) % 3 - 1) + 0.001 * m};
        end = to;
        detector = start;
        return 0;
    }
    int GetCrystalDetectorVectors(Vector3& centre, Vector3& reflection, Vector3& curvature, Vector3& source) override
    {
        calls.push_back("GetCrystalDetectorVectors()");
        centre = {0.0, 0.0, 0.0};
        reflection = {5.0, 0.0, 0.0};
        curvature = {-5.0, 0.0, 0.0};
        source = {0.0, 5.0, 0.0};
        return 0;
    }
};

class LosMainWindow : public FakeMainWindow {
public:
    EngineQueries& GetEngineQueries() override { return bridge; }
    LosBridge bridge;
};

// Two by two quads: nodes (0,-1) (1,-1) (2,-1) (0,1) (1,1) (2,1) (0,3) (1,3) (2,3).
inline MeshDescription QuadMesh()
{
    return {2, 9, {{1, 2, 5, 4}, {2, 3, 6, 5}, {4, 5, 8, 7}, {5, 6, 9, 8}}};
}

inline std::vector<double> QuadPositions()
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

    // Chooses the variable of that row text, then the time of that index (from 1).
    void Choose(const QString& itemText, int timeIndex)
    {
        const QList<QListWidgetItem*> items = window.m_variablesListBox->findItems(itemText, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << itemText.toStdString();
        window.m_variablesListBox->setCurrentItem(items.first());
        window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, timeIndex));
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
    LosMainWindow main;
    ViewLOSWindowImpl window{nullptr, main};
};

}  // namespace didevod::test
