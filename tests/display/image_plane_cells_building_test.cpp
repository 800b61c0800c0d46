// The image plane's cells built off the window's thread: the picture once
// they are taken is the one a build at once gives, with every value that
// came meanwhile; a new run or new positions drop an older build, and a
// stop makes a build give up within a block of positions.

#include "display/image_plane_plot_wgt.h"
#include "display/tvn_legend_contour.h"
#include "plot/position_blocks.h"
#include "tests/display/image_plane_fixtures.h"
#include "tests/plot/plot_test_support.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>

namespace didevod::test {
namespace {

struct ImageCase {
    std::string what;
    DetectorImageDescription description;
    std::vector<ImagePlanePoint> positions;
};

std::vector<ImageCase> Images()
{
    return {
        {"rectangle of 700 x 600", DetectorImageDescription{0, 0, 700, 600, 1.0, 1.0}, RectanglePositions(700, 600)},
        {"disk of 301 radii and 400 angles", DetectorImageDescription{1, 0, 301, 400, 0.5, 0.1},
         WholeDiskPositions(301, 400)},
        {"symmetric disk of 2000 rings", DetectorImageDescription{1, 1, 2000, 1, 0.5, 0.1}, DiskPositions(2000)},
    };
}

double ValueOf(int pixel)
{
    return double((pixel * 7919) % 1013);
}

void ExpectSameCells(const ImagePlaneCells& shown, const ImagePlaneCells& built)
{
    ASSERT_EQ(shown.CellCount(), built.CellCount());
    EXPECT_EQ(shown.PixelCount(), built.PixelCount());
    EXPECT_EQ(shown.Vertices(), built.Vertices());
    for (int cell = 0; cell < built.CellCount(); ++cell) {
        const std::span<const unsigned> a = shown.Polygon(cell);
        const std::span<const unsigned> b = built.Polygon(cell);
        ASSERT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << "cell " << cell;
    }
}

class ImagePlaneCellsInBackground : public testing::Test {
protected:
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    ImagePlanePlotWgt plane{nullptr};
};

// Half the values come before the cells are taken (no event handled in
// between), half after: cells, values and colours are those of the model
// given its cells at once and every value.
TEST_F(ImagePlaneCellsInBackground, TheImageOnceBuiltIsTheOneBuiltAtOnceWithTheValuesThatWaited)
{
    for (const ImageCase& c : Images()) {
        SCOPED_TRACE(c.what);
        const int pixels = static_cast<int>(c.positions.size());
        plane.SetDetector(c.description);
        plane.SetNumPixels(pixels);
        plane.SetPixelPositions(c.positions);
        for (int pixel = 1; pixel <= pixels / 2; ++pixel)
            plane.AddPixelValue(pixel, ValueOf(pixel));
        EXPECT_TRUE(plane.GetModel().AreCellsAwaited());
        EXPECT_EQ(plane.GetModel().Received(), 0);
        ASSERT_TRUE(WaitForCells(plane));
        for (int pixel = pixels / 2 + 1; pixel <= pixels; ++pixel)
            plane.AddPixelValue(pixel, ValueOf(pixel));

        ImagePlaneModel atOnce;
        Prepare(atOnce, plane.GetModel().GetDetector(), pixels, c.positions);
        for (int pixel = 1; pixel <= pixels; ++pixel)
            atOnce.AddPixelValue(pixel, ValueOf(pixel));
        ImagePlaneModel& shown = const_cast<ImagePlaneModel&>(plane.GetModel());
        ExpectSameCells(shown.Cells(), atOnce.Cells());
        EXPECT_EQ(shown.Values(), atOnce.Values());
        EXPECT_EQ(shown.Colors(), atOnce.Colors());
        EXPECT_EQ(shown.Received(), atOnce.Received());
        EXPECT_TRUE(shown.IsComplete());
        EXPECT_TRUE(plane.GetLegend()->isVisibleTo(&plane)) << "pixel 1 came while the cells were built";
    }
}

// A new image while the cells are built forgets the values that waited; a
// new run, or new positions, drops the build asked before: only the last
// positions' cells are ever taken.
TEST_F(ImagePlaneCellsInBackground, OnlyTheLastPositionsCellsAreTakenWithTheirImagesValues)
{
    const DetectorImageDescription large{0, 0, 2000, 1000, 1.0, 1.0};
    const DetectorImageDescription small{0, 0, 3, 2, 1.0, 1.0};
    const std::vector<std::function<void()>> replacements = {
        [&] {
            plane.SetDetector(small);
            plane.SetNumPixels(6);
            plane.SetPixelPositions(RectanglePositions(3, 2));
        },
        [&] {
            plane.SetPixelPositions(RectanglePositions(3, 2));
        },
    };
    for (std::size_t r = 0; r < replacements.size(); ++r) {
        SCOPED_TRACE(r);
        plane.SetDetector(large);
        plane.SetNumPixels(2000 * 1000);
        plane.SetPixelPositions(RectanglePositions(2000, 1000));
        replacements[r]();
        plane.AddPixelValue(1, 5.0);
        plane.NewImage();
        plane.AddPixelValue(6, 7.0);
        ASSERT_TRUE(WaitForCells(plane));
        QTest::qWait(300);  // time for the dropped build to have ended, had it gone on
        const ImagePlaneModel& model = plane.GetModel();
        EXPECT_EQ(model.Cells().PixelCount(), 6);
        EXPECT_FALSE(model.IsFilled(0)) << "pixel 1's value was of the image before";
        const auto [first, last] = model.Cells().CellsOfPixel(5);
        EXPECT_EQ(model.Received(), last);
        for (int cell = 0; cell < model.Cells().CellCount(); ++cell)
            EXPECT_EQ(model.IsFilled(cell), cell >= first && cell < last) << "cell " << cell;
    }
}

// While it lives, counts the positions builds go through, and sets the stop
// as the block that takes them past `stopAfter` begins (before any block
// for 0): the positions of that block and those after it are counted as
// gone through after the stop.
class StopAfterPositions {
public:
    static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

    StopAfterPositions(std::atomic<bool>& stop, std::size_t stopAfter)
    {
        stop_ = &stop;
        stopAfter_ = stopAfter;
        goneThrough_ = 0;
        afterStop_ = 0;
        stop = stopAfter == 0;
        SetPositionBlockMeter(&Meter);
    }
    ~StopAfterPositions() { SetPositionBlockMeter(nullptr); }
    StopAfterPositions(const StopAfterPositions&) = delete;
    StopAfterPositions& operator=(const StopAfterPositions&) = delete;

    std::size_t GoneThrough() const { return goneThrough_; }
    std::size_t AfterStop() const { return afterStop_; }

private:
    static void Meter(std::size_t positions, const std::atomic<bool>*)
    {
        goneThrough_ += positions;
        if (goneThrough_ > stopAfter_)
            *stop_ = true;
        if (*stop_)
            afterStop_ += positions;
    }

    static inline std::atomic<bool>* stop_ = nullptr;
    static inline std::size_t stopAfter_ = kNever;
    static inline std::size_t goneThrough_ = 0;
    static inline std::size_t afterStop_ = 0;
};

// A build whose stop is set, before it begins or as it goes through the
// positions (a sixth, half and five sixths of the way through those a whole
// build goes through, in each of its passes over them), gives up within a
// block of positions, whatever the shape.
TEST(ImagePlaneCellsBuildBudget, AStoppedBuildGivesUpWithinABlockOfPositions)
{
    const struct {
        const char* what;
        ImagePlaneDetector detector;
        std::vector<ImagePlanePoint> positions;
    } cases[] = {{"rectangle", Rectangle(2000, 1000), RectanglePositions(2000, 1000)},
                 {"disk", Disk(1001, 1000), WholeDiskPositions(1001, 1000)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t whole = 0;
        {
            std::atomic<bool> stop{false};
            const StopAfterPositions count(stop, StopAfterPositions::kNever);
            EXPECT_GT(ImagePlaneCells::Build(c.detector, c.positions, stop).CellCount(), 0);
            whole = count.GoneThrough();
        }
        ASSERT_GE(whole, 2 * c.positions.size()) << "the positions checked, then their cells built";
        for (const std::size_t sixths : {0, 1, 3, 5}) {
            SCOPED_TRACE(std::to_string(sixths) + " sixths of the way through");
            std::atomic<bool> stop{false};
            RecordingQtMessages warnings(QtWarningMsg);
            const StopAfterPositions count(stop, whole * sixths / 6);
            EXPECT_TRUE(ImagePlaneCells::Build(c.detector, c.positions, stop).IsEmpty());
            EXPECT_TRUE(stop) << "set on the way";
            EXPECT_LE(count.AfterStop(), kPositionsABlock) << "positions gone through after the stop";
            EXPECT_TRUE(warnings.Texts().isEmpty()) << "a stop is no fault of the image";
        }
    }
}

}  // namespace
}  // namespace didevod::test
