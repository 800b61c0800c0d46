// Spectra of many more photon energies than a graph has pixels across: they
// are read off the window's thread and drawn at the resolution the graph
// shows them at, while the plot's data set keeps every energy of the file.

#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/large_spectrum.h"
#include "tests/viewer/run_tree.h"
#include "viewer/reading_view.h"
#include "viewer/seen_curves.h"
#include "viewer/viewer_window.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kEnergies = 1'000'000;

// The slab's run with a spectrum of kEnergies energies at its first step.
struct LargeSpectrumRun {
    LargeSpectrumRun()
    {
        const fs::path slab = RunDirectoryOf(SlabRun());
        if (slab.empty())
            return;
        run = place.path() / slab.filename();
        fs::copy(slab, run, fs::copy_options::recursive);
        WriteLargeIntegratedSpectrum(StepFile(run, 1, ".sis"), kEnergies);
    }

    TempDir place;
    fs::path run;
};

// Every point of the file is in the plot's data set, and the plot draws
// about what the graph's pixel columns show: at most five points a column.
void ExpectDrawnAtResolution(VGLGraphWidget* graph, const VPlotData* plot)
{
    ASSERT_NE(plot, nullptr);
    WaitUntilCurvesCut(graph);
    const DoubleArray x = plot->GetXValues();
    const std::vector<double>& energies = x.Values();
    ASSERT_EQ(energies.size(), kEnergies);
    EXPECT_EQ(plot->GetPairCount(), static_cast<int>(kEnergies));
    EXPECT_NEAR(energies.back(), LargeSpectrumEnergy(kEnergies - 1), 1e-6);
    const int columns = SeenCurveResolution(*graph, false).columns;
    ASSERT_GT(columns, 100);
    const std::vector<int>& drawn = plot->GetDrawnPoints();
    EXPECT_GE(drawn.size(), static_cast<std::size_t>(columns));
    EXPECT_LE(drawn.size(), 5u * static_cast<std::size_t>(columns) + 10);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), 0) << "the curve keeps its range";
    EXPECT_EQ(drawn.back(), static_cast<int>(kEnergies) - 1);
}

// The step's spectrum is read on its view's thread: the view says it reads
// the file once the window's thread is back; its graph then draws the
// spectrum at its resolution.
TEST(ViewerSpectrumCurves, AStepsSpectrumOfAMillionEnergiesIsReadOffTheWindowsThreadAndDrawnAtResolution)
{
    PlotTestApplication();
    const LargeSpectrumRun large;
    ASSERT_FALSE(large.run.empty());
    ViewerWindow window;
    ASSERT_TRUE(window.OpenRun(Q(large.run)));
    window.RunTree()->setCurrentItem(Child(Top(*window.RunTree(), "t0001"), "Spectrum"));
    auto* view = qobject_cast<ReadingView*>(window.CurrentView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Reading());
    EXPECT_EQ(view->Message(), "Reading slab_0001.sis ...");

    view->WaitUntilShown();
    VGLGraphWidget* graph = window.CurrentGraph();
    ASSERT_NE(graph, nullptr);
    ExpectDrawnAtResolution(graph, qobject_cast<VPlotData*>(graph->GetActiveLayer()->GetFirstPlot()));
}

// The graph of every step's spectrum takes each curve once the run's steps
// are read off the window's thread, and draws it at its resolution.
TEST(ViewerSpectrumCurves, TheSpectraOfAllStepsAreMadeOnceTheirStepIsReadAndDrawnAtResolution)
{
    PlotTestApplication();
    const LargeSpectrumRun large;
    ASSERT_FALSE(large.run.empty());
    ViewerWindow window;
    ASSERT_TRUE(window.OpenRun(Q(large.run)));
    window.WaitUntilStepsRead();
    VGLGraphWidget* graph = window.CurrentGraph();
    ASSERT_NE(graph, nullptr);
    const QList<PlotDataBase*>& plots = graph->GetPlots();
    ASSERT_EQ(plots.size(), 2);
    ExpectDrawnAtResolution(graph, qobject_cast<VPlotData*>(plots[0]));
}

// The signals against time come from every step's summary, read on the
// view's thread.
TEST(ViewerSpectrumCurves, TheSignalsAgainstTimeAreReadOffTheWindowsThread)
{
    PlotTestApplication();
    const fs::path slab = RunDirectoryOf(SlabRun());
    ASSERT_FALSE(slab.empty());
    ViewerWindow window;
    ASSERT_TRUE(window.OpenRun(Q(slab)));
    window.RunTree()->setCurrentItem(Top(*window.RunTree(), "Detector signals against time"));
    auto* view = qobject_cast<ReadingView*>(window.CurrentView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Reading());
    view->WaitUntilShown();
    ASSERT_NE(window.CurrentGraph(), nullptr);
    EXPECT_EQ(window.CurrentGraph()->GetPlots().size(), 2);
}

}  // namespace
}  // namespace didevod::test
