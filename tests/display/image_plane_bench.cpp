// The cost of feeding an image pixel by pixel with steadily rising values,
// each widening the range: it should grow linearly with the number of
// pixels (the colours are recomputed at paint time, not per value). The
// repaint requests are counted, not drawn.
//
// The progress window's image of the sphere example's disk at a million
// pixels, 1001 radii and 1000 angles, its pixels' positions taken, every
// value fed and the image shown and painted: the time, the peak resident
// memory ("peak_MB") and the cells drawn ("cells", 0 when the image is
// refused). It draws with OpenGL, whose memory counts: run on an X display,
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/tests/display/display_bench
//       --benchmark_filter=SphereDisk

#include "display/image_plane_model.h"
#include "display/image_plane_plot_wgt.h"
#include "tests/display/image_plane_fixtures.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/peak_memory.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_RisingValuesIntoTheModel(benchmark::State& state)
{
    const int pixels = int(state.range(0));
    std::vector<ImagePlanePoint> pq;
    for (int k = 0; k < pixels; ++k) {
        pq.push_back({-double(k % 100), double(k / 100)});
    }
    ImagePlaneModel model;
    long long repaints = 0;
    model.SetRepaintHook([&repaints] { ++repaints; });
    model.SetDetector(ImagePlaneDetector{100, (pixels + 99) / 100, 1.0, 1.0, 0, 0});
    model.SetPixelCount(pixels);
    didevod::test::SetPositions(model, pq);
    for (auto _ : state) {
        model.Reset();
        for (int k = 1; k <= pixels; ++k) {
            model.AddPixelValue(k, double(k));
        }
        benchmark::DoNotOptimize(model.Colors().data());
    }
    state.counters["repaints"] = benchmark::Counter(double(repaints), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(pixels);
}
BENCHMARK(BM_RisingValuesIntoTheModel)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SphereDiskInTheProgressWindow(benchmark::State& state)
{
    didevod::test::PlotTestApplication();
    const int radii = 1001;
    const int angles = 1000;
    const std::vector<ImagePlanePoint> positions = didevod::test::WholeDiskPositions(radii, angles);
    const int pixels = static_cast<int>(positions.size());
    int cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        didevod::test::ResetPeakMemory();
        state.ResumeTiming();
        {
            ImagePlanePlotWgt plane(nullptr);
            plane.resize(600, 600);
            plane.show();
            benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&plane));
            plane.SetDetector(DetectorImageDescription{1, 0, radii, angles, 0.5, 0.1});
            plane.SetNumPixels(pixels);
            didevod::test::ShowPositions(plane, positions);
            for (int k = 1; k <= pixels; ++k)
                plane.AddPixelValue(k, double(k % 977));
            plane.repaint();
            QCoreApplication::processEvents();
            cells = plane.GetModel().Cells().CellCount();
            state.PauseTiming();
            state.counters["peak_MB"] = didevod::test::PeakMemoryMegabytes();
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["cells"] = cells;
}
BENCHMARK(BM_SphereDiskInTheProgressWindow)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// A repaint of every cell of a 2000 x 2000-pixel rectangle (250,000 cells at
// the image's resolution), as a widened range or a new colour map makes:
// what the window's thread spends on it. Run on an X display, as above.
void BM_EveryCellOfAMegapixelRectangleRepainted(benchmark::State& state)
{
    didevod::test::PlotTestApplication();
    constexpr int kSide = 2000;
    ImagePlanePlotWgt plane(nullptr);
    plane.resize(600, 600);
    plane.show();
    benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&plane));
    plane.SetDetector(DetectorImageDescription{0, 0, kSide, kSide, 1.0, 1.0});
    plane.SetNumPixels(kSide * kSide);
    didevod::test::ShowPositions(plane, didevod::test::RectanglePositions(kSide, kSide));
    for (int k = 1; k <= kSide * kSide; ++k)
        plane.AddPixelValue(k, double(k % 977));
    int map = 0;
    for (auto _ : state) {
        plane.SetColorBarId(map);
        map = 1 - map;
        // Drawn at once, and read back (600 x 600 pixels, little beside it).
        benchmark::DoNotOptimize(plane.grabFramebuffer());
    }
    state.counters["cells"] = plane.GetModel().Cells().CellCount();
}
BENCHMARK(BM_EveryCellOfAMegapixelRectangleRepainted)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
