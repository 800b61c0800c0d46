// Cost of replaying a feedback buffer, without a printer: synthetic buffers
// of mixed line and quad tokens into a surface that draws nothing. The
// replay makes one surface call per primitive, so its cost must grow
// linearly with the buffer (10^6 floats at most 12 times 10^5).
//   build/tests/plot/render/plot_render_bench --benchmark_filter=FeedbackReplay

#include "plot/feedback_replay.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

class NullSurface : public FeedbackSurface {
public:
    QPen GetPen() const override { return pen_; }
    void SetPen(const QPen& pen) override { pen_ = pen; }
    void SetFont(const QFont&) override {}
    void DrawLine(const QPoint& from, const QPoint& to) override { benchmark::DoNotOptimize(from + to); }
    void FillPolygon(const QPolygon& polygon, const QColor& color) override
    {
        benchmark::DoNotOptimize(polygon.size() + color.red());
    }
    void DrawSymbol(int, int, const QPointF&, const QColor&) override {}
    void DrawText(const QPoint&, const QString&) override {}

private:
    QPen pen_;
};

void AppendVertex(std::vector<float>& buffer, float x, float y, float shade)
{
    buffer.insert(buffer.end(), {x, y, 0.0f, shade, 0.0f, 1.0f - shade, 1.0f});
}

// About that many floats: alternating line segments and quads.
std::vector<float> MixedBuffer(int floats)
{
    std::vector<float> buffer;
    buffer.reserve(std::size_t(floats) + 64);
    for (int k = 0; int(buffer.size()) < floats; ++k) {
        const float x = float(k % 500);
        const float y = float(k / 500 % 500);
        const float shade = float(k % 256) / 255.0f;
        buffer.push_back(float(GL_LINE_TOKEN));
        AppendVertex(buffer, x, y, shade);
        AppendVertex(buffer, x + 1, y + 1, shade);
        buffer.insert(buffer.end(), {float(GL_POLYGON_TOKEN), 4.0f});
        AppendVertex(buffer, x, y, shade);
        AppendVertex(buffer, x + 1, y, shade);
        AppendVertex(buffer, x + 1, y + 1, shade);
        AppendVertex(buffer, x, y + 1, shade);
    }
    return buffer;
}

void FeedbackReplay(benchmark::State& state)
{
    const std::vector<float> buffer = MixedBuffer(int(state.range(0)));
    const FeedbackRecords records;
    ReplayPage page;
    page.scaleX = page.scaleY = 4.7;
    page.height = 2000.0;
    const ReplaySwitches switches;
    NullSurface surface;
    for (auto _ : state) {
        ReplayFeedback(buffer.data(), int(buffer.size()), records, page, switches, surface);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(buffer.size()));
}

BENCHMARK(FeedbackReplay)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
