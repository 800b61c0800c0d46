// The image plane drawn on a virtual X screen: the image grows a cell per
// value, and a new image starts empty on the same cells; the plot window
// placed beside its parent.

#include "display/image_plane_plot_wgt.h"
#include "display/tvn_legend_contour.h"
#include "display/tvns_plot_window.h"
#include "plot/color_bar.h"
#include "tests/display/image_plane_fixtures.h"
#include "tests/plot/plot_test_support.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace didevod::test {
namespace {

constexpr int kPlaneSide = 400;

class ImagePlaneDrawing : public testing::Test {
protected:
    ImagePlaneDrawing()
    {
        plane.SetGraphOffset(VVector3D(10, 10, 0));
        plane.SetGraphSize(VVector3D(80, 80, 0));
        plane.resize(kPlaneSide, kPlaneSide);
        plane.SetDetector(DetectorImageDescription{0, 0, 3, 2, 1.0, 1.0});
        plane.SetNumPixels(6);
        plane.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&plane));
        ShowPositions(plane, RectanglePositions(3, 2));
    }

    QImage Grab() { return plane.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The pixel at the centre of cell k of the 3 x 2 image: pixel 1 at the
    // largest x, the rows from the bottom; the image half as wide again as
    // high, as large as the graph area allows and centred in it.
    QPoint CellCentre(int cell) const
    {
        const double nx = (2 - cell % 3 + 0.5) / 3.0;
        const double ny = (cell / 3 + 0.5) / 2.0;
        const VVector3D offset = plane.GetGraphOffset();
        const VVector3D size = plane.GetGraphSize();
        const double areaWidth = size.x() / 100 * kPlaneSide;
        const double areaHeight = size.y() / 100 * kPlaneSide;
        const double imageWidth = std::min(areaWidth, 1.5 * areaHeight);
        const double imageHeight = imageWidth / 1.5;
        const double centreX = (offset.x() + size.x() / 2) / 100 * kPlaneSide;
        const double centreY = (offset.y() + size.y() / 2) / 100 * kPlaneSide;
        return QPoint(int(centreX + (nx - 0.5) * imageWidth), int(kPlaneSide - centreY - (ny - 0.5) * imageHeight));
    }

    QColor MapColor(double value) const
    {
        double least = 0, greatest = 0;
        plane.GetValueRange(least, greatest);
        const double t = greatest > least ? (value - least) / (greatest - least) : 0.0;
        float rgba[4];
        GetColorBar(plane.GetModel().GetColorMapId())->MapValues(&t, 1, rgba, false);
        return QColor::fromRgbF(rgba[0], rgba[1], rgba[2]);
    }

    // Cells 0 .. filled - 1 show the colour of their value (cell k holds
    // k + 1), the others the white background.
    void ExpectCells(const QImage& image, int filled, const char* when)
    {
        for (int cell = 0; cell < 6; ++cell) {
            const QColor pixel = image.pixelColor(CellCentre(cell));
            const QColor expected = cell < filled ? MapColor(cell + 1) : QColor(Qt::white);
            EXPECT_NEAR(pixel.red(), expected.red(), 2) << when << " cell " << cell;
            EXPECT_NEAR(pixel.green(), expected.green(), 2) << when << " cell " << cell;
            EXPECT_NEAR(pixel.blue(), expected.blue(), 2) << when << " cell " << cell;
        }
    }

    QApplication& application = PlotTestApplication();
    ImagePlanePlotWgt plane{nullptr};
};

TEST_F(ImagePlaneDrawing, TheImageGrowsACellPerValue)
{
    ExpectCells(Grab(), 0, "before any value");
    EXPECT_FALSE(plane.GetLegend()->isVisible());
    for (int k = 1; k <= 6; ++k) {
        plane.AddPixelValue(k, k);
        const std::string when = "after " + std::to_string(k) + " values";
        ExpectCells(Grab(), k, when.c_str());
        EXPECT_TRUE(plane.GetLegend()->isVisible()) << when;
    }
    // Right of the image, whole inside the widget.
    const QRect legend = plane.GetLegend()->geometry();
    EXPECT_TRUE(plane.rect().contains(legend)) << legend.x() << ", " << legend.width();
    EXPECT_GT(legend.center().x(), CellCentre(0).x());
    QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR));
    Grab().save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/display_image_plane.png"));
}

TEST_F(ImagePlaneDrawing, ANewImageStartsEmptyOnTheSameCells)
{
    for (int k = 1; k <= 6; ++k) {
        plane.AddPixelValue(k, k);
    }
    Grab();
    plane.Reset();
    ExpectCells(Grab(), 0, "after the reset");
    EXPECT_FALSE(plane.GetLegend()->isVisible());
    EXPECT_TRUE(plane.RecordsTaken());
    // The next values draw without new positions.
    plane.AddPixelValue(1, 1.0);
    plane.AddPixelValue(2, 2.0);
    ExpectCells(Grab(), 2, "two values of the next image");
    EXPECT_TRUE(plane.GetLegend()->isVisible());
}

// A square detector of 60 x 60 pixels in a graph area three times as high
// as wide (the progress window's frame beside its colour scale) is drawn
// square, centred in the area.
TEST(ImagePlaneShape, ASquareDetectorIsDrawnSquareInATallArea)
{
    PlotTestApplication();
    ImagePlanePlotWgt plane(nullptr);
    plane.SetGraphOffset(VVector3D(10, 10, 0));
    plane.SetGraphSize(VVector3D(80, 80, 0));
    plane.resize(150, 450);
    plane.SetDetector(DetectorImageDescription{0, 0, 60, 60, 0.1, 0.1});
    plane.SetNumPixels(3600);
    plane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plane));
    ShowPositions(plane, RectanglePositions(60, 60));
    plane.SetValueBuffer(std::vector<double>(3600, 1.0));
    const QImage drawn = plane.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    QRect cells;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // Cells are coloured; the background white and the axis lines grey or black.
            if (c.saturation() > 100) {
                cells |= QRect(x, y, 1, 1);
            }
        }
    }
    ASSERT_GT(cells.width(), 80);
    EXPECT_NEAR(cells.width(), cells.height(), 2);
    EXPECT_NEAR(cells.center().y(), plane.height() / 2, 3);
}

// The draw calls of images' cells while it lives, and the cells they draw.
class CellDrawCount {
public:
    CellDrawCount()
    {
        calls_ = 0;
        cells_ = 0;
        SetImageCellDrawMeter(&Meter);
    }
    ~CellDrawCount() { SetImageCellDrawMeter(nullptr); }
    CellDrawCount(const CellDrawCount&) = delete;
    CellDrawCount& operator=(const CellDrawCount&) = delete;

    int Calls() const { return calls_; }
    long long Cells() const { return cells_; }

private:
    static void Meter(int cells)
    {
        ++calls_;
        cells_ += cells;
    }

    static inline int calls_ = 0;
    static inline long long cells_ = 0;
};

// A repaint of every cell of a 2000 x 2000-pixel image (some 250,000 cells
// at its resolution), as a widened range makes one while a run goes on,
// draws them all in one call, not in a draw call a cell.
TEST(ImagePlaneRepaintBudget, EveryCellOfAMegapixelImageIsDrawnInOneCall)
{
    PlotTestApplication();
    constexpr int kSide = 2000;
    ImagePlanePlotWgt plane(nullptr);
    plane.resize(600, 600);
    plane.SetDetector(DetectorImageDescription{0, 0, kSide, kSide, 1.0, 1.0});
    plane.SetNumPixels(kSide * kSide);
    plane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plane));
    const std::vector<ImagePlanePoint> positions = RectanglePositions(kSide, kSide);
    const int cells = BuildCells(plane.GetModel().GetDetector(), positions).CellCount();
    ShowPositions(plane, positions);
    std::vector<double> values(positions.size());
    for (std::size_t k = 0; k < values.size(); ++k)
        values[k] = double(k % 977);
    plane.SetValueBuffer(values);
    ASSERT_EQ(plane.GetModel().Received(), cells);

    plane.SetColorBarId(1);
    const CellDrawCount count;
    const QImage drawn = plane.grabFramebuffer();
    EXPECT_EQ(count.Calls(), 1) << "draw calls of the cells";
    EXPECT_EQ(count.Cells(), cells) << "cells drawn";
    EXPECT_NE(drawn.pixelColor(300, 300), QColor(Qt::white));
}

TEST(PlotWindowOnScreen, GoesToTheLeftOfAParentWithoutRoomOnItsRight)
{
    PlotTestApplication();
    QWidget parent;
    parent.setGeometry(500, 100, 501, 300);  // frame and widget alike: no window manager
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    ASSERT_EQ(parent.frameGeometry().right(), 1000);
    TVNSPlotWindow window(&parent, nullptr);
    EXPECT_EQ(window.geometry(), QRect(100, 105, 400, 400));
}

}  // namespace
}  // namespace didevod::test
