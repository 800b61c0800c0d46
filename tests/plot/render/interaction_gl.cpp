// Picking, rubber-band zoom, cross-hairs and the crowded-area warning on the
// line graph, driven by mouse events at known pixels.

#include "plot/axis.h"
#include "plot/blocking_calls.h"
#include "plot/contour_plot.h"
#include "plot/plot_data_drag.h"
#include "plot/selected_item.h"
#include "tests/plot/render/line_graph_fixture.h"

#include <QDrag>
#include <QMimeData>
#include <QSignalSpy>

#include <vector>

#include <GL/gl.h>

namespace {

using namespace didevod::test;

bool IsCyan(QRgb pixel)
{
    return qRed(pixel) < 60 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

class GraphInteraction : public LineGraphFixture {
protected:
    void ExpectRange(int axis, double min, double max)
    {
        const AxisData& data = Layer()->GetAxis(axis)->GetAxisData();
        EXPECT_NEAR(data.GetMin(), min, 1e-9) << "axis " << axis;
        EXPECT_NEAR(data.GetMax(), max, 1e-9) << "axis " << axis;
    }

    void DragBand(const QPoint& from, const QPoint& to)
    {
        PressAt(graph.get(), from);
        SendMouse(graph.get(), QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        SendMouse(graph.get(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        ReleaseAt(graph.get(), to);
    }
};

TEST_F(GraphInteraction, APressPicksThePointTheAxisOrNothing)
{
    // A second layer above the widget's top edge is active at first.
    VGraphLayer* second = graph->AddLayer("X", "Y", "Z", 1);
    second->SetOrigin(VVector3D(0, 100, 0));
    graph->SetActiveLayer(second);
    QSignalSpy lineSelected(graph.get(), &VGLGraphWidget::LineSelected);
    struct Case {
        QPoint at;
        int kind;
        int a;
        int b;
    };
    const Case cases[] = {
        {{200, 60}, 0, -1, -1},   // empty but inside the box: the layer becomes active
        {{163, 217}, 3, up->GetId(), 3},  // "up" at (3, 3)
        {{200, 320}, 2, 0, -1},   // the x axis line
    };
    for (const Case& c : cases) {
        PressAt(graph.get(), c.at);
        ReleaseAt(graph.get(), c.at);
        const SelectedItem& item = graph->GetSelectedItem();
        EXPECT_EQ(item.GetKind(), c.kind) << c.at.x() << ", " << c.at.y();
        EXPECT_EQ(item.GetA(), c.a) << c.at.x() << ", " << c.at.y();
        EXPECT_EQ(item.GetB(), c.b) << c.at.x() << ", " << c.at.y();
        EXPECT_EQ(graph->GetActiveLayer(), graph->GetLayers().first());
        // A picked line or axis is drawn wide in the highlight colour under itself.
        const QImage image = Grab();
        EXPECT_EQ(AnyNear(image, 153, 227, 3, IsCyan), c.kind == 3) << "up highlighted";
        EXPECT_EQ(AnyNear(image, 250, 320, 3, IsCyan), c.kind == 2) << "x axis highlighted";
    }
    ASSERT_EQ(lineSelected.size(), 1);
    EXPECT_EQ(lineSelected.first().first().toInt(), up->GetId());
}

TEST_F(GraphInteraction, AMoveAfterALinePickDragsThatLineOnce)
{
    int drags = 0;
    QObject* source = nullptr;
    bool carriesPlot = false;
    SetPlotDragRunner([&](QDrag& drag) {
        ++drags;
        source = drag.source();
        carriesPlot = drag.mimeData()->hasFormat(VPlotDataDrag::kMimeType);
        return Qt::IgnoreAction;
    });
    PressAt(graph.get(), QPoint(163, 217));
    SendMouse(graph.get(), QEvent::MouseMove, QPoint(170, 220), Qt::NoButton, Qt::LeftButton);
    SendMouse(graph.get(), QEvent::MouseMove, QPoint(180, 230), Qt::NoButton, Qt::LeftButton);
    ReleaseAt(graph.get(), QPoint(180, 230));
    SetPlotDragRunner(nullptr);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(source, graph.get());
    EXPECT_TRUE(carriesPlot);
}

TEST_F(GraphInteraction, TheRubberBandIsDashedWhileTheButtonIsHeld)
{
    graph->SetCursorMode(1);
    PressAt(graph.get(), QPoint(130, 250));
    SendMouse(graph.get(), QEvent::MouseMove, QPoint(270, 110), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(graph->IsRubberBandShown());
    const QImage image = Grab();
    // Along the band's bottom edge, away from the curves: dashes of eight
    // pixels with gaps between them.
    int drawn = 0;
    int gaps = 0;
    bool last = false;
    int changes = 0;
    for (int column = 132; column <= 150; ++column) {
        const bool black = IsBlack(image.pixel(column, 249)) || IsBlack(image.pixel(column, 250)) ||
                           IsBlack(image.pixel(column, 251));
        drawn += black ? 1 : 0;
        gaps += black ? 0 : 1;
        changes += column > 132 && black != last ? 1 : 0;
        last = black;
    }
    EXPECT_GT(drawn, 6);
    EXPECT_GT(gaps, 6);
    EXPECT_GE(changes, 2);
    ReleaseAt(graph.get(), QPoint(270, 110));
    EXPECT_FALSE(AnyNear(Grab(), 140, 250, 1, IsBlack)) << "the band goes with the release";
}

TEST_F(GraphInteraction, ARubberBandZoomsBothAxesInEitherDirectionAndZoomOutRestores)
{
    graph->SetCursorMode(1);
    for (const auto& [from, to] : {std::pair{QPoint(130, 250), QPoint(270, 110)},
                                   std::pair{QPoint(270, 110), QPoint(130, 250)}}) {
        DragBand(from, to);
        EXPECT_FALSE(graph->IsRubberBandShown());
        ExpectRange(0, 1.25, 8.75);
        ExpectRange(1, 1.25, 8.75);
        Layer()->UndoZoom(true, true);
        ExpectRange(0, -2.5, 12.5);
        ExpectRange(1, -2.5, 12.5);
    }
}

TEST_F(GraphInteraction, CrossHairsAreDrawnInsideTheBoxAndStayOnRepaint)
{
    const QImage before = Grab();
    graph->StartCrossHairs();
    ASSERT_EQ(graph->GetCursorMode(), 4);
    SendMouse(graph.get(), QEvent::MouseMove, QPoint(150, 100), Qt::NoButton, Qt::NoButton);
    SendMouse(graph.get(), QEvent::MouseMove, QPoint(200, 180), Qt::NoButton, Qt::NoButton);
    const QImage crossed = Grab();
    const QImage repainted = Grab();
    for (const QImage& image : {crossed, repainted}) {
        // The earlier place is left clean.
        EXPECT_TRUE(IsBackground(image.pixel(100, 100)));
        EXPECT_TRUE(IsBackground(image.pixel(150, 70)));
        // Black through the pixel (+-1) along the row and the column, from
        // edge to edge of the box.
        auto blackRow = [&image](int row) { return WholeRow(image, row, 62, 338, IsBlack); };
        auto blackColumn = [&image](int column) { return WholeColumn(image, column, 42, 318, IsBlack); };
        EXPECT_TRUE(blackRow(179) || blackRow(180) || blackRow(181));
        EXPECT_TRUE(blackColumn(199) || blackColumn(200) || blackColumn(201));
        // Nothing changes outside the axes box.
        int changedOutside = 0;
        for (int row = 0; row < kGraphPixels; ++row) {
            for (int column = 0; column < kGraphPixels; ++column) {
                const bool inside = column >= 60 && column <= 340 && row >= 40 && row <= 320;
                changedOutside += !inside && image.pixel(column, row) != before.pixel(column, row) ? 1 : 0;
            }
        }
        EXPECT_EQ(changedOutside, 0);
    }
    EXPECT_TRUE(graph->IsCrossHairDrawn());
    EXPECT_NEAR(graph->GetCrossHairPoint().x(), 0.0, 1e-12);
    EXPECT_NEAR(graph->GetCrossHairPoint().y(), 0.0, 1e-12);
}

TEST_F(GraphInteraction, TheCrossHairsPickOnceThePointerRests)
{
    qRegisterMetaType<SelectedItem*>();
    graph->StartCrossHairs();
    QSignalSpy itemSelected(graph.get(), &VGLGraphWidget::ItemSelected);
    SendMouse(graph.get(), QEvent::MouseMove, QPoint(160, 200), Qt::NoButton, Qt::NoButton);
    SendMouse(graph.get(), QEvent::MouseMove, QPoint(163, 217), Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(itemSelected.wait(2000));
    EXPECT_EQ(itemSelected.size(), 1);
    EXPECT_EQ(graph->GetSelectedItem().GetKind(), 3);
    EXPECT_EQ(graph->GetSelectedItem().GetB(), 3);
}

TEST_F(GraphInteraction, ACrowdedPickWarnsOnceAndPicksNothing)
{
    DoubleArray fives(2000, 5.0);
    auto* stack = new VPlotData("stack", fives, fives.Copy(), graph.get());
    Layer()->AddLinePlot(stack, VGraphLayer::NoLineColor(), false, false, false, false);
    for (int press = 0; press < 2; ++press) {
        PressAt(graph.get(), QPoint(200, 180));
        ReleaseAt(graph.get(), QPoint(200, 180));
        EXPECT_EQ(graph->GetSelectedItem().GetKind(), 0);
    }
    EXPECT_EQ(messages.Texts(), QStringList{"Crowded area.  Please expand to select."});
}

TEST_F(GraphInteraction, DataModeReadsThePickedPointAndAStalePickReadsNothing)
{
    qRegisterMetaType<SelectedItem*>();
    graph->SetCursorMode(3);
    QSignalSpy values(graph.get(), &VGLGraphWidget::DataValueSelected);
    PressAt(graph.get(), QPoint(163, 217));
    ReleaseAt(graph.get(), QPoint(163, 217));
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values.first().at(0).toDouble(), 3.0);
    EXPECT_EQ(values.first().at(1).toDouble(), 3.0);
    EXPECT_EQ(values.first().at(2).toDouble(), kMissingValue) << "no z for a line point";
    EXPECT_TRUE(AnyNear(Grab(), 163, 217, 4, IsCyan)) << "the picked point is marked";

    // New data with fewer points: the pick no longer names a point.
    graph->SetLinePlotValues(up, DoubleArray{0, 1}, DoubleArray{0, 1});
    graph->update();
    EXPECT_FALSE(AnyNear(Grab(), 163, 217, 4, IsCyan));
    EXPECT_FALSE(graph->ShowSelectedValue());
    EXPECT_EQ(values.size(), 1);
}

TEST_F(GraphInteraction, CoordinateModeReportsTheDataUnderThePointer)
{
    graph->SetCursorMode(2);
    QSignalSpy clicked(graph.get(), &VGLGraphWidget::DataPointClicked);
    PressAt(graph.get(), QPoint(200, 180));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_NEAR(clicked.first().at(0).toDouble(), 5.0, 1e-9);
    EXPECT_NEAR(clicked.first().at(1).toDouble(), 5.0, 1e-9);
}

// A contour plot of three cells side by side over x 0 to 3: a pick names
// region 0, row 0 and the cell's column after the graph's 4.
class ThreeCellContour : public VContourPlot {
public:
    explicit ThreeCellContour(VGLGraphWidget* graph) : VContourPlot(graph)
    {
        GetRangeMin().Set(0, 0, 0);
        GetRangeMinPositive().Set(1, 1, 1);
        GetRangeMax().Set(3, 1, 0);
    }

    void Draw(VGLGraphWidget*, DrawMode mode, bool, bool) override
    {
        if (mode != kDrawSelect) {
            return;
        }
        for (GLuint column = 0; column < 3; ++column) {
            glPushName(0);
            glPushName(0);
            glPushName(column);
            glBegin(GL_QUADS);
            glVertex2d(column / 3.0 - 0.5, -0.5);
            glVertex2d((column + 1) / 3.0 - 0.5, -0.5);
            glVertex2d((column + 1) / 3.0 - 0.5, 0.5);
            glVertex2d(column / 3.0 - 0.5, 0.5);
            glEnd();
            glPopName();
            glPopName();
            glPopName();
        }
    }
};

TEST(ContourPicking, APressPicksTheCellUnderIt)
{
    PlotTestApplication();
    VGLGraphWidget graph(nullptr, "X", "Y", "Z", 1, "contours");
    graph.resize(kGraphPixels, kGraphPixels);
    graph.GetActiveLayer()->AddContourPlot(new ThreeCellContour(&graph), false, false, false);
    graph.GetActiveLayer()->RescaleVisible();
    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    for (const auto& [x, column] : std::vector<std::pair<int, int>>{{107, 0}, {200, 1}, {293, 2}}) {
        PressAt(&graph, QPoint(x, 180));
        ReleaseAt(&graph, QPoint(x, 180));
        const SelectedItem& item = graph.GetSelectedItem();
        EXPECT_EQ(item.GetKind(), 4);
        EXPECT_EQ(item.GetA(), 0);
        EXPECT_EQ(item.GetB(), 0);
        EXPECT_EQ(item.GetC(), column) << "pressed at x = " << x;
    }
}

TEST_F(GraphInteraction, TheDefaultLayerProjectionShowsTheWholeWidget)
{
    graph->makeCurrent();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    graph->SetLayerProjection(Layer());
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // glOrtho(l, r, b, t, -1, 1) has 2/(r-l), 2/(t-b) on its diagonal and
    // -(r+l)/(r-l), -(t+b)/(t-b) in its last column.
    const double left = -0.7143;
    const double right = 0.7143;
    const double bottom = -0.7857;
    const double top = 0.6429;
    EXPECT_NEAR(2 / m[0], right - left, 1e-4);
    EXPECT_NEAR(-m[12] * (right - left), right + left, 1e-4);
    EXPECT_NEAR(2 / m[5], top - bottom, 1e-4);
    EXPECT_NEAR(-m[13] * (top - bottom), top + bottom, 1e-4);
    EXPECT_NEAR(m[10], -1.0, 1e-12);
}

}  // namespace
