#pragma once

// The viewer benchmarks' large curves: ten million points rising in x or
// scattered over the unit square, shown in a graph cut at its resolution
// as the viewer shows a curve of a result.

#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"
#include "viewer/result_graphs.h"
#include "viewer/seen_curves.h"

#include <QCoreApplication>
#include <QString>
#include <QTest>

#include <cstddef>
#include <memory>
#include <random>

namespace didevod::test {

inline constexpr std::size_t kBenchCurvePoints = 10'000'000;

// A scatter, or a curve rising in x whose i-th y is `risingY(i, noise)`,
// `noise` uniform in [0, 1) from a generator seeded with `seed`.
template <typename RisingY>
std::shared_ptr<const Curve> BenchCurve(const QString& name, bool scatter, unsigned seed, RisingY risingY)
{
    auto curve = std::make_shared<Curve>();
    curve->name = name;
    curve->x.resize(kBenchCurvePoints);
    curve->y.resize(kBenchCurvePoints);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (std::size_t i = 0; i < kBenchCurvePoints; ++i) {
        curve->x[i] = scatter ? unit(random) : 1.0 + double(i);
        curve->y[i] = scatter ? unit(random) : risingY(i, unit(random));
    }
    return curve;
}

struct BenchGraph {
    std::unique_ptr<VGLGraphWidget> graph;
    VPlotData* plot = nullptr;
};

// A line graph of `curve` alone, kept at the resolution it is seen at.
inline BenchGraph GraphOfBenchCurve(const std::shared_ptr<const Curve>& curve)
{
    BenchGraph made;
    made.graph.reset(MakeLineGraph(nullptr, {"Curve", "x", "y"}, {}, false));
    made.plot = qobject_cast<VPlotData*>(AddCurve(made.graph.get(), *curve, CurveColumnsOf(*curve), false, QString()));
    KeepCurveAtSeenResolution(made.graph.get(), made.plot, curve, FirstDrawnPoints(*curve));
    return made;
}

// `graph` shown at the benchmarks' size, its curves cut and painted once.
inline void ShowBenchGraph(VGLGraphWidget* graph)
{
    graph->resize(1000, 650);
    graph->show();
    static_cast<void>(QTest::qWaitForWindowExposed(graph));
    QCoreApplication::processEvents();
    WaitUntilCurvesCut(graph);
    graph->repaint();
}

}  // namespace didevod::test
