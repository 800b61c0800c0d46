// Copy Graph of a graph whose line data set grows: the lists, the variant
// arrays and the clipboard copy should all grow linearly with the points
// (10 times the points at most 11 times the time).

#include "tests/app/test_application.h"
#include "tests/win32/copy_graph/copy_graph_fixture.h"

#include "plot/graph_control_transfer.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"

#include <QAction>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace didevod::test;

void CopyGraphOfALineDataSet(benchmark::State& state)
{
    OffscreenTestApplication();
    StandInRegistration::Options options;
    options.registeredClass = QUuid(QString::fromLatin1(GraphControlTransfer::kControlClassId));
    options.behaviour = graphControlBehaviour();
    StandInRegistration registration(graphControlMembers(), options);

    const int points = int(state.range(0));
    DoubleArray x(points);
    DoubleArray y(points);
    for (int index = 0; index < points; ++index) {
        x[index] = 1e-3 * index;
        y[index] = std::sin(x[index]);
    }
    VGLGraphWidget graph(nullptr, "t", "signal", "Z", 1, "benchmark graph");
    graph.GetActiveLayer()->AddLinePlot(new VPlotData("signal", x, y, &graph), VGraphLayer::NoLineColor(), false,
                                        true, true, false);
    QAction* copy = graph.GetMenuEdit()->GetCopyGraphAction();
    for (auto _ : state)
        copy->trigger();
    state.SetItemsProcessed(state.iterations() * points);
}

BENCHMARK(CopyGraphOfALineDataSet)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
