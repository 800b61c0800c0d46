// 3-D contour surfaces on screen: the paraboloid with its box axes and
// labels, the colour at its highest node, picking a cell in depth, repaints
// that only turn the view, and what is not drawn (polar regions, cells
// without a height on a logarithmic z axis).

#include "plot/axis.h"
#include "plot/color_bar.h"
#include "plot/gl_projection.h"
#include "plot/gl_text_service.h"
#include "plot/selected_item.h"
#include "tests/plot/graph3d/graph3d_fixture.h"
#include "tests/plot/image_probes.h"
#include "tests/plot/odd_cells.h"
#include "tests/plot/render/line_graph_fixture.h"

#include <QDir>
#include <QTest>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace didevod::test;

bool IsDark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

// A colour of the map, not the white background or the black axes.
bool IsMapColour(QRgb pixel)
{
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) - std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >
           60;
}

class Surface3DDrawing : public ::testing::Test, public Graph3DFixture {
protected:
    void Show()
    {
        graph->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
    }

    // The widget pixel of a point of the cube, projected with the matrices
    // the graph draws with.
    QPointF Project(double x, double y, double z, double* depth = nullptr)
    {
        graph->makeCurrent();
        glViewport(0, 0, graph->width(), graph->height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.0, 1.0, -1.0, 1.0, -100.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        graph->GetView().ApplyTransform();
        double wx = 0, wy = 0, wz = 0;
        EXPECT_TRUE(ProjectToWindow(&wx, &wy, &wz, x, y, z));
        graph->doneCurrent();
        if (depth != nullptr) {
            *depth = wz;
        }
        return QPointF(wx, graph->height() - wy);
    }

    QImage Grab() const { return graph->GrabGraphImage().convertToFormat(QImage::Format_RGB32); }

    void ShowAxes(bool shown)
    {
        for (int i = 0; i < 3; ++i) {
            Layer()->GetAxis(i)->SetAxisShown(shown);
        }
    }

    // Picks at the widget pixel; the selected item afterwards.
    SelectedItem PickAt(QPointF at)
    {
        graph->SetPickPoint(at.toPoint());
        graph->PickAtCursor();
        return graph->GetSelectedItem();
    }
};

TEST_F(Surface3DDrawing, ParaboloidShowsBoxAxesAndTheTopColourAtItsHighestNode)
{
    VContourPlot3D* plot = AddSurface(MakeGridRegion(5, -1, 1, -1, 1, Paraboloid));
    Show();
    const QImage image = Grab();
    QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR));
    image.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/plot_graph3d_paraboloid.png"));
    // The window as the user sees it, axis titles beside their labels.
    QCoreApplication::processEvents();
    graph->grab().save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/plot_graph3d_window.png"));
    // Axes: the box's edges, and tick labels below the lowest corner.
    double lowest = 0;
    for (double x : {-0.5, 0.5}) {
        for (double y : {-0.5, 0.5}) {
            for (double z : {-0.5, 0.5}) {
                const QPointF at = Project(x, y, z);
                lowest = std::max(lowest, at.y());
                EXPECT_TRUE(AnyNear(image, int(at.x()), int(at.y()), 2, IsDark)) << "corner " << x << y << z;
            }
        }
    }
    EXPECT_GT(InkInside(image, QRect(0, int(lowest) + 4, kGraph3DPixels, kGraph3DPixels)), 50);

    // The nearest of the four highest nodes (the corners of the grid, 2).
    double nearest = 2.0;
    QPointF corner, centre;
    for (double sx : {-0.5, 0.5}) {
        for (double sy : {-0.5, 0.5}) {
            double depth = 0;
            const QPointF at = Project(sx, sy, 0.5, &depth);
            if (depth < nearest) {
                nearest = depth;
                corner = at;
                // The lifted centre of the corner cell: nodes 2, 1.25, 1.25, 0.5.
                centre = Project(0.75 * sx, 0.75 * sy, 0.125);
            }
        }
    }
    // One colour per cell, and values from 1.2 up take the top colour: the
    // corner cell (1.25) shows it right up to the node. The axes through
    // the corner are hidden; the pixel is taken just inside the cell.
    plot->SetMeshShown(false);
    plot->SetShadeModel(VContourPlot::kFlat);
    plot->SetValueRange(VContourPlot::kFlat, 1.2, 0.0, true);
    ShowAxes(false);
    const QImage surface = Grab();
    surface.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/plot_graph3d_paraboloid_flat.png"));
    const QPointF inward = corner + 1.5 * (centre - corner) / std::hypot(centre.x() - corner.x(), centre.y() - corner.y());
    float r = 0, g = 0, b = 0;
    FindColorBar("Default")->MapValue(1.0, &r, &g, &b);
    const QColor top = QColor::fromRgbF(r, g, b);
    const QColor pixel = surface.pixelColor(inward.toPoint());
    EXPECT_NEAR(pixel.red(), top.red(), 3) << "at " << inward.x() << ", " << inward.y();
    EXPECT_NEAR(pixel.green(), top.green(), 3);
    EXPECT_NEAR(pixel.blue(), top.blue(), 3);
}

TEST_F(Surface3DDrawing, APressOnACellPicksThatCell)
{
    AddSurface(MakeGridRegion(5, -1, 1, -1, 1, Paraboloid));
    Show();
    // Cell (row 0, column 1): nodes (-0.5, -1), (0, -1), (-0.5, -0.5), (0, -0.5)
    // with values 1.25, 1, 0.5, 0.25; its lifted centre.
    const double height = (1.25 + 1 + 0.5 + 0.25) / 4 / 2 - 0.5;
    const SelectedItem picked = PickAt(Project(-0.125, -0.375, height));
    EXPECT_EQ(picked.GetKind(), 4);
    EXPECT_EQ(picked.GetA(), 0);
    EXPECT_EQ(picked.GetB(), 0);
    EXPECT_EQ(picked.GetC(), 1);
    // The 3-D contour layer reads the picked cell from its plot.
    double x = 0, y = 0, value = 0;
    Layer()->GetSelectedValue(&picked, &x, &y, &value);
    EXPECT_DOUBLE_EQ(x, -0.25);
    EXPECT_DOUBLE_EQ(y, -0.75);
    EXPECT_DOUBLE_EQ(value, 0.75);
}

TEST_F(Surface3DDrawing, TurningTheViewLiftsNothingAgain)
{
    VContourPlot3D* plot = AddSurface(MakeGridRegion(5, -1, 1, -1, 1, Paraboloid));
    Show();
    Grab();
    const int lifted = plot->GetNormalizationCount();
    EXPECT_EQ(lifted, 1);
    View3D view = graph->GetView();
    view.rotation[2] += 30;
    graph->SetView(view);
    Grab();
    EXPECT_EQ(plot->GetNormalizationCount(), lifted);
    Layer()->GetAxis(2)->GetAxisData().SetMax(4.0);
    Grab();
    EXPECT_EQ(plot->GetNormalizationCount(), lifted + 1);
}

TEST_F(Surface3DDrawing, PolarRegionsAreNotDrawn)
{
    auto* set = NewSet(new RegionData(DoubleArray{0, 1, 2}, DoubleArray{5, 6, 7}, 1, 0.0, 0));
    auto* plot = new VContourPlot3D(set, "Default", graph.get(), false);
    ASSERT_TRUE(Layer()->AddContourPlot3D(plot, false, true, true, true));
    Show();
    ShowAxes(false);
    const QImage image = Grab();
    int coloured = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            coloured += IsMapColour(image.pixel(column, row)) ? 1 : 0;
        }
    }
    EXPECT_EQ(coloured, 0);
    EXPECT_EQ(plot->GetNormalizationCount(), 0);
}

TEST_F(Surface3DDrawing, PicksNameTheCellDrawnUnderThePointerEvenForConcaveAndSelfCrossingCells)
{
    VContourPlot3D* plot = AddSurface(MakeOddCellsRegion(true));
    plot->SetShadeModel(VContourPlot::kFlat);
    plot->SetMeshShown(false);
    ShowAxes(false);
    Show();
    const QImage image = Grab();
    image.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/plot_graph3d_odd_cells.png"));
    const std::array<int, 4> seen = ExpectPicksMatchPicture(image, image.rect().adjusted(10, 10, -10, -10), 3, 3,
                                                            [this](const QPoint& at) { return PickAt(at); });
    for (int shown = 0; shown < 4; ++shown) {
        EXPECT_GT(seen[std::size_t(shown)], 0) << "no sample showed " << shown;
    }
}

TEST_F(Surface3DDrawing, CellsWithoutAHeightOnALogAxisAreNeitherDrawnNorPicked)
{
    // 3 x 3 nodes, the node at (0, 0) is 0 and has no height on a log axis.
    AddSurface(MakeGridRegion(3, 0, 2, 0, 2, [](double x, double y) { return x + y; }));
    Layer()->GetAxis(2)->SetScaleType(1, false);
    Layer()->GetAxis(2)->SetDefaultTicks();
    Show();
    const QImage image = Grab();
    image.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/plot_graph3d_log_heights.png"));
    const AxisData& z = Layer()->GetAxis(2)->GetAxisData();
    const auto height = [&z](double v) {
        return (std::log10(v) - std::log10(z.GetMin())) / (std::log10(z.GetMax()) - std::log10(z.GetMin())) - 0.5;
    };
    // Cell (1, 1): nodes 2, 3, 3, 4.
    const double centre = (height(2) + 2 * height(3) + height(4)) / 4;
    const SelectedItem drawn = PickAt(Project(0.25, 0.25, centre));
    EXPECT_EQ(drawn.GetKind(), 4);
    EXPECT_EQ(drawn.GetB(), 1);
    EXPECT_EQ(drawn.GetC(), 1);
    // Cell (0, 0) holds the node 0: nothing there is drawn or picked.
    const double lower = (2 * height(1) + height(2)) / 3;
    const SelectedItem skipped = PickAt(Project(-0.25, -0.25, lower));
    EXPECT_FALSE(skipped.GetKind() == 4 && skipped.GetB() == 0 && skipped.GetC() == 0);
}

}  // namespace
