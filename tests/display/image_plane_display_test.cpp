// The image plane as the progress monitor drives it: the run's detector,
// its line-of-sight records, its pixels, a new image per time index, and a
// plot dropped onto the image.

#include "display/image_plane_plot_wgt.h"
#include "plot/plot_data.h"
#include "plot/plot_data_drag.h"
#include "tests/display/image_plane_fixtures.h"
#include "tests/plot/plot_test_support.h"

#include <QDragEnterEvent>
#include <QDropEvent>

#include <gtest/gtest.h>

#include <cstring>

namespace didevod::test {
namespace {

// The engine's records: p and q as two doubles in four words.
LosDisplayRecords Records(const std::vector<ImagePlanePoint>& pq)
{
    // Shared, because the returned function holds its own reference: the words live as long as any
    // copy of that function, well after this call returns.
    auto records = std::make_shared<std::vector<LosDisplayWords>>(pq.size());
    for (std::size_t i = 0; i < pq.size(); ++i) {
        const double values[2] = {pq[i].x, pq[i].y};
        std::memcpy((*records)[i].data(), values, sizeof values);
    }
    return {records->size(), [records](std::size_t k) { return (*records)[k]; }};
}

// Starts each test with a detector of 3 x 2 pixels and no records yet. The tests drive the plane
// through the display interface and check the outcome in the plane's model.
class ImagePlaneMonitor : public testing::Test {
protected:
    ImagePlaneMonitor()
    {
        display.SetDetector(DetectorImageDescription{0, 0, 3, 2, 1.0, 1.0});
        display.SetNumPixels(6);
    }

    // Must stay ahead of the plane: members are built in order of declaration, and a widget needs
    // the application to exist first.
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    ImagePlanePlotWgt plane{nullptr};
    ImagePlaneDisplay& display = plane;
};

TEST_F(ImagePlaneMonitor, ARunTakesItsRecordsOnceAndEachTimeIndexStartsANewImage)
{
    EXPECT_EQ(display.Widget(), &plane);
    EXPECT_FALSE(display.RecordsTaken());
    display.ShowPixel(1, 3.0);  // before the records: nothing to draw in
    EXPECT_EQ(plane.GetModel().Received(), 0);

    display.TakeRecords(Records(RectanglePositions(3, 2)));
    EXPECT_TRUE(display.RecordsTaken());
    // Taking the records only starts the building of the cells in the background, so they have to
    // be awaited before they are counted or filled.
    ASSERT_TRUE(WaitForCells(plane));
    const ImagePlaneCells& cells = plane.GetModel().Cells();
    ASSERT_EQ(cells.CellCount(), 6);
    // Pixel 1 at x = 0, the largest x of the positions, is the bottom right cell.
    EXPECT_DOUBLE_EQ(cells.Vertices()[3 * 1], 0.5);
    // Each vertex takes three entries, so vertex 1 starts at entry 3. It is a corner of a unit
    // cell centred on (0, 0), half a unit away in x and in y.
    EXPECT_DOUBLE_EQ(cells.Vertices()[3 * 1 + 1], -0.5);

    for (int index = 1; index <= 6; ++index) {
        display.ShowPixel(index, index);
    }
    EXPECT_TRUE(plane.GetModel().IsComplete());
    display.NewImage();
    EXPECT_TRUE(display.RecordsTaken());
    EXPECT_EQ(plane.GetModel().Received(), 0);
    display.ShowPixel(3, 1.0);
    // Pixels count from 1 and cells from 0: with one cell to a pixel, pixel 3 fills cell 2.
    EXPECT_TRUE(plane.GetModel().IsFilled(2));

    // The next run forgets the records.
    display.SetDetector(DetectorImageDescription{1, 1, 4, 1, 0.5, 0.1});
    EXPECT_FALSE(display.RecordsTaken());
    EXPECT_TRUE(plane.GetModel().GetDetector().IsSymmetricDisk());
}

TEST_F(ImagePlaneMonitor, APlotDroppedBeforeTheLastPixelChangesNothing)
{
    VGLGraphWidget source(nullptr, "X", "Y", "Z", 1);
    // The source graph owns its plot.
    auto* line = new VPlotData("line", DoubleArray{1, 2, 3}, DoubleArray{1, 4, 9}, &source);
    VPlotDataDrag drag(line, &source, QStringLiteral("drag"));
    const auto drop = [&] {
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&plane, &enter);
        // The drop is sent even when the enter was refused, so the plane has to turn it down by
        // itself.
        QDropEvent event(QPointF(200, 200), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&plane, &event);
        return enter.isAccepted();
    };
    display.TakeRecords(Records(RectanglePositions(3, 2)));
    ASSERT_TRUE(WaitForCells(plane));
    for (int index = 1; index <= 5; ++index) {
        display.ShowPixel(index, index);
        EXPECT_FALSE(drop()) << "after pixel " << index;
        EXPECT_TRUE(plane.GetPlots().isEmpty()) << "after pixel " << index;
    }
    display.ShowPixel(6, 6.0);
    EXPECT_TRUE(drop());
    EXPECT_EQ(plane.GetPlots().size(), 1);
}

TEST_F(ImagePlaneMonitor, AWholeBufferOfValuesReplacesTheImageOnlyWhenItFitsTheCells)
{
    display.TakeRecords(Records(RectanglePositions(3, 2)));
    ASSERT_TRUE(WaitForCells(plane));
    // Three values for six cells: the buffer is refused whole, and none of it counts as received.
    plane.SetValueBuffer({1, 2, 3});
    EXPECT_EQ(plane.GetModel().Received(), 0);
    // The NaN counts as a received value, making six, but stays out of the range, whose greatest
    // value is 5.
    plane.SetValueBuffer({1, 2, 3, 4, 5, std::nan("")});
    EXPECT_EQ(plane.GetModel().Received(), 6);
    double least = 0, greatest = 0;
    plane.GetValueRange(least, greatest);
    EXPECT_DOUBLE_EQ(greatest, 5.0);
    EXPECT_LT(least, 1.0);
    plane.SetColorBarId(3);
    EXPECT_EQ(plane.GetModel().GetColorMapId(), 3);
    // Colours are recomputed when the image is painted, and no paint has run since the map
    // changed.
    EXPECT_TRUE(plane.GetModel().AreColorsStale());
}

}  // namespace
}  // namespace didevod::test
