// A run whose files change after the viewer listed it (a run re-run or
// cleaned while its viewer is open), or whose result files are no regular
// files or larger than their views read: every entry says what is wrong
// with its file, nothing crashes, and nothing waits for a file that never
// ends.

#include "plot/graph_widget.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/run_tree.h"
#include "viewer/image_plane_files.h"
#include "viewer/reading_view.h"
#include "viewer/result_views.h"
#include "viewer/run_results.h"
#include "viewer/step_reader.h"
#include "viewer/viewer_window.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

// A copy of an example run that a test may change.
struct RunCopy {
    explicit RunCopy(const ExampleRun& example) : name(example.name)
    {
        const fs::path original = RunDirectoryOf(example);
        if (!original.empty())
            fs::copy(original, directory.path() / name, fs::copy_options::recursive);
    }

    fs::path Run() const { return directory.path() / name; }
    fs::path File(int index, const std::string& extension) const { return StepFile(Run(), index, extension); }

    TempDir directory;
    std::string name;
};

// The message of the entry's view once it is made and has read its file.
QString ProblemOfView(const ResultView& entry)
{
    QString problem;
    std::unique_ptr<QWidget> view(entry.make(nullptr, &problem));
    if (auto* reading = qobject_cast<ReadingView*>(view.get())) {
        reading->WaitUntilShown();
        problem = reading->Message();
    }
    return problem;
}

// Every message the entries of a view show once each is made, as the
// window shows them: the entry's own, its step's and its view's.
void CollectProblems(const RunResults& results, const std::vector<ResultView>& views, QStringList& problems)
{
    for (const ResultView& entry : views) {
        problems.append(entry.problem);
        if (entry.problemOf)
            problems.append(entry.problemOf(results.steps[static_cast<std::size_t>(entry.step)]));
        QString problem;
        if (entry.makeCurve)
            entry.makeCurve(&problem);
        else if (entry.make)
            problem = ProblemOfView(entry);
        problems.append(problem);
        CollectProblems(results, entry.children, problems);
    }
}

// Selects every entry of the window in turn (which makes its view) and
// gives the messages the entries are marked with.
QStringList MarkedProblems(ViewerWindow& window)
{
    QTreeWidget* tree = window.RunTree();
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        // A view that reads its file on a thread of its own marks its entry
        // once read.
        ShowEntry(window, *it);
    }
    QStringList problems;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
        problems.append((*it)->toolTip(0));
    problems.removeAll(QString());
    problems.removeDuplicates();
    return problems;
}

QString Joined(const QStringList& problems)
{
    return problems.join(QLatin1Char('\n'));
}

// In place of a result file: a FIFO nobody writes to, a link to a device
// that never ends, a directory.
struct NoRegularFile {
    const char* kind;  // as the message names it
    std::function<void(const fs::path&)> make;
};

const NoRegularFile kNoRegularFiles[] = {
    {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
};

TEST(ViewerChangingRunFiles, NoRegularFileInPlaceOfAResultFileIsNamedInItsEntry)
{
    PlotTestApplication();
    RunCopy slab(SlabRun());
    RunCopy nonlocal(SphereNonlocalRun());
    ASSERT_TRUE(fs::exists(slab.Run()));
    ASSERT_TRUE(fs::exists(nonlocal.Run()));
    const struct {
        const RunCopy& run;
        std::string extension;
    } files[] = {
        {slab, ".sis"}, {slab, ".sim"}, {slab, ".log"}, {slab, ".dti"},     {slab, ".ods"},     {slab, ".srh"},
        {slab, ".srv"}, {slab, ".sra"}, {slab, ".etd"}, {nonlocal, ".pop"}, {nonlocal, ".hcr"},
    };
    for (const auto& file : files)
        for (const NoRegularFile& replacement : kNoRegularFiles) {
            const fs::path path = file.extension == ".etd" ? file.run.Run() / (file.run.name + ".etd")
                                                          : file.run.File(1, file.extension);
            SCOPED_TRACE(path.filename().string() + " is " + replacement.kind);
            const fs::path aside = path.string() + ".aside";
            fs::rename(path, aside);
            replacement.make(path);
            {
                ViewerWindow window;
                ASSERT_TRUE(window.OpenRun(Q(file.run.Run())));
                window.WaitUntilStepsRead();
                const QStringList problems = MarkedProblems(window);
                const QString expected = Q(path.filename()) + ": the file is not a regular file (it is " +
                                         replacement.kind + ") and is not read.";
                EXPECT_TRUE(problems.contains(expected)) << Joined(problems).toStdString();
                for (const QString& problem : problems)
                    EXPECT_TRUE(problem.startsWith(Q(path.filename()))) << problem.toStdString();
                window.close();
            }
            fs::remove(path);
            fs::rename(aside, path);
        }
}

// A result file grown to 4 GiB (a sparse file, which stands for a damaged
// size: the run's text, then a gap of 4 GiB without a line end) in place of
// each of a run's files: the window opens, every entry is shown, and the
// file's entry says where it is damaged. No file is refused for its size
// but a summary, which holds a few lines; a text longer than its view is
// no damage.
TEST(ViewerChangingRunFiles, AResultFileOfAGapOf4GiBIsMarkedWhereItIsDamaged)
{
    PlotTestApplication();
    RunCopy slab(SlabRun());
    RunCopy nonlocal(SphereNonlocalRun());
    ASSERT_TRUE(fs::exists(slab.Run()));
    ASSERT_TRUE(fs::exists(nonlocal.Run()));
    const QString longLine = " is longer than 65536 bytes: the file is damaged and is read no further.";
    const struct {
        const RunCopy& run;
        std::string extension;
        QString mark;  // what the file's entry says; empty: no entry is marked
    } files[] = {
        {slab, ".sis", longLine},
        {slab, ".sim", " holds 4294967296 bytes (4.0 GiB), and its view reads at most 1048576 bytes (1.0 MiB)."},
        {slab, ".log", ": its last 1048576 bytes (1.0 MiB) hold no line end: the file is damaged."},
        {slab, ".dti", longLine},
        {slab, ".ods", longLine},
        {slab, ".srh", longLine},
        {slab, ".srv", longLine},
        {slab, ".sra", longLine},
        {slab, ".etd", ""},
        {nonlocal, ".hcr", longLine},
    };
    for (const auto& file : files) {
        const fs::path path = file.extension == ".etd" ? file.run.Run() / (file.run.name + ".etd")
                                                      : file.run.File(1, file.extension);
        SCOPED_TRACE(path.filename().string());
        const std::uintmax_t size = fs::file_size(path);
        fs::resize_file(path, std::uintmax_t{1} << 32);
        {
            ViewerWindow window;
            ASSERT_TRUE(window.OpenRun(Q(file.run.Run())));
            window.WaitUntilStepsRead();
            const QStringList problems = MarkedProblems(window);
            if (file.mark.isEmpty())
                EXPECT_TRUE(problems.isEmpty()) << Joined(problems).toStdString();
            else
                EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const QString& problem) {
                    return problem.contains(file.mark);
                })) << Joined(problems).toStdString();
            for (const QString& problem : problems)
                EXPECT_TRUE(problem.startsWith(Q(path.filename()))) << problem.toStdString();
            window.close();
        }
        fs::resize_file(path, size);
    }
}

// The background reader reads the steps in order; its report of the first
// step is where the second step's files are deleted, after the run was
// listed and before they are read.
TEST(ViewerChangingRunFiles, AStepsFilesDeletedWhileTheRunIsReadSayTheyNoLongerExist)
{
    PlotTestApplication();
    RunCopy slab(SlabRun());
    ASSERT_TRUE(fs::exists(slab.Run()));
    auto results = std::make_shared<const RunResults>(ReadRunResults(RunLocation{Q(slab.Run()), "slab"}));
    ASSERT_EQ(results->steps.size(), 2u);
    const std::vector<ResultView> views = ResultViewsOf(results);
    const fs::path second = slab.File(2, ".sis").parent_path();
    std::vector<std::string> deleted;
    {
        StepReader reader(results, [&](std::size_t step) {
            if (step != 0)
                return;
            for (const fs::directory_entry& file : fs::directory_iterator(second))
                deleted.push_back(file.path().filename().string());
            fs::remove_all(second);
        });
        reader.Wait();
    }
    ASSERT_FALSE(deleted.empty());

    EXPECT_EQ(results->steps[1].Caption(), "t0002") << "the time was in the summary deleted";
    QStringList problems;
    CollectProblems(*results, views, problems);
    problems.removeAll(QString());
    problems.removeDuplicates();
    for (const char* extension : {".sis", ".sim", ".log", ".dti", ".ods", ".srh", ".srv", ".sra"})
        EXPECT_TRUE(problems.contains(QStringLiteral("slab_0002%1: the file does not exist.").arg(extension)))
            << extension << "\n"
            << Joined(problems).toStdString();
    for (const QString& problem : problems)
        EXPECT_TRUE(problem.startsWith("slab_0002.") && problem.endsWith(": the file does not exist."))
            << problem.toStdString();
}

// An image file replaced after the run was listed by one that holds other
// quantities (another run's): the entries listed from the first file's
// header that the new one does not hold say so, the others show it.
TEST(ViewerChangingRunFiles, AnImageReplacedByOneOfOtherQuantitiesSaysSo)
{
    PlotTestApplication();
    RunCopy disk(SphereDiskFiltersRun());
    const fs::path slabImage = StepFile(RunDirectoryOf(SlabRun()), 1, ".dti");
    ASSERT_TRUE(fs::exists(disk.Run()));
    auto results = std::make_shared<const RunResults>(
        ReadRunResults(RunLocation{Q(disk.Run()), QString::fromStdString(disk.name)}));
    const std::vector<ResultView> views = ResultViewsOf(results);
    fs::copy_file(slabImage, disk.File(1, ".dti"), fs::copy_options::overwrite_existing);
    const std::vector<ImageQuantity> replacing = ReadDetectorImageFile(Q(slabImage)).data.quantities;

    const auto step = std::find_if(views.begin(), views.end(),
                                   [](const ResultView& entry) { return entry.label.startsWith("t0001"); });
    ASSERT_NE(step, views.end());
    const auto image = std::find_if(step->children.begin(), step->children.end(),
                                    [](const ResultView& entry) { return entry.label == "Detector image"; });
    ASSERT_NE(image, step->children.end());
    ASSERT_GT(image->children.size(), replacing.size());
    for (std::size_t q = 0; q < image->children.size(); ++q) {
        const ResultView& quantity = image->children[q];
        SCOPED_TRACE(quantity.label.toStdString());
        const QString problem = ProblemOfView(quantity);
        const bool held = q < replacing.size() && replacing[q].name == quantity.label;
        EXPECT_EQ(problem, held ? QString()
                                : Q(disk.File(1, ".dti").filename()) + ": the file no longer holds \"" +
                                      quantity.label + "\": it was replaced after the run was opened.");
    }
}

// A FIFO in place of the files the background reader reads: it reads every
// step to the end at once, and closing the window, which stops it, returns.
TEST(ViewerChangingRunFiles, FifosInPlaceOfTheStepsSummariesNeitherHoldTheReaderNorTheWindow)
{
    PlotTestApplication();
    RunCopy slab(SlabRun());
    ASSERT_TRUE(fs::exists(slab.Run()));
    for (int index : {1, 2})
        for (const char* extension : {".sis", ".sim", ".log"}) {
            fs::remove(slab.File(index, extension));
            ASSERT_EQ(mkfifo(slab.File(index, extension).c_str(), 0600), 0);
        }

    auto results = std::make_shared<const RunResults>(ReadRunResults(RunLocation{Q(slab.Run()), "slab"}));
    std::vector<std::size_t> read;
    StepReader(results, [&](std::size_t step) { read.push_back(step); }).Wait();
    EXPECT_EQ(read, (std::vector<std::size_t>{0, 1}));
    for (const StepResults& step : results->steps) {
        ASSERT_TRUE(step.SummariesAndSpectrumRead());
        const QString stem = "slab_" + step.step.label.mid(1);
        EXPECT_EQ(step.Summary()->problem,
                  stem + ".sim: the file is not a regular file (it is a FIFO) and is not read.");
        EXPECT_EQ(step.FramingCameras()->problem,
                  stem + ".log: the file is not a regular file (it is a FIFO) and is not read.");
        EXPECT_EQ(step.IntegratedSpectrum()->problem,
                  stem + ".sis: the file is not a regular file (it is a FIFO) and is not read.");
    }

    // Closed while its reader may still be at work: closing stops the reader
    // and waits for it, which a FIFO no longer holds.
    ViewerWindow window;
    ASSERT_TRUE(window.OpenRun(Q(slab.Run())));
    window.close();
    EXPECT_EQ(window.RunTree()->topLevelItemCount(), 0);
}

}  // namespace
}  // namespace didevod::test
