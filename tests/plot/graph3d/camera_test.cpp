// The 3-D camera: drags, the wheel and the keys, first on the view alone,
// then through real Qt events on a 400 x 400 graph with a 3-D contour layer.

#include "plot/plot_template.h"
#include "plot/view_3d.h"
#include "tests/plot/graph3d/graph3d_fixture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace didevod::test;

// Elevation bound in radians, reached with either sign and just under pi/2 (1.5708), so the eye
// never gets directly above or below the scene.
constexpr double kHighestElevation = 1.555089525;

TEST(Camera3D, LeftDragsTurnInWholeDegreesAndWrapWithTheSignOfTheSum)
{
    // dx and dy are pixels. dy drives the x rotation and dx the z rotation, each at 720 degrees
    // per full widget side, so one pixel of 400 is 1.8 degrees.
    struct Case {
        double startX, startZ;
        int dx, dy;
        double rotationX, rotationZ;
    };
    // The fraction is cut toward zero, not floored: 15 + 1.8 = 16.8 gives 16, and 0 - 1.8 gives -1
    // rather than -2.
    const Case cases[] = {
        {15, 15, 0, 100, 195, 15},       // a quarter of the height turns 180 degrees
        {15, 15, 100, 0, 15, 195},       // a quarter of the width likewise about z
        {350, 0, 0, 11, 9, 0},           // 350 + 19.8 = 369.8 -> 369 -> 9
        {-350, 0, 0, -11, -9, 0},        // the remainder keeps the sign of the sum
        {15, 15, 0, 1, 16, 15},          // 1.8 degrees, the fraction dropped
        {0, 0, 0, -1, -1, 0},
    };
    for (const Case& c : cases) {
        View3D view;
        view.rotation = {c.startX, 0, c.startZ};
        view.Drag(c.dx, c.dy, 400, 400, true);
        EXPECT_EQ(view.rotation[0], c.rotationX) << "from " << c.startX << " by " << c.dy;
        EXPECT_EQ(view.rotation[2], c.rotationZ) << "from " << c.startZ << " by " << c.dx;
    }
    // In a 720-pixel-high widget a pixel is a degree.
    const std::pair<double, int> wraps[] = {{350, 20}, {-350, -20}};
    // 350 + 20 = 370 wraps to 10, and -350 - 20 = -370 wraps to -10, not to 350.
    const double wrapped[] = {10, -10};
    for (int i = 0; i < 2; ++i) {
        View3D view;
        view.rotation[0] = wraps[i].first;
        view.Drag(0, wraps[i].second, 720, 720, true);
        EXPECT_EQ(view.rotation[0], wrapped[i]);
    }
}

TEST(Camera3D, KeyModesActOnTheirOwnPartOfTheView)
{
    // The predicate looks only at the fields its mode should change, and what names the failing
    // row. leftAlone is false when the left button is not the only one held.
    struct Case {
        int key;
        bool leftAlone;
        int dx, dy;
        std::function<bool(const View3D&)> expected;
        const char* what;
    };
    // Expected values follow from the share of the 400 pixels dragged: 100 moves by 1.0, with down
    // being negative y, and 40 gives a scale exponent of 1. Shrinking exponents are mirrored as 2
    // - exp(-1), about 1.632, so an upward drag still enlarges.
    const Case cases[] = {
        {View3D::kMoveKey, true, 100, 100,
         [](const View3D& v) { return v.translation[0] == 1.0 && v.translation[1] == -1.0; }, "move"},
        {View3D::kScaleKey, true, 40, 0,
         [](const View3D& v) { return std::abs(v.scale[0] - std::exp(1.0)) < 1e-12 && v.scale[2] == 1.0; },
         "scale x"},
        {View3D::kScaleKey, true, 0, -40,
         [](const View3D& v) { return std::abs(v.scale[2] - (2.0 - std::exp(-1.0))) < 1e-12; }, "scale z"},
        {View3D::kScaleKey, false, 0, -40,
         [](const View3D& v) { return std::abs(v.scale[1] - (2.0 - std::exp(-1.0))) < 1e-12; }, "scale y"},
        {View3D::kNoKey, false, 100, 0, [](const View3D& v) { return v.rotation[1] == 180.0; }, "turn y"},
        {View3D::kZoomKey, false, 0, 100, [](const View3D& v) { return v.zoom == 1.0; }, "zoom needs left"},
        {View3D::kOrbitKey, true, 100, 0,
         [](const View3D& v) {
             // A quarter of the width orbits by 3.1415 radians, and the eye follows on a circle of
             // radius 2.
             return std::abs(v.azimuth - 3.1415) < 1e-12 && std::abs(v.eye[0] - 2 * std::sin(3.1415)) < 1e-12;
         },
         "orbit"},
    };
    for (const Case& c : cases) {
        // A fresh view for each row, since drags accumulate and would otherwise leak into the next
        // expectation.
        View3D view;
        view.keyMode = c.key;
        view.Drag(c.dx, c.dy, 400, 400, c.leftAlone);
        EXPECT_TRUE(c.expected(view)) << c.what;
    }
}

TEST(Camera3D, ScalesAndZoomStayFiniteAndNotNegative)
{
    View3D view;
    view.keyMode = View3D::kZoomKey;
    // A drag over the full height is enough to reach the floor, so the zoom stops at exactly 0
    // instead of turning negative.
    view.Drag(0, 400, 400, 400, true);
    EXPECT_EQ(view.zoom, 0.0);
    // This delta is close to the largest 32-bit int, so an unbounded exponential step would end in
    // infinity.
    view.Wheel(2'000'000'000);
    EXPECT_TRUE(std::isfinite(view.zoom));
    // Taken after the wheel step, so the two drags below, with a zero width and a negative height,
    // are compared with the current state and must change nothing.
    const View3D before = view;
    view.Drag(10, 10, 0, 400, true);
    view.Drag(10, 10, 400, -1, true);
    EXPECT_EQ(view.zoom, before.zoom);
    EXPECT_EQ(view.rotation, before.rotation);
}

// The graph with a surface, fed real Qt events.
class CameraEvents : public ::testing::Test, public Graph3DFixture {
protected:
    // The surface is added before each test body, and the window is never shown, because the
    // events are handed straight to the widget.
    void SetUp() override { AddSurface(MakeGridRegion(5, -1, 1, -1, 1, Paraboloid)); }

    // Qt separates the button that caused an event from the buttons held during it: a move has no
    // causing button, and a release no longer lists the released one.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The event can live on the stack because sendEvent returns only after it has been
        // handled.
        QMouseEvent event(type, QPointF(at), graph->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(graph.get(), &event);
    }

    // The whole distance is covered by a single move, so the fraction of a degree is dropped once.
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, from, button, button);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, button);
        Mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }

    // Vertical drags inside the widget adding up to about total pixels.
    void DragVertically(int total)
    {
        // Each stroke runs between rows 10 and 390 to stay inside the widget. The total is rounded
        // up to whole strokes: 2000 takes six, or 2280 pixels, and -4000 takes eleven.
        const int step = total > 0 ? 380 : -380;
        for (int done = 0; std::abs(done) < std::abs(total); done += step) {
            Drag(QPoint(200, step > 0 ? 10 : 390), QPoint(200, step > 0 ? 390 : 10));
        }
    }

    bool Key(QEvent::Type type, int key, bool autoRepeat = false)
    {
        // Sent directly, so the widget needs no keyboard focus. The accepted flag tells whether
        // the graph used the key or left it for a parent.
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(graph.get(), &event);
        return event.isAccepted();
    }

    bool Wheel(int delta)
    {
        // The delta is the vertical angle in eighths of a degree, so 120 is one 15-degree notch.
        // The pixel delta stays null.
        QWheelEvent event(QPointF(200, 200), graph->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(graph.get(), &event);
        return event.isAccepted();
    }

    const View3D& View() const { return graph->GetView(); }
};

TEST_F(CameraEvents, OneQuarterHeightMoveTurnsHalfAround)
{
    // 100 of 400 pixels is 180 degrees, added to the initial 15.
    Drag(QPoint(200, 100), QPoint(200, 200));
    EXPECT_EQ(View().rotation[0], 195.0);
}

TEST_F(CameraEvents, OnePixelMovesDropTheirFractions)
{
    Mouse(QEvent::MouseButtonPress, QPoint(200, 50), Qt::LeftButton, Qt::LeftButton);
    // Each of the 100 moves adds 1.8 degrees and is cut to a whole degree, so the angle grows by 1
    // per move: 15 becomes 115, where one 100-pixel move gives 195.
    for (int y = 51; y <= 150; ++y) {
        Mouse(QEvent::MouseMove, QPoint(200, y), Qt::NoButton, Qt::LeftButton);
    }
    EXPECT_EQ(View().rotation[0], 115.0);
}

TEST_F(CameraEvents, MovesWithoutAButtonOrOutsideTheWidgetTurnNothing)
{
    graph->setMouseTracking(true);
    Mouse(QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    // The second move would reveal a drag origin wrongly kept from the first: 290 pixels are 522
    // degrees, which would turn 15 into 177.
    Mouse(QEvent::MouseMove, QPoint(300, 300), Qt::NoButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, QPoint(200, 200), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPoint(200, 400), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(View().rotation, (std::array<double, 3>{15, 0, 15}));
}

TEST_F(CameraEvents, HeldEOrbitsTheEyeUpToTheElevationLimit)
{
    EXPECT_TRUE(Key(QEvent::KeyPress, Qt::Key_E));
    DragVertically(2000);
    EXPECT_DOUBLE_EQ(View().elevation, kHighestElevation);
    EXPECT_DOUBLE_EQ(View().eye[1], 2 * std::sin(kHighestElevation));
    // Starts from the upper limit, so the strokes must cross the whole range before they reach the
    // lower one.
    DragVertically(-4000);
    EXPECT_DOUBLE_EQ(View().elevation, -kHighestElevation);
    Key(QEvent::KeyRelease, Qt::Key_E);
    EXPECT_EQ(View().keyMode, View3D::kNoKey);
}

TEST_F(CameraEvents, HeldZDraggedDownCollapsesTheZoomToZero)
{
    Key(QEvent::KeyPress, Qt::Key_Z);
    DragVertically(2000);
    EXPECT_EQ(View().zoom, 0.0);
}

TEST_F(CameraEvents, OneWheelNotchAddsToTheZoom)
{
    EXPECT_TRUE(Wheel(120));
    // 1.127497 is exp(0.12), the result of a delta of 120 on the initial zoom of 1.
    EXPECT_NEAR(View().zoom, 1.127497, 1e-6);
}

TEST_F(CameraEvents, EscapeRestoresTheInitialView)
{
    // No key is released in between: each press replaces the mode, so the three drags disturb the
    // translation, the eye and the scale in turn, and the wheel disturbs the zoom.
    Key(QEvent::KeyPress, Qt::Key_M);
    Drag(QPoint(100, 100), QPoint(150, 180));
    Key(QEvent::KeyPress, Qt::Key_E);
    Drag(QPoint(100, 100), QPoint(150, 180));
    Key(QEvent::KeyPress, Qt::Key_S);
    Drag(QPoint(100, 100), QPoint(150, 180));
    Wheel(360);
    EXPECT_TRUE(Key(QEvent::KeyPress, Qt::Key_Escape));
    // A default-constructed view is the reference for what Escape must restore.
    const View3D initial;
    EXPECT_EQ(View().eye, initial.eye);
    EXPECT_EQ(View().up, initial.up);
    EXPECT_EQ(View().rotation, initial.rotation);
    EXPECT_EQ(View().translation, initial.translation);
    EXPECT_EQ(View().scale, initial.scale);
    EXPECT_EQ(View().zoom, 1.0);
    EXPECT_EQ(View().keyMode, View3D::kNoKey);
}

TEST_F(CameraEvents, AutoRepeatedAndOtherKeysAreLeftToTheParent)
{
    EXPECT_FALSE(Key(QEvent::KeyPress, Qt::Key_E, true));
    EXPECT_EQ(View().keyMode, View3D::kNoKey);
    Key(QEvent::KeyPress, Qt::Key_S);
    // A held key can deliver repeated releases, which must not end the mode while the key is still
    // down.
    EXPECT_FALSE(Key(QEvent::KeyRelease, Qt::Key_S, true));
    EXPECT_EQ(View().keyMode, View3D::kScaleKey);
    // An unbound key is not accepted, yet pressing it still ends the current mode.
    EXPECT_FALSE(Key(QEvent::KeyPress, Qt::Key_A));
    EXPECT_EQ(View().keyMode, View3D::kNoKey);
    EXPECT_EQ(graph->focusPolicy(), Qt::WheelFocus);
}

TEST_F(CameraEvents, AWidgetWithoutAreaIgnoresTheWheel)
{
    graph->resize(0, 0);
    EXPECT_FALSE(Wheel(120));
    EXPECT_EQ(View().zoom, 1.0);
}

TEST_F(CameraEvents, ATemplateViewIsTakenOnlyWhenAllOfItIsNumbers)
{
    VPTemplate graphTemplate;
    graph->SetTemplate(&graphTemplate);
    GraphSettings& saved = graphTemplate.Graph();
    saved.rotation = VVector3D(30, 40, 50);
    saved.zoom = 2.5;
    saved.angles = VVector3D(0.5, 0.25, 0);
    // One NaN in the eye rejects the whole saved view, including the valid rotation and zoom set
    // above.
    saved.eye = VVector3D(std::nan(""), 0, 2);
    graph->ApplyTemplateView();
    EXPECT_EQ(View().rotation, (std::array<double, 3>{15, 0, 15}));
    EXPECT_EQ(View().zoom, 1.0);
    saved.eye = VVector3D(0, 1, 2);
    graph->ApplyTemplateView();
    EXPECT_EQ(View().rotation, (std::array<double, 3>{30, 40, 50}));
    // The eye is taken as saved, not recomputed from the angles: an elevation of 0.25 would put
    // its y near 0.495, not 1.
    EXPECT_EQ(View().eye, (std::array<double, 3>{0, 1, 2}));
    EXPECT_EQ(View().azimuth, 0.5);
    EXPECT_EQ(View().elevation, 0.25);
    EXPECT_EQ(View().zoom, 2.5);
    // The template is a local that dies before the fixture's graph, so it is detached first to
    // leave no dangling pointer.
    graph->SetTemplate(nullptr);
}

TEST(Camera2DLayer, WheelAndKeysChangeNothing)
{
    // This test has no fixture, and Qt needs the application object before any widget is created.
    QApplication& application = PlotTestApplication();
    static_cast<void>(application);
    VGLGraphWidget3D graph(nullptr, "X", "Y", "Z", 4, "flat");
    graph.resize(400, 400);
    QWheelEvent wheel(QPointF(200, 200), graph.mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&graph, &wheel);
    // On a 3-D layer this key would start the zoom mode; here both events must stay unaccepted and
    // the view untouched.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);
    QCoreApplication::sendEvent(&graph, &key);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_FALSE(key.isAccepted());
    EXPECT_EQ(graph.GetView().zoom, 1.0);
    EXPECT_EQ(graph.GetView().keyMode, View3D::kNoKey);
}

}  // namespace
