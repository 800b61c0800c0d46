// A contour plot's colours made again (another colour map, limits, log
// values): a region of many values is coloured on a thread of its own, the
// plot keeping its colours until the new ones come, which are those the
// settings give; a few values, and a region's first colours, at once.

#include "plot/background_job.h"
#include "plot/color_bar.h"
#include "plot/contour_colour_job.h"
#include "plot/contour_colouring.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"
#include "tests/plot/plot_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sys/resource.h>

namespace {

using didevod::test::PlotTestApplication;

// The node and cell colours of a plot's one region.
struct Colours {
    std::vector<std::vector<float>> nodes;
    std::vector<std::vector<float>> cells;

    bool operator==(const Colours&) const = default;
};

Colours ColoursOf(const VContourPlot& plot)
{
    const RegionData& region = *plot.DrawnRegions().first();
    return {region.GetNodeColors(), region.GetCellColors()};
}

// The colours the plot's settings give its region.
Colours ColoursOfSettings(const VContourPlot& plot)
{
    const RegionData& region = *plot.DrawnRegions().first();
    const VColorBar& map = *GetColorBar(plot.GetColorMapId());
    return {*RegionColours(region, map, plot.Colouring(), true), *RegionColours(region, map, plot.Colouring(), false)};
}

class ContourRecolouring : public ::testing::Test {
protected:
    // A grid of side x side cells with cell and node values rising across it.
    VContourPlot* GridPlot(int side)
    {
        std::vector<double> edges, cells, nodes;
        for (int i = 0; i <= side; ++i) {
            edges.push_back(i);
        }
        for (int k = 0; k < side * side; ++k) {
            cells.push_back(1.0 + k);
        }
        for (int k = 0; k < (side + 1) * (side + 1); ++k) {
            nodes.push_back(1.0 + k);
        }
        auto* set = new ContourDataSet(graph.get(), QString(), QString());
        set->AddRegion(new RegionData(RegionData::Arrays{DoubleArray(edges)}, RegionData::Arrays{DoubleArray(edges)},
                                      RegionData::Arrays{DoubleArray(cells)}, RegionData::Arrays{DoubleArray(nodes)},
                                      0));
        return new VContourPlot(set, "Default", graph.get(), false);
    }

    // Events handled until the plot's colours are those of its settings,
    // for at most a minute of a loaded machine.
    static void WaitForColoursOfSettings(const VContourPlot& plot)
    {
        QElapsedTimer waited;
        waited.start();
        while (ColoursOf(plot) != ColoursOfSettings(plot) && waited.elapsed() < 60'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    QApplication& application = PlotTestApplication();
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
};

// A side whose cells, and whose nodes, are more than the window's thread
// colours, and one whose are fewer.
const int kManySide = 600;
const int kFewSide = 20;

TEST_F(ContourRecolouring, ManyValuesKeepTheirColoursOnTheWindowsThreadUntilTheNewOnesCome)
{
    ASSERT_GT(kManySide * kManySide, kMostValuesColouredOnWindowThread);
    const std::pair<const char*, std::function<void(VContourPlot&)>> changes[] = {
        {"colour map", [](VContourPlot& plot) { plot.SetColorBar(plot.GetColorMapId() + 1, true); }},
        {"reversed", [](VContourPlot& plot) { plot.SetReversedColors(true, true); }},
        {"log values", [](VContourPlot& plot) { plot.SetLogScale(true); }},
        {"cell limits", [](VContourPlot& plot) { plot.SetValueRange(VContourPlot::kFlat, 1000.0, 10.0, true); }},
        {"node limits", [](VContourPlot& plot) { plot.SetValueRange(VContourPlot::kSmooth, 500.0, 5.0, true); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        VContourPlot* plot = GridPlot(kManySide);
        // The first colours are made at once.
        const Colours before = ColoursOf(*plot);
        ASSERT_EQ(before, ColoursOfSettings(*plot));
        change(*plot);
        const Colours wanted = ColoursOfSettings(*plot);
        ASSERT_NE(before, wanted);
        EXPECT_EQ(ColoursOf(*plot), before) << "no colour was made on the window's thread";
        WaitForColoursOfSettings(*plot);
        EXPECT_EQ(ColoursOf(*plot), wanted);
    }
}

TEST_F(ContourRecolouring, ChangesWhileColouringEndInTheColoursOfTheLastSettings)
{
    VContourPlot* plot = GridPlot(kManySide);
    // The cells' colours still being made when the nodes' are asked for.
    plot->SetValueRange(VContourPlot::kFlat, 1000.0, 10.0, true);
    plot->SetValueRange(VContourPlot::kSmooth, 500.0, 5.0, true);
    WaitForColoursOfSettings(*plot);
    EXPECT_EQ(ColoursOf(*plot), ColoursOfSettings(*plot)) << "cells and nodes both of the last limits";

    plot->SetColorBar(plot->GetColorMapId() + 1, true);
    plot->SetColorBar(plot->GetColorMapId() + 1, true);
    WaitForColoursOfSettings(*plot);
    EXPECT_EQ(ColoursOf(*plot), ColoursOfSettings(*plot)) << "the last colour map";

    // The graph let go of while the plot's colours are made stops their
    // making.
    plot->SetReversedColors(true, true);
    graph.reset();
}

TEST_F(ContourRecolouring, AColouringSupersededIsLeftToEndAndJoinedOnceItHas)
{
    const std::uint64_t waitsBefore = BackgroundJob::WaitsForWork();
    const std::int64_t threadsBefore = BackgroundJob::ThreadsNotJoined();
    VContourPlot* plot = GridPlot(kManySide);
    // Each change finds the colours of the one before still being made.
    plot->SetValueRange(VContourPlot::kFlat, 1000.0, 10.0, true);
    plot->SetValueRange(VContourPlot::kFlat, 2000.0, 20.0, true);
    plot->SetLogScale(true);
    plot->SetColorBar(plot->GetColorMapId() + 1, true);
    EXPECT_EQ(BackgroundJob::WaitsForWork(), waitsBefore) << "the window's thread waited for a thread at work";
    EXPECT_GT(BackgroundJob::ThreadsNotJoined(), threadsBefore);
    WaitForColoursOfSettings(*plot);
    EXPECT_EQ(ColoursOf(*plot), ColoursOfSettings(*plot));
    QElapsedTimer waited;
    waited.start();
    while (BackgroundJob::ThreadsNotJoined() != threadsBefore && waited.elapsed() < 60'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(BackgroundJob::ThreadsNotJoined(), threadsBefore) << "each thread joined once it ended";
    EXPECT_EQ(BackgroundJob::WaitsForWork(), waitsBefore);

    // The graph let go of with colourings superseded and at work: each
    // thread, told to stop, is joined before the regions go.
    plot = GridPlot(kManySide);
    plot->SetValueRange(VContourPlot::kFlat, 1000.0, 10.0, true);
    plot->SetLogScale(true);
    graph.reset();
    EXPECT_EQ(BackgroundJob::ThreadsNotJoined(), threadsBefore);
}

TEST_F(ContourRecolouring, AStoppedColouringMakesNothing)
{
    // One strip of many values: the stop is looked at within it.
    const VContourPlot* plot = GridPlot(kManySide);
    ColouredRegions regions;
    regions.cells = plot->DrawnRegions();
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(MakeContourColours(regions, *GetColorBar(0), plot->Colouring(), stop));
    EXPECT_FALSE(RegionColours(*regions.cells.first(), *GetColorBar(0), plot->Colouring(), false, &stop));
}

// The page faults the calling thread has taken so far.
long PageFaultsOfThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

TEST_F(ContourRecolouring, AStoppedColouringLeavesTheRoomOfItsColoursUntouched)
{
    // Cells whose colours (16 bytes a value, 41 MB) are more than the
    // allocator keeps: their room comes fresh from the system, each page a
    // fault when first touched.
    const int side = 1600;
    std::vector<double> edges, cells;
    for (int i = 0; i <= side; ++i) {
        edges.push_back(i);
    }
    for (int k = 0; k < side * side; ++k) {
        cells.push_back(1.0 + k);
    }
    const RegionData region(RegionData::Arrays{DoubleArray(edges)}, RegionData::Arrays{DoubleArray(edges)},
                            RegionData::Arrays{DoubleArray(cells)},
                            RegionData::Arrays{DoubleArray((side + 1) * (side + 1), 1.0)}, 0);
    ContourColouring colouring;
    colouring.cellMin = 1.0;
    colouring.cellMax = cells.back();
    const VColorBar& map = *GetColorBar(0);

    const std::atomic<bool> going{false};
    long before = PageFaultsOfThisThread();
    const std::optional<std::vector<std::vector<float>>> coloured =
        RegionColours(region, map, colouring, false, &going);
    const long colouringFaults = PageFaultsOfThisThread() - before;
    // Made a slice at a time, the colours are those of the whole strip at once.
    std::vector<float> whole(4 * cells.size());
    map.ColourValues(cells.data(), static_cast<int>(cells.size()), colouring.cellMax, colouring.cellMin, false,
                     false, whole.data());
    ASSERT_TRUE(coloured);
    EXPECT_EQ(*coloured, std::vector<std::vector<float>>{whole});

    const std::atomic<bool> stop{true};
    before = PageFaultsOfThisThread();
    EXPECT_FALSE(RegionColours(region, map, colouring, false, &stop));
    const long stoppedFaults = PageFaultsOfThisThread() - before;
    EXPECT_LT(8 * stoppedFaults, colouringFaults);
}

TEST_F(ContourRecolouring, FewValuesAreColouredAtOnce)
{
    VContourPlot* plot = GridPlot(kFewSide);
    plot->SetColorBar(plot->GetColorMapId() + 1, true);
    EXPECT_EQ(ColoursOf(*plot), ColoursOfSettings(*plot));
}

}  // namespace
