/*
 * Checks the lower bound for the size of a run's per-pixel spectra file, and the text that refuses
 * a run when such a size exceeds the free space.
 */
#include "app/run_output_estimate.h"
#include "workspace/workspace_run_params.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The per-pixel spectra file holds 29 bytes for each pixel's header and 25
// for each photon energy; its lower bound counts the continuum points.
TEST(RunOutputEstimate, PixelSpectraAreCountedFromPixelsContinuumAndSpectraWritten)
{
    // With 500 continuum points a pixel takes 29 + 25 * 500 = 12529 bytes, multiplied by pixels
    // and time indices: 10 x 10 pixels at two times give 2505800. Portion 5 counts a quarter of
    // the 100 pixels, so 25 * 12529 = 313225.
    const struct {
        const char* name;
        int horizontal;
        int vertical;
        int perPixel;
        int shape;
        int portion;
        int times;
        unsigned long long bytes;
    } cases[] = {
        {"2000 x 2000, 500 points", 2000, 2000, 1, 0, 0, 1, 4000000ULL * (29 + 25 * 500)},
        {"two time indices", 10, 10, 1, 0, 0, 2, 2ULL * 100 * (29 + 25 * 500)},
        {"a quadrant at least", 10, 10, 1, 0, 5, 1, 25ULL * (29 + 25 * 500)},
        {"no spectrum per pixel", 2000, 2000, 0, 0, 0, 1, 0},
        {"a disk writes none", 2000, 2000, 1, 1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = std::make_unique<WorkspaceRunParams>();
        set->detector.pixelCountHoriz = c.horizontal;
        set->detector.pixelCountVert = c.vertical;
        set->detector.spectrumPerPixel = c.perPixel;
        set->detector.detectorShape = c.shape;
        set->detector.portionToComputeID = c.portion;
        set->spectralGrid.numPtsContinuum = 500;
        // Only the number of time indices enters the expected size, so they can all be 1.
        set->runTimes.hydroTimeIndices.assign(static_cast<std::size_t>(c.times), 1);
        EXPECT_EQ(LeastPixelSpectraBytes(*set), c.bytes);
    }
}

TEST(RunOutputEstimate, ARefusalNamesBothSizesAndTheDirectory)
{
    // A size equal to the free space still fits, and an empty string means no refusal.
    EXPECT_TRUE(OutputSpaceRefusal(1000, 1000, QStringLiteral("/runs")).isEmpty());
    // Sizes are in decimal gigabytes with one digit: 52516000000 / 10^9 = 52.516 becomes 52.5.
    EXPECT_EQ(OutputSpaceRefusal(52516000000ULL, 10000000000ULL, QStringLiteral("/runs")),
              QStringLiteral("The run would write at least 52.5 GB (the spectrum of every pixel), more than the "
                             "10.0 GB free on the file system of\n/runs"));
}

}  // namespace
