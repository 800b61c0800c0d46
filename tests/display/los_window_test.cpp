// The line-of-sight window: its form, its lists, the line-of-sight buttons,
// the scene it prepares in its view for each kind of target, and what it
// does when the file, the workspace or the engine do not cooperate.

#include "display/image_3d_wgt_spherical_xstal.h"
#include "display/image_contour_plot.h"
#include "plot/color_bar.h"
#include "tests/app/captured_warnings.h"
#include "tests/display/buffered_reads.h"
#include "tests/display/los_window_fixtures.h"
#include "tests/display/stop_after_items.h"

#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace didevod::test {
namespace {

using LosWindow = LosWindowFixture;

// A name without a button gives a "<missing ...>" entry instead of ending the walk, so the list
// keeps its length and order and a failed comparison names the button that is absent.
QStringList TextsOf(const QWidget* parent, const QStringList& names)
{
    QStringList texts;
    for (const QString& name : names) {
        const auto* button = parent->findChild<QAbstractButton*>(name);
        texts << (button != nullptr ? button->text() : QStringLiteral("<missing %1>").arg(name));
    }
    return texts;
}

TEST_F(LosWindow, FormHasItsCaptionListsAndButtons)
{
    EXPECT_EQ(window.windowTitle(), "Detector-Target Orientation");
    EXPECT_EQ(window.objectName(), "view LOS");
    EXPECT_EQ(window.findChild<QLabel*>("textLabel1")->text(), "Variables:");
    const QTreeWidgetItem* header = window.m_timesListView->headerItem();
    EXPECT_EQ(QStringList({header->text(0), header->text(1)}), QStringList({"Index", "Times"}));
    EXPECT_EQ(window.m_losButtonGroup->title(), "Select LOS");
    EXPECT_EQ(window.m_cycleLOSButtonGroup->title(), "Select Single LOS");
    EXPECT_EQ(TextsOf(&window, {"m_losAllButton", "m_losNoneButton", "m_losCenterButton", "m_losCornersButton",
                                "m_losEdgesButton", "m_helpButton", "m_updateButton", "m_closeButton"}),
              QStringList({"All", "None", "Center", "Corners", "Edge Centers", "Help", "Update", "Close"}));
    // The ids are fixed here because the group hands out its buttons by number: a button created
    // under another id would be found under the wrong name.
    for (const auto& [id, name] : std::vector<std::pair<int, const char*>>{
             {0, "m_losAllButton"}, {1, "m_losNoneButton"}, {2, "m_losCenterButton"}, {3, "m_losCornersButton"},
             {4, "m_losEdgesButton"}})
        EXPECT_EQ(window.m_losButtons->button(id)->objectName(), name);
    // The single buttons sit where their lines meet the detector, coloured by kind.
    const struct {
        int line;
        QColor color;
    } singles[] = {{1, QColor(255, 0, 0)}, {2, QColor(0, 170, 0)}, {3, QColor(0, 0, 255)}, {8, QColor(0, 170, 0)},
                   {9, QColor(0, 0, 255)}};
    for (const auto& s : singles) {
        const auto* button = window.findChild<QToolButton*>(QStringLiteral("m_LOSButton%1").arg(s.line));
        ASSERT_NE(button, nullptr) << s.line;
        EXPECT_EQ(window.m_cycleLOSButtons->id(const_cast<QToolButton*>(button)), s.line);
        EXPECT_EQ(button->palette().color(QPalette::Button), s.color) << s.line;
        EXPECT_EQ(button->size(), QSize(30, 30));
    }
    EXPECT_GE(window.width(), 684);
    EXPECT_GE(window.height(), 645);
    EXPECT_NE(window.GetPlainView(), nullptr);
    EXPECT_EQ(window.GetPlainView()->objectName(), "image wgt");
    EXPECT_EQ(window.GetCrystalView()->objectName(), "xstal image wgt");
}

// A bare form and the fixture's window are pressed in turn. The form's own slots only log a
// warning, in the order they were reached, while the same Help button on the fixture's window ends
// in a help request recorded by the main window.
TEST_F(LosWindow, FormSlotsReportThatOnlyTheBehaviourImplementsThem)
{
    ViewLOSWindow form;
    CapturedWarnings warnings;
    form.m_helpButton->click();
    form.OnSelectLOSButtonClicked(2);
    EXPECT_EQ(warnings.Texts(), (std::vector<std::string>{"ViewLOSWindow::OnHelpButton(): Not implemented yet",
                                                          "ViewLOSWindow::OnSelectLOSButtonClicked(int): Not "
                                                          "implemented yet"}));
    window.m_helpButton->click();
    EXPECT_EQ(main.calls.back(), "help VeltarPlot/general/3D_plots.html#3d_navigation");
}

// Nothing is clicked after the show: the first variable and the first time must become current by
// themselves, and that choice alone must lead to a loaded view with an image.
TEST_F(LosWindow, ShowListsVariablesAndTimesAndDrawsTheFirstTime)
{
    window.ShowWindow();
    EXPECT_TRUE(window.isVisible());
    QStringList variables;
    for (int row = 0; row < window.m_variablesListBox->count(); ++row)
        variables << window.m_variablesListBox->item(row)->text();
    EXPECT_EQ(variables, (QStringList{"TEMP(electron temperature)", "RHO(total density)", "FRAC1(Carbon)",
                                      "FRAC2(material name)", "PRES", "VEL"}));
    EXPECT_EQ(window.m_variablesListBox->currentRow(), 0);
    EXPECT_EQ(window.m_timesListView->topLevelItemCount(), 3);
    EXPECT_EQ(window.m_timesListView->topLevelItem(0)->text(0), "1");
    EXPECT_EQ(window.m_timesListView->currentItem(), window.m_timesListView->topLevelItem(0));
    EXPECT_TRUE(View()->IsLoaded()) << "the view opens drawn, not as a black panel";
    EXPECT_NE(View()->GetImagePlot(), nullptr);
    // Exactly one grid read proves that filling the two lists and setting their current rows does
    // not start a draw of its own besides the one of the show.
    EXPECT_EQ(main.bridge.Count("GetHydroGridData"), 1);
}

// The window is made 100 pixels larger than the free area both ways and pushed 50 pixels right and
// down, so moving it is not enough: the show has to shrink it as well. The frame is compared, not
// the client area, so that the title bar must fit too.
TEST_F(LosWindow, OpensWhollyOnTheFreeAreaOfAScreenSmallerThanItsSize)
{
    const QRect area = window.screen()->availableGeometry();
    window.resize(area.size() + QSize(100, 100));
    window.move(area.topLeft() + QPoint(50, 50));
    window.ShowWindow();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << area.width() << "x" << area.height() << " holds " << window.frameGeometry().width() << "x"
        << window.frameGeometry().height() << "+" << window.x() << "+" << window.y();
}

TEST_F(LosWindow, LineOfSightButtonsReleaseWhatIsDrawnAndSetTheViewsMode)
{
    window.ShowWindow();
    EXPECT_EQ(ReleasedButtons(), std::vector<int>{1}) << "after a show only the centre line";
    EXPECT_EQ(View()->GetLOSMode(), 1);
    const struct {
        const char* button;
        std::vector<int> released;
        int mode;
    } cases[] = {
        {"m_losAllButton", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 12},
        {"m_losNoneButton", {}, 13},
        {"m_losCornersButton", {3, 5, 7, 9}, 10},
        {"m_losEdgesButton", {2, 4, 6, 8}, 11},
        {"m_LOSButton4", {}, 13},  // released by Edge Centers, pressed by the click: no line
        {"m_LOSButton4", {4}, 4},  // pressed, released by the click: that line alone
        {"m_LOSButton4", {}, 13},  // the only released one, pressed again
        {"m_losCenterButton", {1}, 1},
        {"m_LOSButton7", {7}, 7},  // another line replaces the centre
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        window.findChild<QAbstractButton*>(c.button)->click();
        EXPECT_EQ(ReleasedButtons(), c.released);
        EXPECT_EQ(View()->GetLOSMode(), c.mode);
    }
    window.ShowWindow();
    EXPECT_EQ(ReleasedButtons(), std::vector<int>{1}) << "a new show starts from the centre line";
}

// The run input goes to the engine for each of the four projections, but the lines of sight are
// prepared, and their buttons offered, only for 1 to 3. Projection 3 also swaps the plain view for
// the crystal view; the two are never visible together.
TEST_F(LosWindow, PointProjectionsPrepareTheLinesOfSightAndShowTheirChoice)
{
    const struct {
        int projection;
        bool linesPrepared;
        bool crystal;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, false}, {3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projection);
        UseProjection(c.projection);
        // The recorded calls are dropped before each show, so that the counts below belong to this
        // projection and do not add up over the loop.
        main.bridge.calls.clear();
        window.ShowWindow();
        EXPECT_EQ(main.bridge.Count("StoreRunInputInEngine"), 1);
        EXPECT_EQ(main.bridge.Count("PrepareEngineLOSGeometry"), c.linesPrepared ? 1 : 0);
        EXPECT_EQ(window.m_losButtonGroup->isVisibleTo(&window), c.linesPrepared);
        EXPECT_EQ(View() == window.GetCrystalView(), c.crystal);
        EXPECT_TRUE(View()->isVisibleTo(&window));
        // Picks the view that should be hidden. The cast gives both branches of the choice the
        // common base type, which the conditional operator needs.
        EXPECT_FALSE((c.crystal ? static_cast<Image3DWgt*>(window.GetPlainView()) : window.GetCrystalView())
                         ->isVisibleTo(&window));
        EXPECT_EQ(View()->GetProjection(), c.projection);
        if (c.crystal) {
            EXPECT_EQ(window.GetCrystalView()->GetReflectionPoint(), main.bridge.crystal[1]);
        }
        EXPECT_EQ(main.GetCurrentLosView3D(), nullptr) << "the test's main window offers no view";
    }
}

// Lines map to detector pixels numbered from 1, running along the vertical count first. With 5 by
// 4 pixels the corners are 1, 4, 17 and 20, and the centre is the third column's second pixel: 2 *
// 4 + 2 = 10. An even count has no middle pixel, so the lower of the two middle ones is taken, 2
// out of 4.
TEST_F(LosWindow, ReferenceLinesAreMappedOnTheWorkspacesDetector)
{
    window.ShowWindow();
    EXPECT_EQ(View()->GetLineIndex(1), 5);
    EXPECT_EQ(View()->GetLineIndex(9), 9);
    EXPECT_EQ(View()->GetLineIndex(5), 1);
    main.Params().detector.pixelCountHoriz = 5;
    main.Params().detector.pixelCountVert = 4;
    // The detector is changed in the workspace alone; the mapping has to be worked out anew by the
    // next show.
    window.ShowWindow();
    std::vector<int> indices;
    for (int line = 1; line <= 9; ++line)
        indices.push_back(View()->GetLineIndex(line));
    EXPECT_EQ(indices, (std::vector<int>{10, 12, 4, 2, 1, 9, 17, 18, 20}));
}

TEST_F(LosWindow, ChoosingATimePaintsTheTargetWithTheVariable)
{
    window.ShowWindow();
    Choose("TEMP(electron temperature)", 2);
    // The first argument is the chosen time, counted from 1, and the last is the number of node
    // positions wanted, 5 for the line mesh of four zones.
    EXPECT_EQ(main.bridge.Count("GetHydroGridData(2,0,5)"), 1);
    EXPECT_EQ(main.bridge.Count("GetNetCDFHydroData(2,2)"), 1);
    ASSERT_TRUE(View()->IsLoaded());
    EXPECT_EQ(View()->GetUpperCorner().x(), 4.0);
    EXPECT_EQ(View()->GetLowerCorner().y(), -0.4);
    ImageContourPlot* plot = View()->GetImagePlot();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetColorMapId(), window.GetAlphaColorMapId());
    EXPECT_EQ(GetColorBarName(plot->GetColorMapId()), "Default plus alpha");
    EXPECT_FALSE(plot->IsMeshShown());
    double max = 0.0;
    double min = 0.0;
    // The maximum is the first output and the minimum the second; swapping the arguments would
    // still compile.
    plot->GetCellDataRange(max, min);
    EXPECT_EQ(max, 40.0);
    EXPECT_EQ(min, 10.0);
    EXPECT_EQ(View()->GetCoarseImagePlot(), nullptr);

    // The geometry changes behind the window's back, with the same time still chosen. Update must
    // therefore read the workspace again: the half height grows from 0.4 to 2, half the target's
    // length of 4.
    main.Params().geometry.geometryType = 2;
    window.m_updateButton->click();
    EXPECT_EQ(View()->GetGeometryKind(), 2) << "Update loads the geometry anew";
    EXPECT_EQ(View()->GetUpperCorner().y(), 2.0);
    EXPECT_NE(View()->GetImagePlot(), plot);
}

// Without a current time there is nothing to read for, so Update has to return before its first
// engine call. The calls are cleared just before the click, since the show itself has recorded
// some.
TEST_F(LosWindow, UpdateWithoutAChosenTimeDoesNothing)
{
    window.ShowWindow();
    ImageContourPlot* shown = View()->GetImagePlot();
    window.m_timesListView->setCurrentItem(nullptr);
    main.bridge.calls.clear();
    window.m_updateButton->click();
    EXPECT_TRUE(main.bridge.calls.empty());
    EXPECT_EQ(View()->GetImagePlot(), shown) << "the scene shown stays";
}

// The box follows from the node positions and the kind. The line from 0 to 4 gives a thin slab for
// a planar target, half heights of 2 for a cylinder and an octant reaching 4 along each axis for a
// sphere. In XY the second mesh coordinate, -1 to 3, runs along y, in RZ along z. Only more than
// one sector calls for the coarse image.
TEST_F(LosWindow, EachTargetKindGetsItsBoxAndImage)
{
    const struct {
        const char* what;
        int kind;
        MeshDescription mesh;
        std::vector<double> positions;
        int sectors;
        std::array<double, 3> upper;
        std::array<double, 3> lower;
        bool coarse;
    } cases[] = {
        {"planar", 1, LineMesh(), LinePositions(), 1, {4, 0.4, 0.4}, {0, -0.4, -0.4}, false},
        {"cylindrical", 2, LineMesh(), LinePositions(), 1, {4, 2, 2}, {0, -2, -2}, false},
        {"spherical", 3, LineMesh(), LinePositions(), 1, {4, 4, 4}, {0, 0, 0}, false},
        {"XY", 4, QuadFileMesh(), QuadFilePositions(), 1, {2, 3, 0.5}, {0, -1, -0.5}, false},
        {"XY of 8 sectors", 4, QuadFileMesh(), QuadFilePositions(), 8, {2, 3, 0.5}, {0, -1, -0.5}, true},
        {"RZ", 5, QuadFileMesh(), QuadFilePositions(), 1, {2, 2, 3}, {0, 0, -1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseTarget(c.kind, c.mesh, c.positions, c.sectors);
        // The dimension count of the workspace has to be set along with the mesh, as the loop goes
        // from line meshes to quadrilateral ones.
        main.Params().geometry.numDimensions = c.mesh.dimensions;
        window.ShowWindow();
        Choose("TEMP(electron temperature)", 1);
        ASSERT_TRUE(View()->IsLoaded());
        const VVector3D upper = View()->GetUpperCorner();
        const VVector3D lower = View()->GetLowerCorner();
        EXPECT_EQ((std::array<double, 3>{upper.x(), upper.y(), upper.z()}), c.upper);
        EXPECT_EQ(lower.x(), c.lower[0]);
        EXPECT_EQ(lower.z(), c.lower[2]);
        EXPECT_NE(View()->GetImagePlot(), nullptr);
        EXPECT_EQ(View()->GetCoarseImagePlot() != nullptr, c.coarse);
        EXPECT_EQ(window.GetCoarseGrid().has_value(), c.coarse);
        if (c.coarse) {
            const CoarseGrid& grid = *window.GetCoarseGrid();
            EXPECT_LE(grid.rows * grid.columns, CoarseCellBudget(4, 8) + grid.rows);
            EXPECT_EQ(GetColorBarName(View()->GetCoarseImagePlot()->GetColorMapId()), "Default plus alpha");
            EXPECT_FALSE(View()->GetCoarseImagePlot()->IsMeshShown());
        }
    }
}

// The mesh and the coarse copies of the other sectors stay within the
// painted-cell budget however many sectors the workspace holds: a count
// beyond what the geometry page allows is drawn as that many.
TEST_F(LosWindow, ManySectorsArePaintedWithinTheCellBudget)
{
    constexpr int kElements = 4;
    const struct {
        int sectors;
        int drawn;
    } cases[] = {{1000, 1000}, {100000000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sectors);
        UseTarget(4, QuadFileMesh(), QuadFilePositions(), c.sectors);
        main.Params().geometry.numDimensions = 2;
        window.ShowWindow();
        Choose("TEMP(electron temperature)", 1);
        ASSERT_TRUE(View()->IsLoaded());
        ASSERT_TRUE(window.GetCoarseGrid().has_value());
        EXPECT_EQ(DrawnSectorCount(c.sectors), c.drawn);
        // The coarse copies share the budget of the sectors drawn.
        const CoarseGrid& grid = *window.GetCoarseGrid();
        const int cells = grid.rows * grid.columns;
        // These two bounds fit a column count that is the budget divided by the rows and rounded
        // up. A budget of 10 in 3 rows, for example, gives 4 columns and 12 cells, which is 10 + 3
        // - 1.
        EXPECT_GE(cells, CoarseCellBudget(kElements, c.drawn));
        EXPECT_LE(cells, CoarseCellBudget(kElements, c.drawn) + grid.rows - 1);
        EXPECT_EQ(grid.cellElements.size(), static_cast<std::size_t>(cells));
        // One sector is painted with the mesh's own 4 elements and the other 999 with the coarse
        // cells, hence one copy fewer than sectors drawn. The total over all of them must stay
        // within the limit.
        EXPECT_LE(kElements + (c.drawn - 1) * cells, kMaxPaintedCells);
    }
}

// One warning covers the show, the choice of a variable and a further time; only another show
// allows a second. The values are never asked for, since a target that will not be painted has no
// use for them, yet its box is still drawn from the positions.
TEST_F(LosWindow, TooManyZonesWarnOncePerShowAndLeaveTheTargetUnpainted)
{
    UseTarget(1, LongLine(30001), LongLinePositions(30001));
    window.ShowWindow();
    const QString warning = QStringLiteral("Too many zones to show contour plot.");
    Choose("TEMP(electron temperature)", 1);
    EXPECT_EQ(messages.texts.count(warning), 1);
    EXPECT_TRUE(View()->IsLoaded()) << "the target is drawn without values";
    EXPECT_EQ(View()->GetImagePlot(), nullptr);
    EXPECT_FALSE(window.GetCoarseGrid());
    window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, 2));
    EXPECT_EQ(messages.texts.count(warning), 1) << "once between two shows";
    EXPECT_EQ(main.bridge.Count("GetNetCDFHydroData"), 0);

    window.ShowWindow();
    Choose("TEMP(electron temperature)", 3);
    EXPECT_EQ(messages.texts.count(warning), 2);
}

// An unpainted target is its box: each time's draw makes the buffer of the
// node positions it reads, then looks once at each node's position for the
// box, and builds no vertices to throw away.
TEST_F(LosWindow, AnUnpaintedTargetsDrawLooksOnceAtEachNode)
{
    constexpr int kZones = 30001;
    const struct {
        int kind;
        MeshDescription mesh;
        std::vector<double> positions;
    } cases[] = {
        {1, LongLine(kZones), LongLinePositions(kZones)},
        {3, LongLine(kZones), LongLinePositions(kZones)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        UseTarget(c.kind, c.mesh, c.positions);
        CountedPreparer preparer;
        window.ShowWindow();
        Choose("TEMP(electron temperature)", 1);
        // The limit is too high to be reached, so the preparer only counts here. It is set after
        // the window has opened, which leaves the count with the one draw of time 2.
        StopAfterItems& drawn = preparer.StopAt(std::numeric_limits<std::int64_t>::max());
        window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, 2));
        EXPECT_TRUE(View()->IsLoaded());
        EXPECT_EQ(View()->GetUpperCorner().x(), c.positions.back());
        // With 30001 zones there are 30002 nodes, each counted once for the buffer and once for
        // the box: 60004 items. Building vertices as well would raise the number.
        EXPECT_EQ(drawn.Done(), 2 * (kZones + 1));
    }
}

// Each read of a time's draw (the node positions, then the painted
// variable's values) makes its buffer of the mesh's size off the window's
// thread, a piece at a time: a stop in its first piece ends the draw before
// the engine is asked.
TEST_F(LosWindow, AStopInAReadsBufferEndsTheDrawBeforeTheEngineIsAsked)
{
    // A line of exactly this many zones is still painted, so both reads take place. One zone more
    // would leave the target unpainted and the values unread.
    constexpr int kZones = kMaxPaintedCells;
    UseTarget(1, LongLine(kZones), LongLinePositions(kZones));
    CountedPreparer preparer;
    window.ShowWindow();
    Choose("TEMP(electron temperature)", 1);
    // Makes an action for a given time, to be run later by the check. The time is captured by
    // value because the parameter is gone by then.
    const auto chooseTime = [this](int time) {
        return [this, time] { window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, time)); };
    };
    ExpectAStopInEachReadsBufferEndsTheDrawBeforeTheEngineIsAsked(
        main.bridge, preparer, {{"GetHydroGridData", kZones + 1}, {"GetNetCDFHydroData", kZones}}, chooseTime(3),
        chooseTime(2));
    EXPECT_EQ(window.m_timesListView->currentItem(), TimeItem(window.m_timesListView, 2))
        << "a stopped draw leaves the time drawn chosen";
}

// The variable is looked up among the file's names before any values are read. When it is absent
// the positions alone are used: the box is drawn, no image is made, and the warning naming the
// variable comes once.
TEST_F(LosWindow, AVariableTheFileLacksIsNotReadAndTheTargetIsUnpainted)
{
    main.hydroFileData.elementVarNames = {"PRES", "RHO"};
    CapturedWarnings warnings;
    window.ShowWindow();
    Choose("TEMP(electron temperature)", 1);
    EXPECT_EQ(main.bridge.Count("GetNetCDFHydroData"), 0);
    EXPECT_TRUE(View()->IsLoaded());
    EXPECT_EQ(View()->GetImagePlot(), nullptr);
    // Kept in a local so that begin and end below belong to the same vector.
    const std::vector<std::string> texts = warnings.Texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& text) { return text.find("\"TEMP\"") != std::string::npos; }),
              1);
}

TEST_F(LosWindow, ARefusedReadKeepsTheSceneShown)
{
    window.ShowWindow();
    Choose("TEMP(electron temperature)", 1);
    ImageContourPlot* shown = View()->GetImagePlot();
    ASSERT_NE(shown, nullptr);
    const struct {
        const char* what;
        int gridStatus;
        int readStatus;
    } cases[] = {{"positions", 1, 0}, {"values", 0, 1}};
    // In the first case the positions are refused, in the second they arrive and only the values
    // fail. The scene may be replaced only after both reads have succeeded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        main.bridge.gridStatus = c.gridStatus;
        main.bridge.readStatus = c.readStatus;
        // The new positions make a target ten times as long. A draw that took them over before
        // failing would show in the upper corner as 40 instead of 4.
        main.bridge.positions = [](int) { return std::vector<double>{0, 10, 20, 30, 40}; };
        // Two different times are chosen because making the current item current again signals no
        // change. Whichever one is current, at least one of these two lines starts a draw.
        window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, 2));
        window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, 3));
        EXPECT_EQ(View()->GetImagePlot(), shown);
        EXPECT_EQ(View()->GetUpperCorner().x(), 4.0);
        EXPECT_TRUE(View()->IsLoaded());
    }
}

// Two ways for a mesh to be rejected: the flat one is reported to the user in a message, the
// broken one has to leave a warning in the log. Neither may leave the view marked as loaded.
TEST_F(LosWindow, MeshesThatMakeNoTargetDrawNothingNew)
{
    CapturedWarnings warnings;
    // Every node at one place: a target of zero size.
    UseTarget(1, LineMesh(), {1, 1, 1, 1, 1});
    window.ShowWindow();
    Choose("TEMP(electron temperature)", 1);
    EXPECT_TRUE(messages.texts.contains("The plasma target has zero size."));
    EXPECT_FALSE(View()->IsLoaded());

    // A connectivity entry beyond the nodes.
    MeshDescription broken = LineMesh();
    // Node 9 does not exist in a mesh of five nodes, so following this entry would read past the
    // end of the positions.
    broken.elements[2] = {4, 9};
    UseTarget(1, broken, LinePositions());
    window.ShowWindow();
    Choose("TEMP(electron temperature)", 1);
    EXPECT_FALSE(View()->IsLoaded());
    EXPECT_FALSE(warnings.Texts().empty());
}

// A grid variable the file does not have stops the show before the engine is given any input, so
// neither the run input nor the lines of sight reach it.
TEST_F(LosWindow, NoGeometryWithoutTheSimulationFilesGridVariables)
{
    main.Params().hydrocodeVars.position1Variable = QStringLiteral("nowhere");
    window.ShowWindow();
    EXPECT_TRUE(messages.texts.contains("Grid variables not set."));
    EXPECT_EQ(main.bridge.Count("StoreRunInputInEngine"), 0);
    EXPECT_EQ(main.bridge.Count("PrepareEngineLOSGeometry"), 0);
    // The unknown grid variable stays in place, so the message about the file's format has to
    // appear in spite of it.
    main.Params().simType.fileFormatId = SimTypeRunParams::kLsp;
    window.ShowWindow();
    EXPECT_TRUE(messages.texts.contains("Not an exodus file."));
}

}  // namespace
}  // namespace didevod::test
