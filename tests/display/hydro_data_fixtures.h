#pragma once

// The simulation-file data windows under test: a main window double with a
// real workspace (tests/setup/page_harness.h) whose engine is an in-memory
// bridge that answers from small meshes and counts what it is asked, and
// the three files of the tests: a 4-zone line, a 2-quad plane and a 2-quad
// particle-in-cell grid with 2 species and 3 energy bins.

#include "display/exodus_plot_wgt_impl.h"
#include "display/tvns_plot_window.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "setup/engine_queries.h"
#include "setup/hydro_file_info_record.h"
#include "tests/plot/plot_test_support.h"
#include "tests/setup/page_harness.h"

#include <QListWidget>
#include <QPushButton>

#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace didevod::test {

// The engine bridge as the data windows use it. Every data read answers
// `readStatus` (0 reads); a read that succeeds fills the buffer from the
// functions below. Calls are logged as "Name(args)".
class FakeHydroBridge : public EngineQueries {
public:
    // Node positions at a time index (from 1): all x, then all y.
    std::function<std::vector<double>(int time)> positions;
    // The value of element `zone` (from 0) of an EXODUS-II variable (index
    // from 1) or of an LSP (species, quantity) or hot-electron bin at a time
    // index (from 1).
    std::function<double(int time, int variable, int zone)> exodusValue = [](int, int, int) { return 0.0; };
    std::function<double(int time, int species, int quantity, int zone)> lspValue = [](int, int, int, int) {
        return 0.0;
    };
    std::function<double(int time, int bin, int zone)> hotValue = [](int, int, int) { return 1.0; };
    std::vector<double> binBounds;
    int readStatus = 0;
    int gridStatus = 0;
    std::vector<std::string> calls;
    // Done within each call before it answers, as a read of a large mesh
    // takes its time; given the call as logged.
    std::function<void(const std::string& call)> whileAnswering;

    // Calls of a function by its name ("GetLspHydroData"), or calls with
    // exactly these arguments ("GetLspHydroData(3,2)").
    int Count(const std::string& nameOrCall) const
    {
        const bool exact = nameOrCall.back() == ')';
        int n = 0;
        for (const std::string& call : calls)
            n += (exact ? call == nameOrCall : call.rfind(nameOrCall + "(", 0) == 0) ? 1 : 0;
        return n;
    }

    int GetHydroFileInfo(HydroFileInfoRecord&) override { return Log("GetHydroFileInfo()", 1); }
    int GetNetCDFHydroData(int time, int variable, std::span<double> values) override
    {
        if (Log(Call("GetNetCDFHydroData", {time, variable}), readStatus) != 0)
            return readStatus;
        for (std::size_t z = 0; z < values.size(); ++z)
            values[z] = exodusValue(time, variable, static_cast<int>(z));
        return 0;
    }
    int GetHydroGridData(int time, std::span<double> buffer, int mode, int numNodes) override
    {
        if (Log(Call("GetHydroGridData", {time, mode, numNodes}), gridStatus) != 0)
            return gridStatus;
        const std::vector<double> p = positions(time);
        std::copy_n(p.begin(), std::min(p.size(), buffer.size()), buffer.begin());
        return 0;
    }
    int GetLspElecBinBounds(std::span<double> bounds) override
    {
        Log("GetLspElecBinBounds()", 0);
        std::copy_n(binBounds.begin(), std::min(binBounds.size(), bounds.size()), bounds.begin());
        return 0;
    }
    int GetLspPlotData(int time, int species, int quantity, std::span<double> values) override
    {
        if (Log(Call("GetLspPlotData", {time, species, quantity}), readStatus) != 0)
            return readStatus;
        for (std::size_t z = 0; z < values.size(); ++z)
            values[z] = lspValue(time, species, quantity, static_cast<int>(z));
        return 0;
    }
    int GetLspHydroData(int time, int bin, std::span<double> values) override
    {
        if (Log(Call("GetLspHydroData", {time, bin}), readStatus) != 0)
            return readStatus;
        for (std::size_t z = 0; z < values.size(); ++z)
            values[z] = hotValue(time, bin, static_cast<int>(z));
        return 0;
    }
    int GetLspHotDataPerZone(int time, int zone, std::span<double> values) override
    {
        if (Log(Call("GetLspHotDataPerZone", {time, zone}), readStatus) != 0)
            return readStatus;
        for (std::size_t b = 0; b < values.size(); ++b)
            values[b] = hotValue(time, static_cast<int>(b) + 1, zone);
        return 0;
    }
    int StoreRunInputInEngine(const EngineInputRecord&) override { return Log("StoreRunInputInEngine()", 0); }
    int PrepareEngineLOSGeometry(const EngineInputRecord&) override { return Log("PrepareEngineLOSGeometry()", 0); }
    int GetEngineGridData(int, int, Vector3&, Vector3&, Vector3&) override { return Log("GetEngineGridData()", 1); }
    int GetCrystalDetectorVectors(Vector3&, Vector3&, Vector3&, Vector3&) override
    {
        return Log("GetCrystalDetectorVectors()", 1);
    }

private:
    static std::string Call(const char* name, std::initializer_list<int> args)
    {
        std::string text = std::string(name) + "(";
        for (const int arg : args)
            text += (text.back() == '(' ? "" : ",") + std::to_string(arg);
        return text + ")";
    }
    int Log(std::string call, int status)
    {
        if (whileAnswering)
            whileAnswering(call);
        calls.push_back(std::move(call));
        return status;
    }
};

// The main window double with the fake bridge as its engine.
class DataWindowMainWindow : public FakeMainWindow {
public:
    EngineQueries& GetEngineQueries() override { return bridge; }
    FakeHydroBridge bridge;
};

// The description of a file as the test writes it; node numbers from 1.
struct MeshDescription {
    int dimensions = 1;
    int nodes = 0;
    std::vector<std::vector<int>> elements;
};

inline void DescribeMesh(HydrocodeFileData& file, const MeshDescription& mesh)
{
    file.numDimensions = mesh.dimensions;
    file.numNodes = mesh.nodes;
    file.numElements = static_cast<int>(mesh.elements.size());
    file.nodesPerElement.clear();
    file.elementNodes.clear();
    for (const std::vector<int>& element : mesh.elements) {
        file.nodesPerElement.push_back(static_cast<std::int32_t>(element.size()));
        file.elementNodes.insert(file.elementNodes.end(), element.begin(), element.end());
    }
    file.numConnectivityEntries = static_cast<int>(file.elementNodes.size());
    file.times = {1e-09, 1.5e-09, 2e-09};
    file.numTimes = 3;
}

// The 4-zone line: nodes at x = 0 .. 4 and the elements (3,4), (1,2),
// (4,5), (2,3), so the zones' centres are 2.5, 0.5, 3.5 and 1.5.
inline MeshDescription LineMesh()
{
    return {1, 5, {{3, 4}, {1, 2}, {4, 5}, {2, 3}}};
}

// Two quads side by side: nodes (0,0) (1,0) (2,0) (0,1) (1,1) (2,1).
inline MeshDescription PlaneMesh()
{
    return {2, 6, {{1, 2, 5, 4}, {2, 3, 6, 5}}};
}

inline std::vector<double> LinePositions()
{
    return {0, 1, 2, 3, 4};
}

inline std::vector<double> PlanePositions()
{
    return {0, 1, 2, 0, 1, 2, 0, 0, 0, 1, 1, 1};
}

// The workspace of an EXODUS-II file: TEMP in eV is the temperature, RHO in
// g/cm^3 the total density, FRAC1 the fraction of the material Carbon and
// FRAC2 a fraction no material uses; positions in cm from the coordinate x.
inline void SetExodusWorkspace(WorkspaceRunParams& params)
{
    params.simType.hydroModelId = SimTypeRunParams::kSimulationFile;
    params.simType.fileFormatId = SimTypeRunParams::kExodus;
    params.simType.hydroFileName = QStringLiteral("data/run1/shot7.exo");
    HydrocodeVarsRunParams& vars = params.hydrocodeVars;
    vars.gridType = HydrocodeVarsRunParams::kStaticGrid;
    vars.temperatureVariable = QStringLiteral("TEMP");
    vars.densityVariable = QStringLiteral("RHO");
    vars.materialFracVariables = {QStringLiteral("FRAC1"), QStringLiteral("FRAC2")};
    vars.numMaterialFracVariables = 2;
    vars.temperatureUnit = 1;
    vars.densityUnit = 0;
    vars.positionUnit = 0;
    vars.position1Variable = QStringLiteral("x");
    MaterialRecord* carbon = params.materials.materials.AddNewItem();
    carbon->name = QStringLiteral("Carbon");
    carbon->hydroVariable = QStringLiteral("FRAC1");
}

inline void DescribeExodusVariables(HydrocodeFileData& file)
{
    file.elementVarNames = {"PRES", "TEMP", "FRAC2", "RHO", "FRAC1", "VEL"};
    file.numElementVars = 6;
    file.coordNames = {"x", "y"};
}

// The time item of index (from 1) in the window's time list.
inline QTreeWidgetItem* TimeItem(QTreeWidget* list, int index)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->text(0) == QString::number(index))
            return list->topLevelItem(row);
    }
    return nullptr;
}

// Makes the variable of that row text, then the time of that index (from
// 1), the current items of a data window's lists, as a user's clicks do.
inline void ChooseVariableAndTime(QListWidget* variables, QTreeWidget* times, const QString& itemText, int timeIndex)
{
    const QList<QListWidgetItem*> items = variables->findItems(itemText, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << itemText.toStdString();
    variables->setCurrentItem(items.first());
    times->setCurrentItem(TimeItem(times, timeIndex));
}

// An EXODUS-II window on the 4-zone line of the workspace above, in which
// TEMP (file variable 2) holds 10, 20, 30, 40 in its elements at every time
// and every other variable 100 times its index plus the time index.
inline std::vector<double> Values(const DoubleArray& array)
{
    return array.Values();
}

class ExodusWindowFixture : public testing::Test {
protected:
    ExodusWindowFixture()
    {
        SetExodusWorkspace(main.Params());
        DescribeExodusVariables(main.hydroFileData);
        UseMesh(LineMesh(), LinePositions());
        // TEMP (file variable 2) holds 10, 20, 30, 40 in its elements at
        // every time; every other variable 100 times its index plus the time.
        main.bridge.exodusValue = [](int time, int variable, int zone) {
            return variable == 2 ? 10.0 * (zone + 1) : 100.0 * variable + time;
        };
    }

    void UseMesh(const MeshDescription& mesh, std::vector<double> positions)
    {
        DescribeMesh(main.hydroFileData, mesh);
        main.bridge.positions = [positions](int) { return positions; };
    }

    QPushButton* Button(const char* name) const { return window.findChild<QPushButton*>(name); }
    QListWidget* Variables() const { return window.m_variablesListBox; }
    QStringList VariableTexts() const
    {
        QStringList texts;
        for (int row = 0; row < Variables()->count(); ++row)
            texts << Variables()->item(row)->text();
        return texts;
    }

    void Select(const QString& itemText, int timeIndex)
    {
        ChooseVariableAndTime(Variables(), window.m_timesListView, itemText, timeIndex);
    }

    TVNSPlotWindow* PlotWindow(const QString& variable) const
    {
        for (TVNSPlotWindow* plotWindow : window.GetPlotWindows()) {
            if (plotWindow->GetVariableName() == variable)
                return plotWindow;
        }
        return nullptr;
    }

    VPlotData* ShownLinePlot(const QString& variable) const
    {
        return PlotWindow(variable)->GetGraphWidget()->GetActiveLayer()->GetCurrentCachedPlot();
    }

    // The seven time buttons in form order: enabled or not.
    std::vector<bool> TimeButtonStates() const
    {
        std::vector<bool> states;
        for (const char* name : {"m_firstTimeButton", "m_previousTimeButton", "m_playBackwardsButton", "m_stopButton",
                                 "m_playForwardsButton", "m_nextTimeButton", "m_lastTimeButton"})
            states.push_back(Button(name)->isEnabled());
        return states;
    }

    QApplication& application = PlotTestApplication();
    PageMessages messages;
    RecordingPlotMessages plotMessages;
    DataWindowMainWindow main;
    ExodusPlotWgtImpl window{nullptr, main};
};

}  // namespace didevod::test
