// The line-out window: its modes, the cross-hair's moves, its graphs'
// menus, its reuse and its lifetime beside the source graph.

#include "plot/graph_menus.h"
#include "tests/plot/lineout/lineout_fixture.h"
#include "tests/plot/requested_termination.h"
#include "tests/plot/text_layout_checks.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

using namespace didevod::test;

// Drives a line-out window opened from a source contour graph: one contour graph and two line
// graphs in a window that shows the source graph's own plot. Most tests show a region, open the
// window and then work its actions, its buttons or the graphs themselves. Tests about the moments
// before the graphs have scenes or contexts call the tool bar's DoLineOut directly and look the
// window up by its plot, so that they can check it before the event loop runs. Tests of lifetime
// hold guarded pointers, which turn null when the object dies, and flush deferred deletions by
// hand.
class LineoutWindowGL : public LineoutFixture {
protected:
    // Finds the button by its object name, and gives null when the window has no child of that
    // name and type.
    QToolButton* MoveButton(const char* name) const { return window->findChild<QToolButton*>(name); }

    // Goes through the whole action group, so it checks both that the given action is checked and
    // that no other is. The two line graphs are expected to share one cursor mode, while the
    // contour graph may have another.
    void ExpectMode(QAction* checked, int contourMode, int lineoutMode) const
    {
        for (QAction* action : window->m_actionGroup->actions()) {
            EXPECT_EQ(action->isChecked(), action == checked) << action->text().toStdString();
        }
        EXPECT_EQ(contour->GetCursorMode(), contourMode);
        EXPECT_EQ(horizontal->GetCursorMode(), lineoutMode);
        EXPECT_EQ(vertical->GetCursorMode(), lineoutMode);
    }
};

// In line-out mode the contour graph has cursor mode 4 but the line graphs go back to 0, the same
// as in select mode. The line graphs' mode alone therefore cannot tell the two apart; the checked
// action and the contour graph's mode do.
TEST_F(LineoutWindowGL, TheFourModesAreExclusiveAndOnlyLineOutEnablesTheMoveButtons)
{
    ShowRegion(MakeR1());
    OpenWindow();
    const struct {
        QAction* action;
        int contourMode;
        int lineoutMode;
    } cases[] = {
        {window->m_selectAction, 0, 0},
        {window->m_zoomInAction, 1, 1},
        {window->m_dataAction, 3, 3},
        {window->m_lineoutAction, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action->text().toStdString());
        // trigger() emits the action's triggered signal as a click would; setChecked() would only
        // emit toggled.
        c.action->trigger();
        ExpectMode(c.action, c.contourMode, c.lineoutMode);
        for (const char* name : {"Move Down", "Move Up", "Move Left", "Move Right"}) {
            ASSERT_NE(MoveButton(name), nullptr);
            EXPECT_EQ(MoveButton(name)->isEnabled(), c.action == window->m_lineoutAction) << name;
            EXPECT_EQ(MoveButton(name)->autoRepeat(), QByteArray(name) == "Move Right") << name;
        }
        EXPECT_EQ(window->textLabel1Action->isVisible(), c.action == window->m_dataAction);
    }
}

// Each graph's first scene is a first use of its GL context, which costs
// the most of a paint: the window shows with none made, then the graphs
// make theirs one an event-loop turn, the contour graph first, so that the
// window's thread is never held for all three at once.
TEST_F(LineoutWindowGL, TheGraphsMakeTheirFirstScenesInTurnsOfTheirOwn)
{
    ShowRegion(MakeR1());
    // Counts the turns of the event loop: a timer of no wait fires once in
    // each.
    int turns = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&turns] { ++turns; });
    // The timer can fire only once the event loop runs, so turns stays 0 through the set-up below,
    // and counting begins with the wait.
    turn.start(0);
    // Nothing from here to the connections below may run the event loop: a first scene made in
    // between would go by unrecorded, and the wait for three of them would time out.
    source->GetToolBarContour()->DoLineOut();
    window = VLineoutWindow::FindWindowOf(plot);
    ASSERT_NE(window, nullptr);
    // Listed in the order the graphs are to take their turns; the checks below compare positions
    // in this list with the order in which the first scenes came.
    const QList<VLineoutWidget*> graphs{window->GetContourGraph(), window->GetVerticalGraph(),
                                        window->GetHorizontalGraph()};
    for (const VLineoutWidget* graph : graphs) {
        EXPECT_EQ(graph->ScenesMade(), 0) << "made while the window was shown";
    }
    struct FirstScene {
        int graph;
        int turn;
        // Whether each graph had made a scene: the contour graph may make
        // more as the line-outs come.
        std::vector<bool> scenesOfAll;
    };
    std::vector<FirstScene> firsts;
    for (int i = 0; i < graphs.size(); ++i) {
        QObject::connect(graphs[i], &VGLGraphWidget::SceneMade, window, [&, i] {
            // The count already includes the scene being signalled, so 1 means the graph's first;
            // later scenes of the same graph are passed over, and each graph adds at most one
            // record.
            if (graphs[i]->ScenesMade() != 1) {
                return;
            }
            FirstScene first{i, turns, {}};
            for (const VLineoutWidget* graph : graphs) {
                first.scenesOfAll.push_back(graph->ScenesMade() > 0);
            }
            firsts.push_back(first);
        });
    }
    ASSERT_TRUE(QTest::qWaitFor([&firsts] { return firsts.size() == 3; }, 10000));
    EXPECT_FALSE(window->IsHoldingGraphScenes());
    // Row k is the state as the k-th first scene arrives: at the second, the contour and vertical
    // graphs have made a scene and the horizontal one has not.
    const std::vector<std::vector<bool>> scenesAtEachFirst{
        {true, false, false}, {true, true, false}, {true, true, true}};
    for (std::size_t k = 0; k < firsts.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(firsts[k].graph, int(k));
        EXPECT_EQ(firsts[k].scenesOfAll, scenesAtEachFirst[k]);
        if (k > 0) {
            // Strictly greater: an equal count would mean that the event loop did not come round
            // between the two scenes.
            EXPECT_GT(firsts[k].turn, firsts[k - 1].turn) << "two first scenes in one turn";
        }
    }
}

// Making a graph's GL context costs about as much as its first scene: the
// window shows with none made, and each graph takes its place (and makes its
// context) in a turn of its own, the contour graph first, also when the user
// hides one with the View menu or closes the window before its turn.
TEST_F(LineoutWindowGL, TheGraphsMakeTheirGLContextsInTurnsOfTheirOwn)
{
    ShowRegion(MakeR1());
    enum class BeforeTheTurns { Nothing, HideTheVerticalLineOut, CloseTheWindowAWhile };
    const struct {
        const char* name;
        BeforeTheTurns before;
        // Contour, vertical, horizontal.
        std::vector<bool> contextsAtTheEnd;
    } cases[] = {
        {"nothing", BeforeTheTurns::Nothing, {true, true, true}},
        {"the vertical line-out hidden", BeforeTheTurns::HideTheVerticalLineOut, {true, false, true}},
        {"the window closed a while", BeforeTheTurns::CloseTheWindowAWhile, {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs new graphs, since those of the last case already have their contexts.
        // The guarded pointer is null when there is no window, and deleting null does nothing.
        delete window.data();
        source->GetToolBarContour()->DoLineOut();
        window = VLineoutWindow::FindWindowOf(plot);
        ASSERT_NE(window, nullptr);
        const QList<VLineoutWidget*> graphs{window->GetContourGraph(), window->GetVerticalGraph(),
                                            window->GetHorizontalGraph()};
        // A QOpenGLWidget's context() is null until the widget has been initialised, and asking
        // for it does not make one, so this can be read at any moment without disturbing the
        // turns.
        const auto contexts = [&graphs] {
            std::vector<bool> made;
            for (const VLineoutWidget* graph : graphs) {
                made.push_back(graph->context() != nullptr);
            }
            return made;
        };
        // Checked before the event loop has run since the window was shown, so this catches a
        // context made within the DoLineOut call itself.
        EXPECT_EQ(contexts(), (std::vector<bool>{false, false, false})) << "made as the window was shown";
        // The contexts at each turn of the event loop: a timer of no wait
        // fires once in each.
        std::vector<std::vector<bool>> atEachTurn{contexts()};
        QTimer turn;
        QObject::connect(&turn, &QTimer::timeout, [&] { atEachTurn.push_back(contexts()); });
        turn.start(0);
        if (c.before == BeforeTheTurns::HideTheVerticalLineOut) {
            window->DoViewVLineout(false);
        } else if (c.before == BeforeTheTurns::CloseTheWindowAWhile) {
            // A closed window keeps its graphs waiting: 200 ms of event loop bring no context, the
            // window still reports that it holds them, and showing it again makes none at once
            // either. The turns are taken only in the wait below.
            window->close();
            QTest::qWait(200);
            EXPECT_EQ(contexts(), (std::vector<bool>{false, false, false})) << "made while the window was closed";
            EXPECT_TRUE(window->IsHoldingGraphScenes());
            window->show();
            EXPECT_EQ(contexts(), (std::vector<bool>{false, false, false})) << "made as the window was shown again";
        }
        // Must also come true with the vertical graph hidden: a hidden graph takes its turn and is
        // placed like the others, only without a context, so it does not hold up the horizontal
        // graph behind it.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->IsHoldingGraphScenes(); }, 10000));
        turn.stop();
        EXPECT_EQ(contexts(), c.contextsAtTheEnd);
        for (std::size_t k = 1; k < atEachTurn.size(); ++k) {
            const auto made = [](const std::vector<bool>& of) { return std::count(of.begin(), of.end(), true); };
            // A turn may add one context or none. Going from {true, false, false} to {true, true,
            // false} is 1 to 2 and passes; going straight to all three would be 1 to 3 and fail.
            EXPECT_LE(made(atEachTurn[k]), made(atEachTurn[k - 1]) + 1) << "two contexts made in turn " << k;
        }
        for (const VLineoutWidget* graph : graphs) {
            EXPECT_TRUE(window->IsGraphPlaced(graph));
        }
        EXPECT_EQ(window->GetVerticalGraph()->isVisible(), c.before != BeforeTheTurns::HideTheVerticalLineOut);
        if (c.before == BeforeTheTurns::HideTheVerticalLineOut) {
            // Shown again, it makes its context and its scene then.
            window->DoViewVLineout(true);
            EXPECT_TRUE(QTest::qWaitFor([&graphs] { return graphs[1]->ScenesMade() > 0; }, 10000));
            EXPECT_NE(graphs[1]->context(), nullptr);
        }
    }
}

// Each step starts from line-out mode, and the return to select mode must show in the checked
// action as well as in the cursor modes of all three graphs.
TEST_F(LineoutWindowGL, ZoomOutRescalingAndHidingReturnToSelectMode)
{
    ShowRegion(MakeR1());
    OpenWindow();
    const std::function<void()> steps[] = {
        [this] { window->m_zoomOutAction->trigger(); },
        [this] { window->m_rescaleXAction->trigger(); },
        [this] { window->m_rescaleYAction->trigger(); },
        [this] { window->m_rescaleAllAction->trigger(); },
        [this] { window->hide(); },
    };
    for (const auto& step : steps) {
        // Makes each step independent of the one before, which may have left the window hidden; on
        // a visible window it changes nothing.
        window->show();
        window->m_lineoutAction->trigger();
        // Makes sure that the mode really is line-out before the step, so that finding 0
        // afterwards shows a change.
        ASSERT_EQ(contour->GetCursorMode(), 4);
        step();
        ExpectMode(window->m_selectAction, 0, 0);
    }
}

TEST_F(LineoutWindowGL, TheTitleAndAxesEditorsOnlyWarn)
{
    ShowRegion(MakeR1());
    OpenWindow();
    // Made after the window has opened, so that only the messages of the three editor calls are
    // compared. The whole list is matched, in order, so an extra warning fails the test too.
    RecordingQtMessages warnings(QtWarningMsg);
    window->m_editXTitle->trigger();
    window->m_editYTitle->trigger();
    window->DoEditAxesProperties();
    EXPECT_EQ(RecordingQtMessages::Texts(), (QStringList{"VLineoutWindowBase::DoEditXTitle(): Not implemented yet",
                                                       "VLineoutWindowBase::DoEditYTitle(): Not implemented yet",
                                                       "VLineoutWindowBase::DoEditAxesProperties(): Not implemented yet"}));
}

// Records the keys that reach it.
class KeySpy : public QWidget {
public:
    QList<int> keys;

protected:
    // The base class would ignore the event; not calling it leaves the event accepted, so a key
    // recorded here goes no further.
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

// A key the embedded window ignores travels on to its parent, so the parent's record shows which
// keys were used up. Outside line-out mode Right arrives there; in line-out mode the four arrows
// do not, but A still does.
TEST_F(LineoutWindowGL, ArrowKeysMoveTheCrossHairOnlyInLineOutMode)
{
    ShowRegion(MakeR1());
    KeySpy parent;
    // The parent owns this window and deletes it when it goes out of scope; the fixture's own
    // window pointer is not used in this test.
    auto* embedded = new VLineoutWindow(plot, &parent, nullptr, Qt::Widget);
    // A main window is a window of its own unless told otherwise; only
    // then do the keys it ignores reach its parent.
    embedded->setWindowFlags(Qt::Widget);
    auto* layout = new QVBoxLayout(&parent);
    layout->addWidget(embedded);
    parent.resize(700, 600);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::qWait(100);
    VLineoutWidget* graph = embedded->GetContourGraph();
    const auto press = [embedded](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers at once and returns after any passing on to the parent, so the result
        // can be checked straight after the press.
        QApplication::sendEvent(embedded, &event);
    };
    press(Qt::Key_Right);
    EXPECT_EQ(parent.keys, QList<int>{Qt::Key_Right});
    embedded->m_lineoutAction->trigger();
    graph->PlaceCrossHair(QPoint(100, 100));
    const struct {
        int key;
        // Pixel y grows downwards, so Down adds 1 to y. The four moves go round a one-pixel
        // square: (100, 100) to (101, 100), (101, 101), (100, 101) and back.
        QPoint expected;
    } moves[] = {{Qt::Key_Right, {101, 100}}, {Qt::Key_Down, {101, 101}}, {Qt::Key_Left, {100, 101}},
                 {Qt::Key_Up, {100, 100}}};
    for (const auto& move : moves) {
        press(move.key);
        EXPECT_EQ(graph->GetCrossHairPixel(), move.expected);
    }
    EXPECT_EQ(parent.keys, QList<int>{Qt::Key_Right});
    press(Qt::Key_A);
    EXPECT_EQ(parent.keys, (QList<int>{Qt::Key_Right, Qt::Key_A}));
}

// The last column is width - 1 and the last row height - 1: in a graph 300 pixels wide, a step
// right from 299 must leave the cross-hair at 299.
TEST_F(LineoutWindowGL, TheCrossHairStopsAtEveryEdgeOfTheGraph)
{
    ShowRegion(MakeR1());
    OpenWindow();
    const int right = contour->width() - 1;
    const int bottom = contour->height() - 1;
    const struct {
        QPoint at;
        int dx, dy;
    } refused[] = {{{0, 50}, -1, 0}, {{right, 50}, 1, 0}, {{50, 0}, 0, -1}, {{50, bottom}, 0, 1}};
    for (const auto& step : refused) {
        contour->PlaceCrossHair(step.at);
        // The normalised point is compared exactly, not within a pixel: a refused move must not
        // alter it even by rounding it through a pixel and back.
        const VVector3D before = contour->GetCrossHairPoint();
        contour->MoveCrossHair(step.dx, step.dy);
        EXPECT_EQ(contour->GetCrossHairPixel(), step.at);
        EXPECT_EQ(contour->GetCrossHairPoint().x(), before.x());
        EXPECT_EQ(contour->GetCrossHairPoint().y(), before.y());
    }
}

// In line-out mode the cross-hair follows the mouse with no button held, which needs mouse
// tracking. A move by button turns tracking off, so that a slight stir of the mouse does not undo
// the step.
TEST_F(LineoutWindowGL, AfterAKeyMoveTheMouseNoLongerDragsTheCrossHair)
{
    ShowRegion(MakeR1());
    OpenWindow();
    ASSERT_EQ(contour->GetCursorMode(), 4);
    EXPECT_TRUE(contour->hasMouseTracking());
    contour->PlaceCrossHair(QPoint(100, 100));
    MoveButton("Move Right")->click();
    EXPECT_FALSE(contour->hasMouseTracking());
    const VVector3D before = contour->GetCrossHairPoint();
    // A move with no button down. Qt drops such an event for a widget without mouse tracking, so
    // the cross-hair must stay at (101, 100), one pixel right of where it was put.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), contour->mapToGlobal(QPointF(40, 40)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(contour, &move);
    EXPECT_EQ(contour->GetCrossHairPoint().x(), before.x());
    EXPECT_EQ(contour->GetCrossHairPixel(), QPoint(101, 100));
    // Line-out mode is left and entered again, which gives the mouse its hold on the cross-hair
    // back.
    window->m_selectAction->trigger();
    window->m_lineoutAction->trigger();
    EXPECT_TRUE(contour->hasMouseTracking());
}

// The region spans x 0 to 3 and y 0 to 20. The zoom goes to about x 1 to 2.5 and y 5 to 18, which
// keeps the cross-hair's data point (1.7, 12) in view.
TEST_F(LineoutWindowGL, TheCrossHairKeepsItsDataPointWhenTheContourGraphZooms)
{
    ShowRegion(MakeR1());
    OpenWindow();
    CrossHairAt(1.7, 12);
    VGraphLayer* layer = contour->GetActiveLayer();
    // The cross-hair's point is normalised to the axes, so it is turned into data values with the
    // axes' range at the time of each call: once before the zoom and once after it.
    const auto data = [layer, this] {
        const VVector3D point = contour->GetCrossHairPoint();
        return std::pair{VGraphLayer::AxisNormalizedToData(layer->GetAxis(0), point.x()),
                         VGraphLayer::AxisNormalizedToData(layer->GetAxis(1), point.y())};
    };
    const auto [x0, y0] = data();
    // Both corners are turned into pixels before the zoom, while the axes still have the range
    // they are meant for.
    const QPoint low = PixelOf(1, 5);
    const QPoint high = PixelOf(2.5, 18);
    layer->ZoomToRect(low.x(), low.y(), high.x(), high.y());
    const auto [x1, y1] = data();
    // One pixel of the zoomed axes.
    const double xSpan = (layer->GetAxis(0)->GetAxisData().GetMax() - layer->GetAxis(0)->GetAxisData().GetMin()) /
                         contour->width();
    const double ySpan = (layer->GetAxis(1)->GetAxisData().GetMax() - layer->GetAxis(1)->GetAxisData().GetMin()) /
                         contour->height();
    // Shows that the zoom took place; without it the two comparisons below would hold trivially.
    EXPECT_LT(layer->GetAxis(0)->GetAxisData().GetMax(), 3);
    EXPECT_NEAR(x1, x0, xSpan);
    EXPECT_NEAR(y1, y0, ySpan);
    // The source graph shares the zoom.
    EXPECT_EQ(source->GetActiveLayer()->GetAxis(0)->GetAxisData().GetMax(),
              layer->GetAxis(0)->GetAxisData().GetMax());
}

// The cross-hair starts in the last column, so after the window shrinks its old pixel would lie
// outside the graph. The normalised point must stay exactly the same while the pixel is brought
// within the new size.
TEST_F(LineoutWindowGL, ResizingKeepsTheNormalisedPositionAndTheCrossHairInside)
{
    ShowRegion(MakeR1());
    OpenWindow();
    contour->PlaceCrossHair(QPoint(contour->width() - 1, contour->height() / 2));
    const VVector3D before = contour->GetCrossHairPoint();
    const int oldWidth = contour->width();
    window->resize(500, 450);
    // The layout gives the graph its new size only as events are handled, so the narrower width is
    // waited for.
    QTRY_VERIFY(contour->width() < oldWidth);
    QTest::qWait(50);
    EXPECT_EQ(contour->GetCrossHairPoint().x(), before.x());
    EXPECT_EQ(contour->GetCrossHairPoint().y(), before.y());
    EXPECT_LE(contour->GetCrossHairPixel().x(), contour->width() - 1);
    EXPECT_LE(contour->GetCrossHairPixel().y(), contour->height() - 1);
}

TEST_F(LineoutWindowGL, TheGraphsMenusLeaveOutLayersCascadeImportAndTheOtherPlotKind)
{
    ShowRegion(MakeR1());
    OpenWindow();
    for (VLineoutWidget* graph : {contour, horizontal, vertical}) {
        QMenu* popup = OpenContextPopup(graph, QPoint(50, 50));
        ASSERT_NE(popup, nullptr);
        // The titles are gathered before the popup is closed, and it is not touched after that.
        QStringList titles;
        for (QAction* action : popup->actions()) {
            titles << action->text();
        }
        popup->close();
        EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Text", "Axes", "Graph", "Help"}));
        EXPECT_EQ(graph->GetMenuGraph()->FindItem(7005), nullptr);
        EXPECT_EQ(graph->GetMenuFile()->FindItem(4503), nullptr);
        const bool isContour = graph == contour;
        // Of these two items the contour graph has only 7007 and the line graphs have only 7006.
        EXPECT_EQ(graph->GetMenuGraph()->FindItem(7006) == nullptr, isContour);
        EXPECT_EQ(graph->GetMenuGraph()->FindItem(7007) == nullptr, !isContour);
        QAction* rescale = graph->GetAutoRescaleAction();
        // Only the line graphs have an auto-rescale action, and it starts checked, in step with
        // the graph's own setting.
        ASSERT_EQ(rescale == nullptr, isContour);
        if (rescale != nullptr) {
            EXPECT_TRUE(graph->GetMenuGraph()->actions().contains(rescale));
            EXPECT_EQ(rescale->objectName(), "rescale");
            EXPECT_EQ(rescale->text(), "Auto Rescale");
            EXPECT_TRUE(rescale->isChecked());
            EXPECT_TRUE(graph->GetAutoRescale());
        }
        // The refusal must be complete: no layer comes back, and the graph still has its single
        // one.
        EXPECT_EQ(graph->AddLayer("x", "y", "z", 1), nullptr);
        EXPECT_EQ(graph->GetLayers().size(), 1);
    }
}

// What is left differs by case: with no window yet, none is made; a closed one still exists but
// stays hidden; one already shown stays visible. In none of them may a graph have a context after
// the wait.
TEST_F(LineoutWindowGL, OnceTheProgramIsAskedToEndALineOutShowsNoWindowAndMakesNoGLContext)
{
    ShowRegion(MakeR1());
    enum class Window { NoneYet, Closed, JustShown };
    const struct {
        const char* name;
        Window window;
    } cases[] = {
        {"no window yet", Window::NoneYet},
        {"the window closed", Window::Closed},
        {"the window just shown, its graphs waiting", Window::JustShown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete window.data();
        if (c.window != Window::NoneYet) {
            source->GetToolBarContour()->DoLineOut();
            window = VLineoutWindow::FindWindowOf(plot);
            ASSERT_NE(window, nullptr);
            if (c.window == Window::Closed) {
                // Closed before the event loop has run, so its graphs have not had a turn and the
                // count of contexts below must still be 0.
                window->close();
            }
        }
        // Lives to the end of this case only, since the next case has to open its window before a
        // request is made.
        const RequestedTermination request;
        // The window already shown gets no second line-out: that case is about the turns its
        // graphs are still waiting for.
        if (c.window != Window::JustShown) {
            source->GetToolBarContour()->DoLineOut();
        }
        // The turns the graphs would have taken meanwhile.
        QTest::qWait(200);
        const VLineoutWindow* shown = VLineoutWindow::FindWindowOf(plot);
        EXPECT_EQ(shown != nullptr, c.window != Window::NoneYet);
        if (shown == nullptr) {
            continue;
        }
        EXPECT_EQ(shown->isVisible(), c.window == Window::JustShown);
        int contexts = 0;
        for (const VLineoutWidget* graph :
             {shown->GetContourGraph(), shown->GetVerticalGraph(), shown->GetHorizontalGraph()}) {
            contexts += graph->context() != nullptr ? 1 : 0;
        }
        EXPECT_EQ(contexts, 0);
    }
}

TEST_F(LineoutWindowGL, ASecondLineOutShowsTheSameWindow)
{
    ShowRegion(MakeR1());
    OpenWindow();
    window->close();
    EXPECT_FALSE(window->isVisible());
    ExpectMode(window->m_selectAction, 0, 0);
    // topLevelWidgets() lists hidden windows too, so the closed window is counted before the
    // second line-out, and an unchanged count means that it was used again.
    const auto windows = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            count += qobject_cast<VLineoutWindow*>(widget) != nullptr ? 1 : 0;
        }
        return count;
    };
    const int before = windows();
    source->GetToolBarContour()->DoLineOut();
    EXPECT_EQ(windows(), before);
    EXPECT_EQ(VLineoutWindow::FindWindowOf(plot), window.data());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->m_lineoutAction->isChecked());
}

// The source window is made active, and waited for, before each line-out, so that the line-out
// window becoming active can be put down to that request.
TEST_F(LineoutWindowGL, TheWindowOpensInFrontOfItsGraphAndComesForwardAgain)
{
    ShowRegion(MakeR1());
    source->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(source->window()));
    source->GetToolBarContour()->DoLineOut();
    window = VLineoutWindow::FindWindowOf(plot);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.data()));
    // frameGeometry() includes the window's frame, so the line-out window must start at or past
    // the outer right edge, not merely the edge of the contents.
    EXPECT_GE(window->x(), source->window()->frameGeometry().right()) << "beside the graph";

    source->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(source->window()));
    source->GetToolBarContour()->DoLineOut();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.data()));
}

TEST_F(LineoutWindowGL, TickLabelsStandWholeBesideTheAxisTitlesOfEveryGraph)
{
    // Positions a little either side of zero and values of a dense plasma:
    // labels with a sign and with an exponent.
    ShowRegion(MakeR1());
    OpenWindow();
    CrossHairAt(1.5, 15);
    window->resize(560, 470);  // as it opens beside a plot window
    QTest::qWait(100);
    for (VLineoutWidget* graph : {contour, horizontal, vertical}) {
        for (int index = 0; index < 2; ++index) {
            VAxis* axis = graph->GetActiveLayer()->GetAxis(index);
            const double min = index == 0 ? -0.0015 : 2e19;
            const double max = index == 0 ? 0.0005 : 8e19;
            AxisData& data = axis->GetAxisData();
            data.SetMinFixed(true);
            // Both the fixed limits and the current ones are set, and before the default ticks are
            // asked for, so that the labels are those of the new range.
            data.SetFixedMin(min);
            data.SetMin(min);
            data.SetMaxFixed(true);
            data.SetFixedMax(max);
            data.SetMax(max);
            axis->SetDefaultTicks();
        }
        graph->GetActiveLayer()->UpdateTextBoxes();
        QTest::qWait(50);
        SCOPED_TRACE(graph->GetActiveLayer()->GetAxis(0)->CurrentTickLabels().join(" ").toStdString() + " / " +
                     graph->GetActiveLayer()->GetAxis(1)->CurrentTickLabels().join(" ").toStdString());
        // Counts the texts there should be: the visible boxes of the layer, those of the graph
        // itself and a label for each placement on the two axes. The check below is given this
        // number along with the graph.
        const int texts = [graph] {
            int count = 0;
            for (const VGraphTextBox* box : graph->GetActiveLayer()->GetTextBoxes())
                count += box->isVisibleTo(graph) ? 1 : 0;
            for (const VGraphTextBox* box : graph->GetTextBoxes())
                count += box->isVisibleTo(graph) ? 1 : 0;
            for (int index = 0; index < 2; ++index)
                count += int(graph->GetActiveLayer()->GetAxis(index)->ComputeLabelPlacements().size());
            return count;
        }();
        ExpectTextsClearOfDataAndEachOther(*graph, texts);
    }
}

// The plot goes with the source graph at once, while the window is only due for deletion and goes
// when its deferred delete is handled.
TEST_F(LineoutWindowGL, DestroyingTheSourceGraphDeletesTheWindowAndLeavesThePlotToItsOwner)
{
    ShowRegion(MakeR1());
    OpenWindow();
    CrossHairAt(2.5, 15);
    QPointer<VContourPlot> watched = plot;
    delete source.data();
    EXPECT_TRUE(watched.isNull());
    // Carries out pending deleteLater() calls now, for all objects, without running the event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The opposite direction to destroying the source: the window only borrows the plot, so the plot
// stays first in the source's layer, and its record of the line-out layer must be null rather than
// point into the deleted window.
TEST_F(LineoutWindowGL, DeletingTheWindowKeepsThePlotAndClearsItsLineOutRecord)
{
    ShowRegion(MakeR1());
    OpenWindow();
    delete window.data();
    ASSERT_FALSE(source.isNull());
    EXPECT_EQ(plot->GetLineoutLayer(), nullptr);
    EXPECT_TRUE(source->ContainsPlot(plot));
    EXPECT_EQ(source->GetActiveLayer()->GetFirstPlot(), plot);
    // A new request makes a new window.
    OpenWindow();
    EXPECT_EQ(contour->GetActiveLayer()->GetFirstPlot(), plot);
}

// DeletePlot reports success although the plot lives on: for a borrowed plot it only takes it out
// of this graph. The plot's layer is the source's, and stays so.
TEST_F(LineoutWindowGL, TheContourGraphLetsItsBorrowedPlotGoWithoutDeletingIt)
{
    ShowRegion(MakeR1());
    OpenWindow();
    QPointer<VContourPlot> watched = plot;
    EXPECT_TRUE(contour->IsBorrowedPlot(plot));
    EXPECT_TRUE(contour->DeletePlot(plot, true, false, false));
    ASSERT_FALSE(watched.isNull());
    EXPECT_FALSE(contour->ContainsPlot(plot));
    EXPECT_TRUE(contour->GetActiveLayer()->IsEmpty());
    EXPECT_EQ(plot->GetLayer(), source->GetActiveLayer());
    EXPECT_EQ(source->GetActiveLayer()->GetFirstPlot(), plot);
}

TEST_F(LineoutWindowGL, RemovingThePlotFromItsGraphDeletesTheWindow)
{
    ShowRegion(MakeR1());
    OpenWindow();
    source->DeletePlot(plot, true, false, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// Two refusals: first with no region shown, then with a line plot first in the active layer.
TEST_F(LineoutWindowGL, LineOutNeedsAContourPlotFirstInTheActiveLayer)
{
    source->GetToolBarContour()->DoLineOut();
    VGraphLayer* lines = source->AddLayer("x", "y", "z", 1);
    auto* line = new VPlotData(QStringLiteral("y"), DoubleArray{0, 1}, DoubleArray{1, 2}, source);
    // Asserted, so that the second request is turned down for the kind of plot and not because the
    // layer is empty.
    ASSERT_TRUE(lines->AddLinePlot(line, VGraphLayer::NoLineColor(), false, false, false, false));
    source->SetActiveLayer(lines);
    source->GetToolBarContour()->DoLineOut();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<VLineoutWindow*>(widget), nullptr);
    }
}

TEST_F(LineoutWindowGL, TheWindowTakesTheSourceGraphsFolderAndKeepsTheLibraryHelpFolder)
{
    // This path is static, shared by all graphs in the process, so it is emptied again at the end
    // for the tests that follow.
    VGLGraphWidget::SetPlotHelpPath(QStringLiteral("/opt/didevod/help"));
    // Set before the window opens, which is when the window and its three graphs take the folder
    // over.
    source->SetDirectory(QStringLiteral("/data/run7/"));
    ShowRegion(MakeR1());
    OpenWindow();
    EXPECT_EQ(window->GetWorkingDir(), "/data/run7/");
    for (VLineoutWidget* graph : {contour, horizontal, vertical}) {
        EXPECT_EQ(graph->GetDirectory(), "/data/run7/");
    }
    EXPECT_EQ(window->GetHelpPath(), "/opt/didevod/help/VeltarPlot");
    EXPECT_EQ(VGLGraphWidget::GetHelpPath(), "/opt/didevod/help/VeltarPlot");
    EXPECT_EQ(window->windowTitle(), "Line Outs - Source");
    VGLGraphWidget::SetPlotHelpPath(QString());
}

// The library's folder is added unless the path already has it as a whole component, in any case
// and at any depth. A component that merely begins with the name does not count, so the last row
// still gets the folder added.
TEST_F(LineoutWindowGL, TheHelpFolderIsNamedOnce)
{
    ShowRegion(MakeR1());
    OpenWindow();
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {
        {"/opt/help", "/opt/help/VeltarPlot"},
        {"/opt/help/VeltarPlot", "/opt/help/VeltarPlot"},
        {"/opt/help/veltarplot/", "/opt/help/veltarplot/"},
        {"/opt/html/VeltarPlot/pages", "/opt/html/VeltarPlot/pages"},
        {"/opt/VeltarPlotExtra", "/opt/VeltarPlotExtra/VeltarPlot"},
    };
    for (const auto& c : cases) {
        window->SetHelpPath(QString::fromLatin1(c.given));
        EXPECT_EQ(window->GetHelpPath(), c.expected) << c.given;
        // Feeding the result back in must change nothing, or the folder would be added again each
        // time the path is passed on.
        window->SetHelpPath(window->GetHelpPath());
        EXPECT_EQ(window->GetHelpPath(), c.expected) << c.given;
    }
}

// The largest double stands for no z value, and the read-out then ends after y. Zero is an
// ordinary value and is shown. Numbers have six significant digits, so 1234567 reads 1.23457e+06.
TEST_F(LineoutWindowGL, TheReadOutShowsZOnlyBelowTheLargestDouble)
{
    ShowRegion(MakeR1());
    OpenWindow();
    window->ShowReadout(1, 2, 1.7976931348623157e308);
    EXPECT_EQ(window->textLabel1->text(), "x = 1, y = 2");
    window->ShowReadout(1234567, 0.00001, 0);
    EXPECT_EQ(window->textLabel1->text(), "x = 1.23457e+06, y = 1e-05,  z = 0");
}

}  // namespace
