// The viewer on a run one of whose result files is 4 GiB, a sparse file
// that stands for a long run's output or a damaged size, one kind of file
// at a time ("none": the run as written, for comparison): the time until
// the window shows ("open_s"), until every entry has been shown once
// ("walk_s"), until the closed window has ended its readers ("close_s"),
// and the peak resident memory of it all ("peak_MB"). No reader holds the
// lines it reads nor reads past a line longer than any a run writes, so
// the large file costs about what the run costs without it. The .etd, .log, .sis, .sim and .dti are the slab's
// (two steps), the .pop the shipped sphere_nonlocal run's.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/tests/viewer/viewer_bench
//       --benchmark_filter=LargeFile

#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/peak_memory.h"
#include "tests/viewer/run_tree.h"
#include "tests/viewer/seconds_since.h"
#include "viewer/viewer_window.h"

#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <benchmark/benchmark.h>

#include <chrono>

namespace fs = std::filesystem;
using namespace didevod::test;

namespace {

struct LargeFile {
    const char* extension;  // empty: none
    const ExampleRun& (*run)();
    // How the large file's entry is marked. The readers turn lines into
    // numbers as they read them, whatever the file's size: the file's gap,
    // a line longer than a line may be, is what stops them. A summary is
    // refused beyond its size; a text longer than its view is no damage.
    const char* mark = "is longer than 65536 bytes: the file is damaged";
};

const LargeFile kLargeFiles[] = {
    {"", SlabRun},
    {".etd", SlabRun, ""},
    {".log", SlabRun, "hold no line end: the file is damaged"},
    {".sis", SlabRun},
    {".sim", SlabRun, " 4294967296 bytes (4.0 GiB)"},
    {".dti", SlabRun},
    {"", SphereNonlocalRun},
    {".pop", SphereNonlocalRun},
};

// Shows every entry once, as a user paging through the run, each until it
// has read its files; whether an entry is marked, with `mark` (any mark
// when it is empty).
bool WalkEveryEntry(ViewerWindow& window, const QString& mark)
{
    bool marked = false;
    QTreeWidget* tree = window.RunTree();
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        ShowEntry(window, *it);
        QCoreApplication::processEvents();
        marked = marked || (!(*it)->toolTip(0).isEmpty() && (*it)->toolTip(0).contains(mark));
    }
    return marked;
}

void LargeFileInTheRun(benchmark::State& state)
{
    PlotTestApplication();
    const LargeFile& large = kLargeFiles[state.range(0)];
    const std::string extension = large.extension;
    const ExampleRun& example = large.run();
    state.SetLabel(example.name + ": " + (extension.empty() ? "none" : extension));
    TempDir place;
    const fs::path run = place.path() / example.name;
    fs::copy(RunDirectoryOf(example), run, fs::copy_options::recursive);
    if (!extension.empty())
        fs::resize_file(extension == ".etd" ? run / (example.name + ".etd") : StepFile(run, 1, extension),
                        std::uintmax_t{1} << 32);
    double open = 0.0, walk = 0.0, close = 0.0;
    for (auto _ : state) {
        ResetPeakMemory();
        auto start = std::chrono::steady_clock::now();
        auto window = std::make_unique<ViewerWindow>();
        window->OpenRun(Q(run));
        window->show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(window.get()));
        open = SecondsSince(start);
        start = std::chrono::steady_clock::now();
        const bool marked = WalkEveryEntry(*window, QString::fromLatin1(large.mark));
        walk = SecondsSince(start);
        start = std::chrono::steady_clock::now();
        window->close();
        window.reset();
        close = SecondsSince(start);
        // A text longer than its view, and the run as written, mark nothing.
        if (marked == (extension.empty() || std::string(large.mark).empty()))
            state.SkipWithError("the large file's entry is not marked as it should be, or another is");
    }
    state.counters["open_s"] = open;
    state.counters["walk_s"] = walk;
    state.counters["close_s"] = close;
    state.counters["peak_MB"] = PeakMemoryMegabytes();
}
BENCHMARK(LargeFileInTheRun)->DenseRange(0, 7)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
