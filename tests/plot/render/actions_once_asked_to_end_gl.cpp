// Once the program is asked to end (a real SIGTERM through the program's
// handler), no menu, tool button or shortcut of a window triggers its
// action: the toolkit triggers it on the input that chooses it, so the
// program must refuse the input itself. The window here is built as the
// plot windows are: the graph in the middle, its menus in the menu bar, its
// tool bar above, the request answered as the programs answer it. On a
// virtual X display: a graph draws with OpenGL once shown.

#include "plot/blocking_calls.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/termination_answer.h"
#include "tests/plot/plot_test_support.h"
#include "tests/plot/requested_termination.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

using namespace didevod::test;

enum class Target { ContextMenu, MenuBarMenu, ToolButton, Shortcut };

QAction* ActionNamed(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// A left click sent to the widget at `at`, through the application as the
// window system's would be.
void Click(QWidget* widget, const QPoint& at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

// A plot window as the programs make it, answering termination requests
// as the programs do; each signal's action as it was once it goes.
class PlotWindow {
public:
    PlotWindow()
    {
        sigaction(SIGTERM, nullptr, &termBefore_);
        sigaction(SIGINT, nullptr, &interruptBefore_);
        graph = new VGLGraphWidget(&window, "X", "Y", "Z", 1, "graph");
        window.setCentralWidget(graph);
        auto* plot = new VPlotData("line", DoubleArray{0, 10}, DoubleArray{0, 10}, graph);
        graph->GetActiveLayer()->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, false);
        window.menuBar()->addAction(QStringLiteral("&Plot"))->setMenu(graph->GetMenuFile());
        graphEntry = window.menuBar()->addAction(QStringLiteral("&Graph"));
        graphEntry->setMenu(graph->GetMenuGraph());
        window.addToolBar(Qt::TopToolBarArea, graph->GetToolBarGraph());
        graph->GetToolBarGraph()->show();
        window.resize(600, 500);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        AnswerTerminationRequests(&context, [this] { ++answers; });
    }
    ~PlotWindow()
    {
        sigaction(SIGTERM, &termBefore_, nullptr);
        sigaction(SIGINT, &interruptBefore_, nullptr);
    }
    PlotWindow(const PlotWindow&) = delete;
    PlotWindow& operator=(const PlotWindow&) = delete;

    // The graph's context menu, its Graph menu opened from it.
    void OpenContextMenu()
    {
        QMenu* popup = OpenContextPopup(graph, QPoint(200, 200));
        ASSERT_NE(popup, nullptr);
        popup->setActiveAction(ActionNamed(*popup, QStringLiteral("Graph")));
    }

    // The Graph menu opened by a click on its entry in the menu bar.
    void OpenMenuBarMenu()
    {
        Click(window.menuBar(), window.menuBar()->actionGeometry(graphEntry).center());
    }

    QObject context;
    int answers = 0;
    QMainWindow window;
    VGLGraphWidget* graph = nullptr;
    QAction* graphEntry = nullptr;
    bool active = false;

private:
    struct sigaction termBefore_ {};
    struct sigaction interruptBefore_ {};
};

TEST(ActionsOnceAskedToEnd, AChoiceMadeOnceTheProgramIsAskedToEndTriggersNothing)
{
    PlotTestApplication();
    // A print the shortcut starts asks for its dialog first: refused here.
    SetPlotDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    struct Case {
        const char* what;
        Target target;
        bool requested;  // between the menu's opening and the choice
        int triggered;
    };
    const Case cases[] = {
        {"menu bar's menu, no request", Target::MenuBarMenu, false, 1},
        {"menu bar's menu, request", Target::MenuBarMenu, true, 0},
        {"tool button, no request", Target::ToolButton, false, 1},
        {"tool button, request", Target::ToolButton, true, 0},
        {"shortcut, no request", Target::Shortcut, false, 1},
        {"shortcut, request", Target::Shortcut, true, 0},
        {"graph's context menu, no request", Target::ContextMenu, false, 1},
        {"graph's context menu, request", Target::ContextMenu, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotWindow shown;
        ASSERT_TRUE(shown.active);
        QMenu* graphMenu = shown.graph->GetMenuGraph();
        QToolButton* scaleAll = shown.graph->GetToolBarGraph()->findChild<QToolButton*>(QStringLiteral("Scale All"));
        ASSERT_NE(scaleAll, nullptr);
        QAction* chosen = nullptr;
        switch (c.target) {
        case Target::ContextMenu:
        case Target::MenuBarMenu:
            c.target == Target::ContextMenu ? shown.OpenContextMenu() : shown.OpenMenuBarMenu();
            ASSERT_TRUE(graphMenu->isVisible());
            chosen = ActionNamed(*graphMenu, QStringLiteral("Rescale"));
            break;
        case Target::ToolButton:
            chosen = scaleAll->defaultAction();
            break;
        case Target::Shortcut:
            chosen = ActionNamed(*shown.graph->GetMenuFile(), QStringLiteral("Print Graph"));
            break;
        }
        ASSERT_NE(chosen, nullptr);
        int triggered = 0;
        QObject::connect(chosen, &QAction::triggered, [&] { ++triggered; });
        std::optional<RequestedTermination> termination;
        if (c.requested) {
            termination.emplace();
        }
        switch (c.target) {
        case Target::ContextMenu:
        case Target::MenuBarMenu:
            Click(graphMenu, graphMenu->actionGeometry(chosen).center());
            break;
        case Target::ToolButton:
            Click(scaleAll, scaleAll->rect().center());
            break;
        case Target::Shortcut:
            QTest::keyClick(shown.graph, Qt::Key_P, Qt::ControlModifier);
            break;
        }
        EXPECT_EQ(triggered, c.triggered);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu stays open";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    SetPlotDialogRunner(nullptr);
}

TEST(ActionsOnceAskedToEnd, AMenuOpenWhenTheRequestIsAnsweredCloses)
{
    PlotTestApplication();
    for (const Target target : {Target::ContextMenu, Target::MenuBarMenu}) {
        SCOPED_TRACE(target == Target::ContextMenu ? "graph's context menu" : "menu bar's menu");
        PlotWindow shown;
        ASSERT_TRUE(shown.active);
        target == Target::ContextMenu ? shown.OpenContextMenu() : shown.OpenMenuBarMenu();
        ASSERT_TRUE(shown.graph->GetMenuGraph()->isVisible());
        const RequestedTermination termination;
        // The request's answer, in the event loop.
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.answers, 1);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_FALSE(shown.graph->GetMenuGraph()->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
