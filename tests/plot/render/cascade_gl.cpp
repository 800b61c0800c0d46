/*
 * Checks the pixels and the picks of a three-curve cascade in a shown window. Expected pixels come
 * from the bounds the cascade itself reports, which ties drawing and picking to its geometry. A
 * pick needs its point set first and leaves its result in the graph's selected item; the double
 * click goes to the pixel just picked, and a recording menu tells which plot it would edit.
 */
#include "plot/graph_menus.h"
#include "plot/selected_item.h"
#include "tests/plot/image_probes.h"
#include "tests/plot/render/cascade_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

namespace {

using namespace didevod::test;

bool IsColor(QRgb pixel, const QColor& color)
{
    // A channel may be off by up to 59, so a slightly blended shade still counts, while black and
    // a full red stay apart.
    return std::abs(qRed(pixel) - color.red()) < 60 && std::abs(qGreen(pixel) - color.green()) < 60 &&
           std::abs(qBlue(pixel) - color.blue()) < 60;
}

bool ColorNear(const QImage& image, const QPointF& at, const QColor& color)
{
    const QPoint centre = at.toPoint();
    // Searches the 5 x 5 pixels about the rounded point; those outside the image are passed over
    // before they are read.
    for (int row = centre.y() - 2; row <= centre.y() + 2; ++row) {
        for (int column = centre.x() - 2; column <= centre.x() + 2; ++column) {
            if (image.rect().contains(column, row) && IsColor(image.pixel(column, row), color)) {
                return true;
            }
        }
    }
    return false;
}

// Records what the Graph menu is asked to edit.
class RecordingGraphMenu : public VMenuGraph {
public:
    explicit RecordingGraphMenu(VGLGraphWidget* graph) : VMenuGraph(graph, nullptr) {}
    void EditLineProperties(PlotDataBase* plot) override { edited.append(plot); }

    QList<PlotDataBase*> edited;
};

class CascadeDrawing : public CascadeFixture {
protected:
    void SetUp() override
    {
        CascadeFixture::SetUp();
        graph->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
    }

    QImage Grab() const { return graph->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The lines fall while the boxes shift right and up, by 23.3 pixels each way (5.8333 % of 400), so
// neighbouring lines lie about 33 pixels apart, far beyond the reach of ColorNear.
TEST_F(CascadeDrawing, EachCurveIsDrawnInItsOwnShiftedBox)
{
    const QImage image = Grab();
    QDir().mkpath(DIDEVOD_SCREENSHOT_DIR);
    image.save(DIDEVOD_SCREENSHOT_DIR "/cascade.png");
    for (int i = 0; i < kCascadeCurves; ++i) {
        const QColor color = plots[std::size_t(i)]->GetColor();
        EXPECT_TRUE(ColorNear(image, PixelOf(i, 5, 5), color)) << "curve " << i << " at its middle";
        EXPECT_TRUE(ColorNear(image, PixelOf(i, 2, 8), color)) << "curve " << i << " near its start";
    }
    // Curve 1 lies half-way between curves 0 and 2, where neither is drawn.
    EXPECT_FALSE(ColorNear(image, PixelOf(1, 5, 5), plots[0]->GetColor()));
}

TEST_F(CascadeDrawing, APickOnAPointOfTheThirdCurveNamesTheCurveAndThePoint)
{
    graph->SetCursorMode(0);
    graph->SetPickPoint(PixelOf(2, 4, 6).toPoint());
    graph->PickAtCursor();
    const SelectedItem& item = graph->GetSelectedItem();
    EXPECT_EQ(item.GetKind(), 3);
    EXPECT_EQ(item.GetA(), 2);
    EXPECT_EQ(item.GetB(), 4);
}

TEST_F(CascadeDrawing, ADoubleClickOnTheThirdCurveEditsTheThirdVisiblePlot)
{
    // Hiding the first curve makes the third visible curve the fourth plot.
    VPlotData* fourth = AddFallingLine("fourth");
    Layer()->RemovePlot(fourth, false, false, false, false, false, false, false);
    Cascade()->AddPlot(fourth, true, true, true, true);
    plots[0]->SetVisible(false, true);
    graph->update();
    // update() only schedules the repaint; the wait lets the event loop run it before the pick.
    QTest::qWait(50);

    auto* menu = new RecordingGraphMenu(graph.get());
    graph->ReplaceMenuGraph(menu);
    graph->SetCursorMode(0);
    // PixelOf reckons with three curves, but the boxes are now sized for four, the hidden one
    // included. Normalised 0 is the box's middle, the line's point (5, 5): 210.77 and 169.23, cut
    // to pixel (210, 169).
    const VCascade::CurveBounds b = Cascade()->BoundsOfCurve(2, 4);
    const QPoint pixel(int((0.0 - b.left) / (b.right - b.left) * kCascadePixels),
                       int(kCascadePixels - (0.0 - b.bottom) / (b.top - b.bottom) * kCascadePixels));
    graph->SetPickPoint(pixel);
    graph->PickAtCursor();
    ASSERT_EQ(graph->GetSelectedItem().GetKind(), 3);
    ASSERT_EQ(graph->GetSelectedItem().GetA(), 2);

    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(pixel), graph->mapToGlobal(QPointF(pixel)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(graph.get(), &click);
    ASSERT_EQ(menu->edited.size(), 1);
    EXPECT_EQ(menu->edited[0], fourth);
}

}  // namespace
