// The data plot window: its menu bar and tool bars, its place beside the
// parent, the energy-distribution windows of a picked zone, and the table
// editors' plot window.

#include "display/energy_distribution_source.h"
#include "display/plot_window_placement.h"
#include "display/table_plot_window.h"
#include "display/tvns_plot_window.h"
#include "display/vg_menu_bar.h"
#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/selected_item.h"
#include "tests/plot/plot_test_support.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QScreen>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// Drives the plot windows through their objects, without mouse input, and reads back menus,
// titles, plot ids and visibility. Placement is tested as plain rectangle arithmetic, while the
// menu and Exit tests build a bare TVNSPlotWindow. The EnergyDistributions fixture joins a window
// to a fake source: a pick is written into the graph, the action opens a child window, and later
// time changes swap the child's plot. The source's call counter tells a reused plot from a newly
// made one. The last test gets the table editors' window from its factory and finds it as a named
// child of the editor.
TEST(PlotWindowPlacement, GoesRightThenLeftThenToTheScreenEdge)
{
    // A QRect built from two points includes both corners, so the last column here is 1279 and the
    // second screen begins at 1280.
    const QRect screen(QPoint(0, 0), QPoint(1279, 1023));
    const QRect secondScreen(QPoint(1280, 0), QPoint(2559, 1023));
    const auto frame = [](int left, int right, int top) { return QRect(QPoint(left, top), QPoint(right, top + 300)); };
    const struct {
        const char* what;
        QRect screen;
        QRect frame;
        QPoint expected;
    } cases[] = {
        {"room on the left only", screen, frame(500, 1000, 100), {100, 125}},
        {"no room on either side", screen, frame(0, 1000, 100), {5, 125}},
        {"room on the right", screen, frame(100, 700, 100), {701, 125}},
        {"too low for the window", screen, frame(100, 700, 700), {701, 5}},
        {"second screen, room on the right", secondScreen, frame(1400, 1800, 100), {1801, 125}},
        {"second screen, no room", secondScreen, frame(1300, 2300, 100), {1285, 125}},
        {"screen below another", QRect(0, 1024, 1280, 1024), frame(100, 700, 1100), {701, 1125}},
    };
    for (const auto& c : cases) {
        // The widget area lies 20 pixels below the frame's top.
        const QRect widget = c.frame.adjusted(0, 20, 0, 0);
        // For the frame 100..700 with top 100, the widget area starts at 120: the window goes to x
        // = 701, the first column past the frame, and y = 125, five below the widget's top. With
        // the frame at 500..1000 only 279 columns remain on the right, so x = 100 on the left is
        // expected. Where neither side has room, x is the screen's own left edge plus 5, which
        // gives 1285 on the second screen.
        EXPECT_EQ(PlotWindowPosition(c.screen, c.frame, widget), c.expected) << c.what;
    }
}

TEST(PlotWindowMenuBar, HoldsTheGraphMenusInOrderWithExitLast)
{
    PlotTestApplication();
    TVNSPlotWindow window(nullptr, nullptr);
    const QList<QAction*> actions = window.GetMenuBar()->actions();
    QStringList titles;
    QList<int> ids;
    for (QAction* action : actions) {
        titles << action->text();
        ids << action->data().toInt();
    }
    EXPECT_EQ(titles, (QStringList{"File", "View", "Axes", "Text", "Graph", "Layers", "Help"}));
    EXPECT_EQ(ids, (QList<int>{1000, 1001, 1002, 1003, 1004, 1007, 1008}));
    VGLGraphWidget* graph = window.GetGraphWidget();
    EXPECT_EQ(window.GetMenuBar()->FindMenuAction(VGMenuBar::FileMenu)->menu(), graph->GetMenuFile());
    EXPECT_EQ(window.GetMenuBar()->FindMenuAction(VGMenuBar::LayersMenu)->menu(), graph->GetMenuLayer());
    const QList<QAction*> file = graph->GetMenuFile()->actions();
    // The next checks index the last two actions, so a shorter menu has to end the test here.
    ASSERT_GE(file.size(), 2);
    EXPECT_TRUE(file[file.size() - 2]->isSeparator());
    EXPECT_EQ(file.last()->text(), "E&xit");
    EXPECT_TRUE(file.last()->shortcut().isEmpty());
    EXPECT_EQ(window.menuBar(), window.GetMenuBar());
    EXPECT_EQ(window.centralWidget(), graph);
    for (QToolBar* bar : {static_cast<QToolBar*>(graph->GetToolBarGraph()),
                          static_cast<QToolBar*>(graph->GetToolBarLayer())}) {
        EXPECT_EQ(window.toolBarArea(bar), Qt::TopToolBarArea);
        // The window is never shown in this test, so isVisible would be false for both bars;
        // isVisibleTo asks whether they would appear along with the window.
        EXPECT_TRUE(bar->isVisibleTo(&window));
    }
    EXPECT_EQ(window.GetEnergyAction()->objectName(), "m_plotHotEnergyData");
    // A window that has had no zone, time or energy bin set reports -1 for each; 0 is a real
    // index.
    EXPECT_EQ(window.GetZone(), -1);
    EXPECT_EQ(window.GetTimeIndex(), -1);
    EXPECT_EQ(window.GetEnergyBin(), -1);
}

// A window whose close the user may refuse.
class ApplicationWindow : public QWidget {
public:
    int closes = 0;
    // While this is false the close event is refused and Qt leaves the widget visible.
    bool accept = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Counted before the answer is given, so a refused close counts as well.
        ++closes;
        event->setAccepted(accept);
    }
};

TEST(PlotWindowMenuBar, ExitAsksTheApplicationWindowToClose)
{
    PlotTestApplication();
    ApplicationWindow application;
    // Has to be visible first, or the later isVisible checks would say nothing about whether the
    // close was refused.
    application.show();
    VGMenuBar::SetApplicationWindow(&application);
    TVNSPlotWindow window(nullptr, nullptr);
    window.GetGraphWidget()->GetMenuFile()->actions().last()->trigger();
    EXPECT_EQ(application.closes, 1);
    EXPECT_TRUE(application.isVisible()) << "the user kept the application";
    application.accept = true;
    window.GetGraphWidget()->GetMenuFile()->actions().last()->trigger();
    EXPECT_EQ(application.closes, 2);
    EXPECT_FALSE(application.isVisible());
    // The registration is static and points to a local widget, so it is cleared before that widget
    // is destroyed and later tests run.
    VGMenuBar::SetApplicationWindow(nullptr);
}

// The simulation-file window as the plot windows see it: distributions
// titled with its current time, counted; none for the zones it lacks.
class FakeDistributionSource : public QWidget, public EnergyDistributionSource {
public:
    QString timeText = QStringLiteral("1e-09s");
    bool returnsPlot = true;
    int calls = 0;

    // Sets the title even when it returns no plot. The caption is made from timeText at the moment
    // of the call, so a test must change timeText before it triggers an update that asks for a new
    // plot.
    VPlotData* MakeEnergyDistributionPlot(int zone, VGLGraphWidget* graph, QString& title) override
    {
        // Requests that end in a null plot count too; the tests use this to see that the source
        // was asked.
        ++calls;
        title = QStringLiteral("Hot Electron Density, x = 1, y = 2, t = ") + timeText;
        if (!returnsPlot) {
            return nullptr;
        }
        // Makes successive plots differ: the first density is 1e20 on the first call and 2e20 on
        // the second.
        const double scale = calls;
        return new VPlotData(title, DoubleArray{1.0, 10.0, 100.0}, DoubleArray{scale * 1e20, scale * 1e19, zone + 1e18},
                             graph);
    }
};

class EnergyDistributions : public testing::Test {
protected:
    EnergyDistributions()
    {
        // Never deleted by the fixture: Qt deletes it as a child when the source is destroyed.
        window = new TVNSPlotWindow(&source, nullptr);
        window->SetTimeIndex(0);
    }

    // Stands in for a mouse pick by writing the selection directly into the graph. In these tests
    // kind 4 is a cell, a its region counted from 0, and b the zone number.
    void Pick(int kind, int a, int b)
    {
        window->GetGraphWidget()->SetCursorMode(3);
        window->GetGraphWidget()->GetSelectedItem().Set(kind, a, b);
    }

    // Looks at Qt's own ownership tree rather than the window's list, so a child dropped from
    // GetChildWindows but still alive would be noticed.
    QList<TVNSPlotWindow*> QtChildren() const
    {
        return window->findChildren<TVNSPlotWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // Declared first because members are built in order, and the application must exist before the
    // source, which is a QWidget, is constructed.
    QApplication& application = PlotTestApplication();
    // Declared before the source, so it is destroyed after the source and the windows that the
    // source owns.
    RecordingPlotMessages messages;
    FakeDistributionSource source;
    TVNSPlotWindow* window = nullptr;  // a Qt child of the source
};

TEST_F(EnergyDistributions, APickedZoneOpensOneWindowThatIsShownAgain)
{
    Pick(4, 0, 7);
    EXPECT_TRUE(window->IsPickMode());
    window->OnEnergyDataPlotAction();
    ASSERT_EQ(window->GetChildWindows().size(), 1);
    TVNSPlotWindow* child = window->GetChildWindows().first();
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->GetZone(), 7);
    EXPECT_EQ(child->GetTimeIndex(), 0);
    EXPECT_EQ(child->windowTitle(), "Hot Electron Density, x = 1, y = 2, t = 1e-09s");
    VGraphLayer* layer = child->GetGraphWidget()->GetActiveLayer();
    EXPECT_EQ(layer->GetLayerType(), 2);
    EXPECT_EQ(layer->GetAxis(0)->GetAxisData().GetScaleType(), 1);
    EXPECT_EQ(layer->GetAxis(1)->GetAxisData().GetScaleType(), 1);
    EXPECT_EQ(layer->GetAxisTitles().mid(0, 2), (QStringList{"Energy (eV)", "Number density (/cm^3)"}));
    ASSERT_EQ(layer->GetPlotIds().size(), 1);
    EXPECT_EQ(child->GetGraphWidget()->FindPlot(layer->GetPlotIds().first())->GetName(), QString());

    child->hide();
    window->OnEnergyDataPlotAction();
    EXPECT_EQ(window->GetChildWindows().size(), 1);
    EXPECT_TRUE(child->isVisible());
    // Zone 7 at time index 0 already has a window, so the second action shows that one and the
    // count stays at 1.
    EXPECT_EQ(source.calls, 1);
    // Hiding the window hides its distributions.
    window->show();
    window->hide();
    EXPECT_FALSE(child->isVisible());
}

TEST_F(EnergyDistributions, OnlyAPickedCellOfTheFirstRegionInPickModeOpensAWindow)
{
    // Measured against the pick 4, 0, 7 that does open a window, the rows with kind 3, region 1
    // and zone -2 change one value each; the row 0, -1, -1 changes all three.
    const struct {
        const char* what;
        bool pickMode;
        int kind;
        int a;
        int b;
    } cases[] = {
        {"pick mode off", false, 4, 0, 7},
        {"a line point", true, 3, 0, 7},
        {"a cell of the second region", true, 4, 1, 7},
        {"nothing picked", true, 0, -1, -1},
        {"a negative zone", true, 4, 0, -2},
    };
    for (const auto& c : cases) {
        Pick(c.kind, c.a, c.b);
        if (!c.pickMode) {
            // The pick in this row is the one that opens a window elsewhere, so only the mode can
            // be the reason that none opens.
            window->OnCursorModeChanged(0);
        }
        window->OnEnergyDataPlotAction();
        EXPECT_TRUE(window->GetChildWindows().isEmpty()) << c.what;
        EXPECT_TRUE(QtChildren().isEmpty()) << c.what;
    }
    // Unusable picks must be turned away before the source is asked, not after it has made a plot.
    EXPECT_EQ(source.calls, 0);
}

TEST_F(EnergyDistributions, AZoneWithoutADistributionLeavesNoWindowBehind)
{
    source.returnsPlot = false;
    Pick(4, 0, 7);
    window->OnEnergyDataPlotAction();
    window->OnEnergyDataPlotAction();
    // A failed attempt is not remembered: the second action asks again, and neither attempt may
    // leave a window.
    EXPECT_EQ(source.calls, 2);
    EXPECT_TRUE(window->GetChildWindows().isEmpty());
    EXPECT_TRUE(QtChildren().isEmpty());
}

TEST_F(EnergyDistributions, ANewTimeRecaptionsTheChildrenAndReusesPlotsSeenBefore)
{
    Pick(4, 0, 7);
    window->OnEnergyDataPlotAction();
    TVNSPlotWindow* child = window->GetChildWindows().first();
    VGraphLayer* layer = child->GetGraphWidget()->GetActiveLayer();
    const int firstPlot = layer->GetPlotIds().first();

    // The index comes from the parent window and the caption text from the argument of
    // UpdateChildTimes, so both are changed before the children are checked.
    window->SetTimeIndex(1);
    source.timeText = QStringLiteral("2e-09s");
    window->UpdateChildTimes(QStringLiteral("2e-09s"));
    EXPECT_EQ(child->windowTitle(), "Hot Electron Density, x = 1, y = 2, t = 2e-09s");
    EXPECT_EQ(child->GetTimeIndex(), 1);
    EXPECT_EQ(source.calls, 2);
    ASSERT_EQ(layer->GetPlotIds().size(), 1);
    // The layer still holds one plot but under another id: the new time's plot has taken the place
    // of the first.
    EXPECT_NE(layer->GetPlotIds().first(), firstPlot);

    // Back to the first time: the parked plot comes back, the source is not asked.
    window->SetTimeIndex(0);
    window->UpdateChildTimes(QStringLiteral("1e-09s"));
    // The source's timeText still says 2e-09s here, so this caption cannot have come from a fresh
    // request.
    EXPECT_EQ(child->windowTitle(), "Hot Electron Density, x = 1, y = 2, t = 1e-09s");
    EXPECT_EQ(source.calls, 2);
    EXPECT_EQ(child->GetTimeIndex(), 0);
    ASSERT_EQ(layer->GetPlotIds().size(), 1);
    EXPECT_EQ(layer->GetPlotIds().first(), firstPlot);

    // The same time again changes nothing; a time without a plot keeps the old one.
    window->UpdateChildTimes(QStringLiteral("1e-09s"));
    EXPECT_EQ(source.calls, 2);
    source.returnsPlot = false;
    window->SetTimeIndex(2);
    window->UpdateChildTimes(QStringLiteral("3e-09s"));
    EXPECT_EQ(source.calls, 3);
    // The parent is at index 2, but the child keeps index 0 because that is the time of the plot
    // it still shows.
    EXPECT_EQ(child->GetTimeIndex(), 0);
    EXPECT_EQ(layer->GetPlotIds().first(), firstPlot);
}

TEST(TablePlotWindow, ShowsTheLinesWithTheGraphMenus)
{
    PlotTestApplication();
    RecordingPlotMessages messages;
    QWidget editor;
    GraphTablePlotterFactory factory;
    std::unique_ptr<TablePlotWindow> window = factory.Create(&editor, QPixmap(16, 16));
    TablePlotRequest request;
    request.xTitle = "Time (ns)";
    request.yTitle = "T-Rad";
    request.graphTitle = "T-Rad vs. Time (ns)";
    request.lines = {{"first", {1, 2, 3}, {4, 5, 6}, Qt::blue}, {"second", {1, 2, 3}, {7, 8, 9}, Qt::red}};
    // Shown twice because a second Show must replace the contents of the same window rather than
    // add to them.
    for (int shown = 0; shown < 2; ++shown) {
        window->Show(request);
        auto* plotWindow = editor.findChild<QMainWindow*>("plot window");
        ASSERT_NE(plotWindow, nullptr);
        EXPECT_TRUE(plotWindow->isVisible());
        // QWidget's size leaves out the window frame; the screen check below uses frameGeometry,
        // which includes it.
        EXPECT_EQ(plotWindow->size(), QSize(450, 400));
        EXPECT_TRUE(plotWindow->screen()->availableGeometry().contains(plotWindow->frameGeometry()))
            << "wholly on the screen";
        EXPECT_EQ(plotWindow->menuBar()->objectName(), "Table plot menu");
        auto* graph = qobject_cast<VGLGraphWidget*>(plotWindow->centralWidget());
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->GetTitle(), request.graphTitle);
        const QList<int> ids = graph->GetActiveLayer()->GetPlotIds();
        ASSERT_EQ(ids.size(), 2);
        // Ids follow the order of the request's lines, so the first is blue and the second red.
        EXPECT_EQ(static_cast<VPlotData*>(graph->FindPlot(ids[0]))->GetColor(), QColor(Qt::blue));
        EXPECT_EQ(static_cast<VPlotData*>(graph->FindPlot(ids[1]))->GetColor(), QColor(Qt::red));
        EXPECT_EQ(plotWindow->findChildren<VGLGraphWidget*>().size(), 1) << "the graph was replaced";
    }
    window->Hide();
    EXPECT_FALSE(editor.findChild<QMainWindow*>("plot window")->isVisible());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

}  // namespace
}  // namespace didevod::test
