#pragma once
// Views of 10^6 pixels or more as the viewer makes them, for the benchmarks
// of what acting on such a view holds the window's thread: a rectangle
// image and a disk, each shown in a graph of 1000 x 650 pixels and drawn at
// the graph's resolution, whole or zoomed to the middle tenth of each axis.

#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/image_plane_pixels.h"
#include "tests/viewer/known_value_image.h"
#include "viewer/contour_cells.h"
#include "viewer/image_graph_shape.h"
#include "viewer/image_resolution.h"
#include "viewer/result_graphs.h"
#include "viewer/viewer_application.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace didevod::test {

struct LargeImageView {
    const char* name;
    std::function<VGLGraphWidget*()> make;
};

inline const GraphTitles kLargeImageTitles{QStringLiteral("View"), QStringLiteral("x"), QStringLiteral("y")};

inline VGLGraphWidget* SquareImageGraph(int side)
{
    QString problem;
    const std::optional<CellGrid> cells = RectangleImageCells(SquareImage(side), 0, &problem);
    if (!cells) {
        return nullptr;
    }
    VGLGraphWidget* graph = MakeCellContourGraph(nullptr, kLargeImageTitles, *cells, QStringLiteral("Intensity"), false);
    KeepImageShape(graph);
    return graph;
}

// 0: an ordinary run's image, 1: its disk, 2: an image of 10^7 pixels.
inline const LargeImageView kLargeImageViews[] = {
    {"image of 1000 x 1000 pixels", [] { return SquareImageGraph(1000); }},
    {"disk of 1001 x 1000 pixels",
     [] {
         QString problem;
         const std::optional<MeshCells> cells = DiskImageCells(KnownValueDisk(1001, 1000, 1e-3), 0, &problem);
         return cells ? MakeMeshContourGraph(nullptr, kLargeImageTitles, *cells, QStringLiteral("Intensity")) : nullptr;
     }},
    {"image of 3163 x 3163 pixels", [] { return SquareImageGraph(3163); }},
};

// The graph shown at 1000 x 650 pixels and cut at that resolution; zoomed,
// to the middle tenth of each axis, and cut again.
inline void ShowLargeImageGraph(VGLGraphWidget* graph, bool zoomed)
{
    graph->resize(1000, 650);
    graph->show();
    static_cast<void>(QTest::qWaitForWindowExposed(graph));
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(graph);
    if (!zoomed) {
        return;
    }
    VGraphLayer* layer = graph->GetActiveLayer();
    emit layer->AboutToChangeAxisData();
    layer->ApplyZoom(layer->GetAxis(0), -0.05, 0.05);
    layer->ApplyZoom(layer->GetAxis(1), -0.05, 0.05);
    emit layer->AxisDataChanged();
    graph->update();
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(graph);
}

inline const char* SeenName(bool zoomed)
{
    return zoomed ? "zoomed" : "seen whole";
}

// The view the benchmark's first argument names, made in an application
// prepared as the viewer's, the benchmark labelled with it and with whether
// its second argument zooms it; nothing when the view cannot be made.
inline std::unique_ptr<VGLGraphWidget> LabelledLargeImageView(benchmark::State& state)
{
    PlotTestApplication();
    PrepareViewerApplication();
    const LargeImageView& view = kLargeImageViews[state.range(0)];
    state.SetLabel(std::string(view.name) + ", " + SeenName(state.range(1) != 0));
    return std::unique_ptr<VGLGraphWidget>(view.make());
}

}  // namespace didevod::test
