// The simulation-file data window of EXODUS-II files: its form, its lists,
// the time buttons and play, the line and contour plots of a variable, and
// what it refuses.

#include "display/exodus_plot_wgt_impl.h"
#include "display/selection_draws.h"
#include "display/tvns_plot_window.h"
#include "plot/axis.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/lineout_window.h"
#include "plot/plot_data.h"
#include "plot/stop_looks.h"
#include "tests/app/captured_warnings.h"
#include "tests/display/buffered_reads.h"
#include "tests/display/hydro_data_fixtures.h"
#include "tests/display/stop_after_items.h"
#include "tests/plot/plot_test_support.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace didevod::test {
namespace {

using ExodusWindow = ExodusWindowFixture;

TEST_F(ExodusWindow, FormHasItsCaptionButtonsAndTooltips)
{
    EXPECT_EQ(window.windowTitle(), "Display Hydro/PIC File Data");
    EXPECT_EQ(window.objectName(), "exo window");
    QStringList tips;
    for (QPushButton* button : window.m_timeCycleButtonGrp->findChildren<QPushButton*>())
        tips << button->toolTip();
    EXPECT_EQ(tips, (QStringList{"Move to first time", "Move to previous time", "Step time backward",
                                 "Stop stepping", "Step time forward", "Move to next time", "Move to last time"}));
    EXPECT_EQ(Button("m_helpButton")->text(), "&Help");
    EXPECT_EQ(Button("m_okButton")->text(), "&Close");
    EXPECT_FALSE(window.m_energyBinListBox->isVisibleTo(&window));

    CapturedWarnings warnings;
    window.OnViewDetectorOrientationBtn();
    EXPECT_EQ(warnings.Texts(),
              std::vector<std::string>{"PlotParamsWindow::OnViewDetectorOrientationBtn(): Not implemented yet"});
    Button("m_helpButton")->click();
    EXPECT_EQ(main.calls.back(), "help display/display_exo.html");
    window.ShowWindow();
    Button("m_okButton")->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ExodusWindow, ListsNameTheWorkspaceVariablesThenTheRestInFileOrder)
{
    window.ShowWindow();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(VariableTexts(), (QStringList{"TEMP(electron temperature)", "RHO(total density)", "FRAC1(Carbon)",
                                            "FRAC2(material name)", "PRES", "VEL"}));
    QStringList times;
    for (int row = 0; row < window.m_timesListView->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = window.m_timesListView->topLevelItem(row);
        times << item->text(0) + " " + item->text(1);
    }
    EXPECT_EQ(times, (QStringList{"1 1e-09", "2 1.5e-09", "3 2e-09"}));

    const struct {
        const char* item;
        const char* unit;
    } units[] = {{"TEMP(electron temperature)", "eV"}, {"RHO(total density)", "g/cm^3"}, {"FRAC1(Carbon)", ""},
                 {"PRES", ""}};
    for (const auto& u : units) {
        Variables()->setCurrentItem(Variables()->findItems(u.item, Qt::MatchExactly).first());
        EXPECT_EQ(window.GetVariableUnits(), u.unit) << u.item;
    }
    EXPECT_EQ(main.bridge.Count("StoreRunInputInEngine"), 1);
}

TEST_F(ExodusWindow, ListsPlainNamesWithoutWorkspaceVariables)
{
    main.Params().hydrocodeVars.temperatureVariable.clear();
    main.Params().hydrocodeVars.densityVariable.clear();
    window.ShowWindow();
    EXPECT_EQ(VariableTexts(),
              (QStringList{"FRAC1(Carbon)", "FRAC2(material name)", "PRES", "TEMP", "RHO", "VEL"}));
}

TEST_F(ExodusWindow, TimeButtonsFollowTheSelectedTime)
{
    window.ShowWindow();
    EXPECT_EQ(window.m_timesListView->currentItem()->text(0), "1") << "the window opens at the first time";
    EXPECT_EQ(TimeButtonStates(), (std::vector<bool>{false, false, false, false, true, true, true}));
    Select("TEMP(electron temperature)", 1);
    EXPECT_EQ(TimeButtonStates(), (std::vector<bool>{false, false, false, false, true, true, true}));
    Button("m_lastTimeButton")->click();
    EXPECT_EQ(window.m_timesListView->currentItem()->text(0), "3");
    EXPECT_EQ(TimeButtonStates(), (std::vector<bool>{true, true, true, false, false, false, false}));
    Button("m_previousTimeButton")->click();
    EXPECT_EQ(window.m_timesListView->currentItem()->text(0), "2");
    EXPECT_EQ(TimeButtonStates(), (std::vector<bool>{true, true, true, false, true, true, true}));
    Button("m_firstTimeButton")->click();
    EXPECT_EQ(window.m_timesListView->currentItem()->text(0), "1");
    Button("m_nextTimeButton")->click();
    EXPECT_EQ(window.m_timesListView->currentItem()->text(0), "2");
}

TEST_F(ExodusWindow, LinePlotsOrderZonesByCentreWithDistanceOrZoneOnX)
{
    window.ShowWindow();
    ASSERT_TRUE(window.m_xVariableBtnGrp->isVisibleTo(&window));
    Select("RHO(total density)", 2);
    Select("TEMP(electron temperature)", 2);
    TVNSPlotWindow* temperature = PlotWindow("TEMP");
    ASSERT_NE(temperature, nullptr);
    EXPECT_TRUE(temperature->isVisible());
    EXPECT_EQ(temperature->windowTitle(), "electron temperature, t = 1.5e-09s");
    VPlotData* plot = ShownLinePlot("TEMP");
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetLegendText(), "electron temperature, t = 1.5e-09s_0");
    EXPECT_EQ(Values(plot->GetXValues()), (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
    EXPECT_EQ(Values(plot->GetYValues()), (std::vector<double>{20, 40, 10, 30}));
    VGraphLayer* layer = temperature->GetGraphWidget()->GetActiveLayer();
    EXPECT_EQ(layer->GetLayerType(), 2);
    EXPECT_EQ(layer->GetAxisTitles().mid(0, 2), (QStringList{"cm", "eV"}));

    window.m_xZoneButton->click();
    plot = ShownLinePlot("TEMP");
    EXPECT_EQ(Values(plot->GetXValues()), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(Values(plot->GetYValues()), (std::vector<double>{20, 40, 10, 30}));
    EXPECT_EQ(plot->GetLegendText(), "electron temperature, t = 1.5e-09s_1");
    for (TVNSPlotWindow* plotWindow : window.GetPlotWindows())
        EXPECT_EQ(plotWindow->GetGraphWidget()->GetActiveLayer()->GetAxisTitles().first(), "Zone");
    // The density window was replotted too, with its own values.
    EXPECT_EQ(Values(ShownLinePlot("RHO")->GetXValues()), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(Values(ShownLinePlot("RHO")->GetYValues()), std::vector<double>(4, 402));

    window.m_xDistanceButton->click();
    for (TVNSPlotWindow* plotWindow : window.GetPlotWindows())
        EXPECT_EQ(plotWindow->GetGraphWidget()->GetActiveLayer()->GetAxisTitles().first(), "cm");
    EXPECT_EQ(Values(ShownLinePlot("TEMP")->GetXValues()), (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
    EXPECT_TRUE(plotMessages.Texts().isEmpty());
}

// A line of `zones` zones listed last first.
MeshDescription ReversedLongLine(int zones)
{
    MeshDescription line{1, zones + 1, {}};
    for (int zone = zones; zone >= 1; --zone)
        line.elements.push_back({zone, zone + 1});
    return line;
}

// The positions of such a line's nodes, node k at x = k.
std::vector<double> UnitSpacedNodes(int zones)
{
    std::vector<double> positions(static_cast<std::size_t>(zones) + 1);
    for (std::size_t k = 0; k < positions.size(); ++k)
        positions[k] = static_cast<double>(k);
    return positions;
}

// The line plot of a variable on a large line is prepared off the window's
// thread: the zones' sort by centre and their x values (when the grid's
// positions are read for the time) and the variable's values in that order
// go a piece at a time and tell the read's stop of the zones done, and the
// curve's cut at the graph's resolution of the points it goes through. A
// stop anywhere in them ends the draw within a piece's zones (a few
// thousand points of the cut), and the window keeps the plot it showed.
TEST_F(ExodusWindow, AStopWhileALinePlotIsPreparedEndsItWithinAPiece)
{
    constexpr int kZones = 30000;
    const std::vector<double> positions = UnitSpacedNodes(kZones);
    UseMesh(ReversedLongLine(kZones), positions);
    CountedPreparer preparer;
    window.ShowWindow();
    Select("TEMP(electron temperature)", 1);
    ASSERT_NE(PlotWindow("TEMP"), nullptr);
    const QString drawnTitle = PlotWindow("TEMP")->windowTitle();
    StopAfterItems& whole = preparer.StopAt(std::numeric_limits<std::int64_t>::max());
    Select("TEMP(electron temperature)", 2);
    ASSERT_NE(PlotWindow("TEMP")->windowTitle(), drawnTitle);
    const std::int64_t drawn = whole.Done();
    const std::optional<HydroMesh> mesh = CheckedHydroMesh(main.hydroFileData, {});
    ASSERT_TRUE(mesh);
    StopAfterItems sorted(std::numeric_limits<std::int64_t>::max());
    ASSERT_TRUE(SortZonesByCentre(*mesh, positions, sorted.Stop()));
    // The buffers of the positions and of the values read, the x values and
    // the values in the zones' order count their nodes and zones; the cut at
    // the graph's resolution, its points by the few thousand.
    const std::int64_t buffers = (kZones + 1) + kZones;
    const std::int64_t prepared = buffers + sorted.Done() + 2LL * kZones;
    const std::int64_t cut = drawn - prepared;
    ASSERT_GE(cut, static_cast<std::int64_t>(kZones)) << "the cut tells the stop of the points it goes through";
    // In the sort, the values' buffer, the values in order, and the cut.
    const auto zonesBetweenLooks = static_cast<std::int64_t>(kMeshItemsBetweenLooks);
    const struct {
        std::int64_t requestAt;
        std::int64_t itemsBetweenLooks;
    } stops[] = {
        {prepared / 2, zonesBetweenLooks},
        {prepared - 3 * kZones / 2, zonesBetweenLooks},
        {prepared - kZones / 2, zonesBetweenLooks},
        {prepared + cut / 2, StopLooks::kValuesBetweenLooks},
    };
    for (const auto& s : stops) {
        SCOPED_TRACE(s.requestAt);
        preparer.StopAt(std::numeric_limits<std::int64_t>::max());
        Select("TEMP(electron temperature)", 1);
        ASSERT_EQ(PlotWindow("TEMP")->windowTitle(), drawnTitle);
        StopAfterItems& stop = preparer.StopAt(s.requestAt);
        Select("TEMP(electron temperature)", 2);
        ASSERT_TRUE(stop.RequestMade());
        EXPECT_LE(stop.ItemsAfterRequest(), s.itemsBetweenLooks);
        EXPECT_EQ(PlotWindow("TEMP")->windowTitle(), drawnTitle) << "the window keeps what it showed";
    }
}

// The line plot's reads of a time (the node positions for the zones'
// order, then the variable's values) make their buffers off the window's
// thread, a piece at a time: a stop in a buffer's first piece ends the
// draw before the engine is asked, and the window keeps the plot it showed.
TEST_F(ExodusWindow, AStopInAReadsBufferEndsTheDrawBeforeTheEngineIsAsked)
{
    constexpr int kZones = 30000;
    UseMesh(ReversedLongLine(kZones), UnitSpacedNodes(kZones));
    CountedPreparer preparer;
    window.ShowWindow();
    Select("TEMP(electron temperature)", 1);
    ASSERT_NE(PlotWindow("TEMP"), nullptr);
    const auto selectTime = [this](int time) { return [this, time] { Select("TEMP(electron temperature)", time); }; };
    ExpectAStopInEachReadsBufferEndsTheDrawBeforeTheEngineIsAsked(
        main.bridge, preparer, {{"GetHydroGridData", kZones + 1}, {"GetNetCDFHydroData", kZones}}, selectTime(2),
        selectTime(1));
    EXPECT_EQ(PlotWindow("TEMP")->GetTimeIndex(), 0) << "the window keeps the plot of the time it showed";
}

// Counts the times a window is raised.
class RaiseCounter : public QObject {
public:
    int raises = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        raises += event->type() == QEvent::ZOrderChange ? 1 : 0;
        return false;
    }
};

// The click on a time may raise this window over the plot: each selection
// brings the plot it drew above it again.
TEST_F(ExodusWindow, EachSelectionRaisesItsPlotWindow)
{
    window.ShowWindow();
    Select("TEMP(electron temperature)", 1);
    TVNSPlotWindow* temperature = PlotWindow("TEMP");
    ASSERT_NE(temperature, nullptr);
    EXPECT_EQ(temperature->parentWidget(), &window);
    RaiseCounter counter;
    temperature->installEventFilter(&counter);
    Select("TEMP(electron temperature)", 2);
    EXPECT_EQ(counter.raises, 1);
    Button("m_nextTimeButton")->click();
    EXPECT_EQ(counter.raises, 2);
    EXPECT_TRUE(temperature->isVisible());
}

TEST_F(ExodusWindow, PlotsMadeBeforeKeepTheirXValues)
{
    window.ShowWindow();
    Select("TEMP(electron temperature)", 1);
    const DoubleArray first = ShownLinePlot("TEMP")->GetXValues();
    main.bridge.positions = [](int time) { return std::vector<double>{0, 2, 4, 6, 8.0 * time}; };
    window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, 2));
    EXPECT_EQ(Values(first), (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
    EXPECT_EQ(Values(ShownLinePlot("TEMP")->GetXValues()), (std::vector<double>{1, 3, 5, 11}));
}

TEST_F(ExodusWindow, TheAxesFollowEachTimesValuesUnlessTheUserFixedTheRange)
{
    // TEMP reaches 100 eV times the time index: 100, 200, 300.
    main.bridge.exodusValue = [](int time, int, int zone) { return 25.0 * time * (zone + 1); };
    window.ShowWindow();
    Select("TEMP(electron temperature)", 1);
    const AxisData& y = PlotWindow("TEMP")->GetGraphWidget()->GetActiveLayer()->GetAxis(1)->GetAxisData();
    EXPECT_LT(y.GetMax(), 200);
    for (int time : {3, 2, 3}) {  // the last one a revisit, from the cache
        window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, time));
        EXPECT_GE(y.GetMax(), 100.0 * time) << time;
        EXPECT_LT(y.GetMax(), 100.0 * time + 100) << time;
        EXPECT_LE(y.GetMin(), 25.0 * time) << time;
    }

    // A maximum the user typed stays; the minimum still follows.
    VAxis* axis = PlotWindow("TEMP")->GetGraphWidget()->GetActiveLayer()->GetAxis(1);
    axis->GetAxisData().SetMaxFixed(true);
    axis->GetAxisData().SetFixedMax(250);
    window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, 1));
    EXPECT_DOUBLE_EQ(y.GetMax(), 250);
    EXPECT_LE(y.GetMin(), 25);
}

TEST_F(ExodusWindow, ContourPlotsComeFromTheCacheOnARevisit)
{
    UseMesh(PlaneMesh(), PlanePositions());
    window.ShowWindow();
    EXPECT_FALSE(window.m_xVariableBtnGrp->isVisibleTo(&window));
    Select("RHO(total density)", 1);
    Select("TEMP(electron temperature)", 1);
    EXPECT_EQ(main.bridge.Count("GetNetCDFHydroData"), 2);
    TVNSPlotWindow* temperature = PlotWindow("TEMP");
    VGraphLayer* layer = temperature->GetGraphWidget()->GetActiveLayer();
    EXPECT_EQ(layer->GetLayerType(), 5);
    EXPECT_EQ(layer->GetAxisTitles().mid(0, 2), (QStringList{"cm", "cm"}));
    // The colour scale stands beside the plot, 40 pixels below its top.
    EXPECT_TRUE(temperature->GetGraphWidget()->IsAreaKeptClear());
    EXPECT_EQ(layer->GetLegendOffset().y(), -40);
    ASSERT_EQ(layer->GetPlotIds().size(), 1);
    auto* plot = dynamic_cast<VContourPlot*>(layer->GetFirstPlot());
    ASSERT_NE(plot, nullptr);
    EXPECT_FALSE(plot->IsMeshShown());
    EXPECT_EQ(plot->GetLegendText(), "electron temperature, t = 1e-09s");

    // One read per variable and time; the grid is read once per time.
    for (const int time : {2, 3})
        window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, time));
    EXPECT_EQ(main.bridge.Count("GetNetCDFHydroData"), 6);
    EXPECT_EQ(main.bridge.Count("GetHydroGridData"), 3);
    for (const int time : {1, 2})
        window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, time));
    EXPECT_EQ(main.bridge.Count("GetNetCDFHydroData"), 6);
    EXPECT_EQ(temperature->windowTitle(), "electron temperature, t = 1.5e-09s");
    EXPECT_EQ(temperature->GetTimeIndex(), 1);
    ASSERT_EQ(layer->GetPlotIds().size(), 1);
    EXPECT_EQ(layer->GetFirstPlot()->GetLegendText(), "electron temperature, t = 1.5e-09s");
    EXPECT_TRUE(plotMessages.Texts().isEmpty());
}

TEST_F(ExodusWindow, HidingTheWindowHidesTheLineoutOfAContourPlot)
{
    UseMesh(PlaneMesh(), PlanePositions());
    window.ShowWindow();
    Select("TEMP(electron temperature)", 1);
    auto* plot = dynamic_cast<VContourPlot*>(PlotWindow("TEMP")->GetGraphWidget()->GetActiveLayer()->GetFirstPlot());
    ASSERT_NE(plot, nullptr);
    VLineoutWindow lineout;
    auto* lineoutGraph = new VGLGraphWidget(&lineout, "x", "y", "z", 1, nullptr);
    lineout.setCentralWidget(lineoutGraph);
    plot->SetLineoutLayer(lineoutGraph->GetActiveLayer());
    lineout.show();
    window.hide();
    EXPECT_FALSE(lineout.isVisible());
    EXPECT_FALSE(PlotWindow("TEMP")->isVisible());
    plot->SetLineoutLayer(nullptr);
}

TEST_F(ExodusWindow, RefusesFilesItCannotPlotWithoutShowingOrStoring)
{
    const struct {
        const char* what;
        std::function<void(WorkspaceRunParams&)> change;
        const char* warning;
    } cases[] = {
        {"not EXODUS-II", [](WorkspaceRunParams& p) { p.simType.fileFormatId = SimTypeRunParams::kLsp; },
         "Not an exodus file."},
        {"no grid variable", [](WorkspaceRunParams& p) { p.hydrocodeVars.position1Variable = "r"; },
         "Grid variables not set."},
    };
    for (const auto& c : cases) {
        SetExodusWorkspace(main.Params());
        c.change(main.Params());
        messages.texts.clear();
        window.ShowWindow();
        EXPECT_EQ(messages.texts, QStringList{c.warning}) << c.what;
        EXPECT_FALSE(window.isVisible()) << c.what;
        EXPECT_EQ(main.bridge.Count("StoreRunInputInEngine"), 0) << c.what;
    }
    // A file that cannot be read: the main window's warning, nothing more.
    SetExodusWorkspace(main.Params());
    main.hydroFileRead = false;
    main.hydroFile.result = 1;
    messages.texts.clear();
    window.ShowWindow();
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(main.bridge.Count("StoreRunInputInEngine"), 0);
}

TEST_F(ExodusWindow, AFailedReadKeepsThePlotAndTheTimeIndex)
{
    window.ShowWindow();
    Select("TEMP(electron temperature)", 1);
    VPlotData* shown = ShownLinePlot("TEMP");
    main.bridge.readStatus = 1;
    messages.texts.clear();
    window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, 2));
    EXPECT_EQ(ShownLinePlot("TEMP"), shown);
    EXPECT_EQ(PlotWindow("TEMP")->GetTimeIndex(), 0);
    EXPECT_EQ(PlotWindow("TEMP")->windowTitle(), "electron temperature, t = 1e-09s");
    EXPECT_EQ(messages.texts, QStringList{"Unable to plot \"electron temperature, t = 1.5e-09s\": the simulation file "
                                          "gave no values of it that fit the mesh."})
        << "the plot that failed says so";

    // A failed grid read makes no plot at all, not even a variable read.
    main.bridge.readStatus = 0;
    main.bridge.gridStatus = 1;
    const int reads = main.bridge.Count("GetNetCDFHydroData");
    window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, 3));
    EXPECT_EQ(main.bridge.Count("GetNetCDFHydroData"), reads);
    EXPECT_EQ(ShownLinePlot("TEMP"), shown);
}

TEST_F(ExodusWindow, AVariableMissingFromTheFileIsNotRead)
{
    main.Params().hydrocodeVars.temperatureVariable = QStringLiteral("TE");
    CapturedWarnings warnings;
    window.ShowWindow();
    Select("TE(electron temperature)", 1);
    EXPECT_EQ(main.bridge.Count("GetNetCDFHydroData"), 0);
    ASSERT_NE(PlotWindow("TE"), nullptr);
    EXPECT_EQ(ShownLinePlot("TE"), nullptr);
    const std::vector<std::string> texts = warnings.Texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& text) { return text.find("\"TE\"") != std::string::npos; }),
              1);
}

TEST_F(ExodusWindow, ABadConnectivityPlotsNothing)
{
    const struct {
        const char* what;
        MeshDescription mesh;
        int entries;  // connectivity length the file reports
    } cases[] = {
        {"node 7 of 6", {2, 6, {{1, 2, 5, 4}, {2, 3, 7, 5}}}, 8},
        {"length is not the nodes' sum", {2, 6, {{1, 2, 5, 4}, {2, 3, 6, 5}}}, 7},
        {"a line element of three nodes", {1, 5, {{1, 2, 3}, {3, 4}}}, 5},
    };
    for (const auto& c : cases) {
        UseMesh(c.mesh, c.mesh.dimensions == 1 ? LinePositions() : PlanePositions());
        main.hydroFileData.numConnectivityEntries = c.entries;
        CapturedWarnings warnings;
        window.ShowWindow();
        Select("TEMP(electron temperature)", 1);
        EXPECT_FALSE(warnings.Texts().empty()) << c.what;
        EXPECT_TRUE(PlotWindow("TEMP")->GetGraphWidget()->GetActiveLayer()->IsEmpty()) << c.what;
    }
}

}  // namespace
}  // namespace didevod::test
