// The cost of feeding an image pixel by pixel with steadily rising values,
// each widening the range: it should grow linearly with the number of
// pixels (the colours are recomputed at paint time, not per value). The
// repaint requests are counted, not drawn.

#include "display/image_plane_model.h"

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
    model.SetPixelPositions(pq);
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

}  // namespace
