// Spectra of many more photon energies than a graph has pixels across: they
// are read, made and cut off the window's thread and drawn at the
// resolution the graph shows them at, while the plot's data set keeps every
// energy of the file. The shared reading of a step's spectrum ends when
// whoever reads or waits for it goes.

#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/large_spectrum.h"
#include "tests/viewer/run_tree.h"
#include "viewer/cutting_thread.h"
#include "viewer/reading_view.h"
#include "viewer/result_views.h"
#include "viewer/run_location.h"
#include "viewer/run_results.h"
#include "viewer/seen_curves.h"
#include "viewer/step_reader.h"
#include "viewer/viewer_window.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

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
    const int columns = GraphCurveResolution(*graph, false).columns;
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
    WaitUntilCurvesCut(graph);
    const QList<PlotDataBase*>& plots = graph->GetPlots();
    ASSERT_EQ(plots.size(), 2);
    ExpectDrawnAtResolution(graph, qobject_cast<VPlotData*>(plots[0]));
}

// Keeps the cutting thread busy until let go.
class HeldCuttingThread {
public:
    HeldCuttingThread()
    {
        CuttingThread::Instance().Ask(this, [this] {
            std::unique_lock lock(mutex_);
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return letGo_; });
        });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    ~HeldCuttingThread()
    {
        LetGo();
        CuttingThread::Instance().Settle(this, false);
    }
    HeldCuttingThread(const HeldCuttingThread&) = delete;
    HeldCuttingThread& operator=(const HeldCuttingThread&) = delete;

    void LetGo()
    {
        {
            const std::lock_guard lock(mutex_);
            letGo_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool letGo_ = false;
};

// Each step's curve in the graph of every step's spectrum is made, and cut
// for its first drawing, on the cutting thread: while that thread is busy,
// the window has read the steps and made no curve; once it goes on, the
// curves come, drawn at resolution.
TEST(ViewerSpectrumCurves, TheSpectraOfAllStepsAreMadeAndFirstCutOnTheCuttingThread)
{
    PlotTestApplication();
    const LargeSpectrumRun large;
    ASSERT_FALSE(large.run.empty());
    HeldCuttingThread held;
    ViewerWindow window;
    ASSERT_TRUE(window.OpenRun(Q(large.run)));
    // Each step's entry takes its time once the window has its reading.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!Top(*window.RunTree(), "t0002")->text(0).contains('(') && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(Top(*window.RunTree(), "t0002")->text(0).contains('(')) << "the steps are read";
    VGLGraphWidget* graph = window.CurrentGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->GetPlots().isEmpty()) << "no spectrum is gone through on the window's thread";

    held.LetGo();
    WaitUntilCurvesCut(graph);
    ASSERT_EQ(graph->GetPlots().size(), 2);
    ExpectDrawnAtResolution(graph, qobject_cast<VPlotData*>(graph->GetPlots()[0]));
}

// A step's spectrum is read once, by the step reader or by the step's view,
// whichever asks first, while the other waits for it. A view that goes
// while it reads or waits, and a step reader stopped as it reads, end then,
// not once the million energies are read; and what a stop ended is read
// whole when next asked for.
TEST(ViewerSpectrumCurves, AViewOrAStepReaderThatGoesEndsTheSharedReadingOfTheStepsSpectrum)
{
    PlotTestApplication();
    const LargeSpectrumRun large;
    ASSERT_FALSE(large.run.empty());
    QString problem;
    const std::optional<RunLocation> location = LocateRun(Q(large.run), &problem);
    ASSERT_TRUE(location) << problem.toStdString();
    const auto results = std::make_shared<const RunResults>(ReadRunResults(*location));
    const StepResults& step = results->steps.front();
    const std::vector<ResultView> entries = ResultViewsOf(results);
    const auto first = std::find_if(entries.begin(), entries.end(),
                                    [](const ResultView& entry) { return entry.label.startsWith("t0001"); });
    ASSERT_NE(first, entries.end());
    const auto spectrum = std::find_if(first->children.begin(), first->children.end(),
                                       [](const ResultView& entry) { return entry.label == "Spectrum"; });
    ASSERT_NE(spectrum, first->children.end());

    auto reader = std::make_unique<StepReader>(results, [](std::size_t) {});
    std::unique_ptr<QWidget> view(spectrum->make(nullptr, &problem));
    ASSERT_NE(qobject_cast<ReadingView*>(view.get()), nullptr);
    view.reset();
    EXPECT_FALSE(step.SummariesAndSpectrumRead()) << "the view's going waits for no reading of the whole file";
    reader.reset();
    EXPECT_FALSE(step.SummariesAndSpectrumRead()) << "the step reader's stop ends its reading";

    const std::optional<FileRead<Spectrum>>& read = step.IntegratedSpectrum();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->problem, "");
    EXPECT_EQ(read->data.energies.size(), kEnergies);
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
