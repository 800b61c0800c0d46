// A population view reads its step's file on a thread of its own. The four
// views of a step share one reading; a view that goes (its window closed,
// its run opened again, the view left for more views than the window keeps)
// stops its reading within a block of lines, so that the window is never
// held by a file of many zones; and a view that waits for a reading whose
// view went reads the file itself.

#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/generated_populations.h"
#include "tests/viewer/run_tree.h"
#include "viewer/population_view.h"
#include "viewer/result_views.h"
#include "viewer/run_results.h"
#include "viewer/viewer_window.h"

#include <QComboBox>
#include <QPointer>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

// The zones of the population files of the run's steps: the first long
// enough in the reading that a test acts while it is read, the second
// read within a moment, the third tiny.
constexpr int kManyZones = 60000;
constexpr int kSomeZones = 20000;

// A run of three steps made from the non-local sphere's tables (hydrogen
// and carbon), made once.
const fs::path& ReadingRun()
{
    static TempDir place;
    static const fs::path run = [] {
        const fs::path shipped = RunDirectoryOf(SphereNonlocalRun());
        if (shipped.empty())
            return fs::path();
        const fs::path copy = ManyZoneRun(shipped, 3, 4, place.path());
        const fs::path tables = StepFile(shipped, 1, ".pop");
        WriteManyZonePopulations(tables, StepFile(copy, 1, ".pop"), kManyZones, 0.0);
        WriteManyZonePopulations(tables, StepFile(copy, 2, ".pop"), kSomeZones, 0.5);
        return copy;
    }();
    return run;
}

// The bytes that every thread of this process has read so far.
std::uint64_t BytesReadByProcess()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    ADD_FAILURE() << "/proc/self/io gives no rchar";
    return 0;
}

// Waits until the process has read `bytes` more than `before`: the view's
// reading is under way. False when that takes more than a minute.
bool ReadingUnderWay(std::uint64_t before, std::uint64_t bytes)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (BytesReadByProcess() - before < bytes) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Counts how often the file is opened from now on. The reads and closes
// are watched as well: the kernel merges an event into the one before it
// when the two are alike and unread, and a read or a close between two
// openings keeps them apart.
class FileOpenings {
public:
    explicit FileOpenings(const fs::path& file) : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(watch_, 0);
        EXPECT_GE(inotify_add_watch(watch_, file.c_str(), IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE), 0) << file;
    }
    ~FileOpenings() { close(watch_); }
    FileOpenings(const FileOpenings&) = delete;
    FileOpenings& operator=(const FileOpenings&) = delete;

    int Count()
    {
        alignas(inotify_event) char events[4096];
        for (ssize_t n; (n = read(watch_, events, sizeof events)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                count_ += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return count_;
    }

private:
    int watch_;
    int count_ = 0;
};

QTreeWidgetItem* StepPopulations(const ViewerWindow& window, const QString& step, const QString& view)
{
    return Child(Child(Top(*window.RunTree(), step), "Populations (.pop)"), view);
}

// What a population view shows once read: its graph's title and curves.
struct PopulationShown {
    QString title;
    std::vector<std::vector<double>> curves;
    bool operator==(const PopulationShown&) const = default;
};

void PrintTo(const PopulationShown& shown, std::ostream* out)
{
    *out << '"' << shown.title.toStdString() << "\" with " << shown.curves.size() << " curves";
}

PopulationShown ShownBy(PopulationView& view)
{
    view.WaitUntilShown();
    PopulationShown shown{view.Graph()->GetTitle(), {}};
    for (const PlotDataBase* plot : view.Graph()->GetPlots())
        if (const auto* line = qobject_cast<const VPlotData*>(plot))
            shown.curves.push_back(line->GetYValues().Values());
    return shown;
}

class ViewerPopulationReading : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ReadingRun().empty());
        ASSERT_TRUE(window.OpenRun(Q(ReadingRun())));
        window.WaitUntilStepsRead();
    }

    PopulationView* Select(QTreeWidgetItem* item)
    {
        window.RunTree()->setCurrentItem(item);
        return qobject_cast<PopulationView*>(window.CurrentView());
    }

    QApplication& application = PlotTestApplication();
    ViewerWindow window;
};

// Views of other entries than the first step's populations, as many as the
// window keeps, none of which reads the first step's file.
std::vector<QTreeWidgetItem*> OtherViews(const ViewerWindow& window)
{
    std::vector<QTreeWidgetItem*> others{Top(*window.RunTree(), "Detector signals against time"),
                                         Child(Top(*window.RunTree(), "t0001"), "Summary (.sim)"),
                                         Child(Top(*window.RunTree(), "t0002"), "Summary (.sim)"),
                                         Child(Top(*window.RunTree(), "t0003"), "Summary (.sim)")};
    for (const char* view : {"Level populations", "Level populations against zone", "Ion-stage fractions",
                             "Ion-stage fractions against zone"})
        others.push_back(StepPopulations(window, "t0003", view));
    EXPECT_EQ(others.size(), ViewerWindow::kKeptViews);
    return others;
}

// A view reading the file of many zones goes in each of the ways a view
// goes; its reading ends long before the file's end.
TEST_F(ViewerPopulationReading, AViewThatGoesStopsItsReading)
{
    const fs::path file = StepFile(ReadingRun(), 1, ".pop");
    const std::uint64_t size = fs::file_size(file);
    const struct {
        const char* how;
        const char* entry;  // under t0001's populations; else the fractions against time
        std::function<void(ViewerWindow&)> leave;
    } cases[] = {
        {"the window closed", "Ion-stage fractions", [](ViewerWindow& w) { w.close(); }},
        {"the run opened again", "Level populations", [](ViewerWindow& w) { w.OpenRun(Q(ReadingRun())); }},
        {"left for the views the window keeps", "Level populations against zone",
         [](ViewerWindow& w) {
             // The others but the first are kept: showing them again makes
             // nothing, and the first, made again, is one view too many.
             const std::vector<QTreeWidgetItem*> others = OtherViews(w);
             for (std::size_t i = 1; i < others.size(); ++i)
                 w.RunTree()->setCurrentItem(others[i]);
             w.RunTree()->setCurrentItem(others[0]);
         }},
        {"the window closed", nullptr, [](ViewerWindow& w) { w.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry ? c.entry : "Ion-stage fractions against time") + ", " + c.how);
        ASSERT_TRUE(window.OpenRun(Q(ReadingRun())));
        for (QTreeWidgetItem* other : OtherViews(window))
            Select(other);
        const std::uint64_t before = BytesReadByProcess();
        QPointer<PopulationView> view = Select(c.entry ? StepPopulations(window, "t0001", c.entry)
                                                       : Top(*window.RunTree(), "Ion-stage fractions against time"));
        ASSERT_FALSE(view.isNull());
        ASSERT_TRUE(ReadingUnderWay(before, size / 50));
        c.leave(window);
        EXPECT_TRUE(view.isNull());
        const std::uint64_t read = BytesReadByProcess() - before;
        EXPECT_LT(read, size / 2) << "of " << size << " bytes";
    }
}

// Every view of the step that reads meanwhile waits for the one reading,
// and shows what it gives.
TEST_F(ViewerPopulationReading, TheViewsOfAStepShareOneReadingOfItsFile)
{
    const fs::path file = StepFile(ReadingRun(), 2, ".pop");
    FileOpenings opened(file);
    const std::uint64_t before = BytesReadByProcess();
    std::vector<PopulationView*> views;
    for (const char* entry : {"Level populations", "Level populations against zone", "Ion-stage fractions",
                              "Ion-stage fractions against zone"}) {
        views.push_back(Select(StepPopulations(window, "t0002", entry)));
        ASSERT_NE(views.back(), nullptr) << entry;
        opened.Count();
    }
    for (PopulationView* view : views) {
        const PopulationShown shown = ShownBy(*view);
        EXPECT_EQ(view->Message(), "");
        EXPECT_FALSE(shown.curves.empty()) << shown.title.toStdString();
    }
    EXPECT_EQ(views[0]->ZonePicker()->maximum(), kSomeZones - 1);
    EXPECT_EQ(opened.Count(), 1);
    EXPECT_LT(BytesReadByProcess() - before, 2 * fs::file_size(file)) << "the file's bytes read once";
}

// The children of the entry whose label begins with `label`.
std::vector<ResultView> ChildrenOf(const std::vector<ResultView>& entries, const QString& label)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&label](const ResultView& entry) { return entry.label.startsWith(label); });
    EXPECT_NE(found, entries.end()) << label.toStdString();
    return found != entries.end() ? found->children : std::vector<ResultView>();
}

// The entries of the first step's population views of the run, made as
// the window makes them when it opens the run: they share one reading.
std::vector<ResultView> FirstStepPopulationViews(const fs::path& run)
{
    auto results = std::make_shared<const RunResults>(ReadRunResults(RunLocation{Q(run), "sphere_nonlocal"}));
    return ChildrenOf(ChildrenOf(ResultViewsOf(results), "t0001"), "Populations (.pop)");
}

std::unique_ptr<PopulationView> MadeView(const ResultView& entry)
{
    QString problem;
    return std::unique_ptr<PopulationView>(qobject_cast<PopulationView*>(entry.make(nullptr, &problem)));
}

// The view that reads goes while another view of the step waits: the one
// waiting opens the file again and shows it.
TEST_F(ViewerPopulationReading, AViewWaitingForAReadingThatStopsReadsTheFileItself)
{
    const fs::path file = StepFile(ReadingRun(), 1, ".pop");
    const std::vector<ResultView> views = FirstStepPopulationViews(ReadingRun());
    ASSERT_EQ(views.size(), 4u);

    FileOpenings opened(file);
    const std::uint64_t before = BytesReadByProcess();
    std::unique_ptr<PopulationView> reading = MadeView(views[0]);
    ASSERT_NE(reading, nullptr);
    ASSERT_TRUE(ReadingUnderWay(before, fs::file_size(file) / 50));
    std::unique_ptr<PopulationView> waiting = MadeView(views[3]);
    ASSERT_NE(waiting, nullptr);
    reading.reset();
    const PopulationShown shown = ShownBy(*waiting);
    EXPECT_EQ(waiting->Message(), "");
    EXPECT_FALSE(shown.curves.empty());
    EXPECT_EQ(opened.Count(), 2);
}

struct stat StatusOf(const fs::path& file)
{
    struct stat status {};
    EXPECT_EQ(stat(file.c_str(), &status), 0) << file;
    return status;
}

bool SameTime(const timespec& one, const timespec& other)
{
    return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

// Rewrites the file in place, as long as before, and sets its time of
// modification back to what it was. Its time of status change is set by the
// kernel from a clock that moves a tick at a time: the time is set back
// again until that clock has moved past the file's earlier change.
void RewriteKeepingItsTime(const fs::path& tables, const fs::path& file)
{
    const struct stat before = StatusOf(file);
    WriteManyZonePopulations(tables, file, 4, 1.0);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    do
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    while (SameTime(StatusOf(file).st_ctim, before.st_ctim));
}

// A step's file changed after a view showed it (rewritten in place, where
// only its times tell, or replaced by another file): a view made afterwards
// reads it again and shows what a fresh reading of the new file shows,
// while the view made before keeps what it showed.
TEST(ViewerPopulationRereading, AViewMadeAfterItsFileChangedReadsItAgain)
{
    PlotTestApplication();
    const fs::path shipped = RunDirectoryOf(SphereNonlocalRun());
    ASSERT_FALSE(shipped.empty());
    const fs::path tables = StepFile(shipped, 1, ".pop");
    const struct {
        const char* how;
        std::function<void(const fs::path& file)> change;
        bool timeKept;  // the file keeps its inode, size and time of modification
    } cases[] = {
        {"rewritten in place, as long as before",
         [&tables](const fs::path& file) { WriteManyZonePopulations(tables, file, 4, 1.0); }, false},
        {"rewritten in place, as long as before, its time set back",
         [&tables](const fs::path& file) { RewriteKeepingItsTime(tables, file); }, true},
        {"replaced by a file of more zones",
         [&tables](const fs::path& file) {
             const fs::path other = file.string() + ".new";
             WriteManyZonePopulations(tables, other, 7, 0.5);
             fs::rename(other, file);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TempDir place;
        const fs::path run = ManyZoneRun(shipped, 1, 4, place.path());
        const fs::path file = StepFile(run, 1, ".pop");
        const std::vector<ResultView> views = FirstStepPopulationViews(run);
        ASSERT_EQ(views.size(), 4u);
        std::unique_ptr<PopulationView> before = MadeView(views[0]);
        ASSERT_NE(before, nullptr);
        const PopulationShown shownBefore = ShownBy(*before);

        const struct stat written = StatusOf(file);
        c.change(file);
        const struct stat changed = StatusOf(file);
        if (c.timeKept) {
            ASSERT_EQ(changed.st_ino, written.st_ino);
            ASSERT_EQ(changed.st_size, written.st_size);
            ASSERT_TRUE(SameTime(changed.st_mtim, written.st_mtim));
        } else {
            ASSERT_FALSE(SameTime(changed.st_mtim, written.st_mtim)) << "the change is seen in the file's time";
        }
        FileOpenings opened(file);
        std::unique_ptr<PopulationView> after = MadeView(views[0]);
        ASSERT_NE(after, nullptr);
        const PopulationShown shownAfter = ShownBy(*after);
        EXPECT_EQ(opened.Count(), 1);

        std::unique_ptr<PopulationView> fresh = MadeView(FirstStepPopulationViews(run)[0]);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(shownAfter, ShownBy(*fresh));
        EXPECT_NE(shownAfter, shownBefore);
        EXPECT_EQ(ShownBy(*before), shownBefore);
    }
}

// A picker's choice is kept by its entry: after more views than the window
// keeps, the view made again shows the zone, element or ion stage picked,
// and the same curves.
TEST(ViewerPopulationPicks, AViewMadeAgainShowsWhatWasPicked)
{
    PlotTestApplication();
    const fs::path shipped = RunDirectoryOf(SphereNonlocalRun());
    ASSERT_FALSE(shipped.empty());
    TempDir place;
    const fs::path run = ManyZoneRun(shipped, 3, 4, place.path());
    ViewerWindow window;
    ASSERT_TRUE(window.OpenRun(Q(run)));
    window.WaitUntilStepsRead();
    const struct {
        const char* entry;  // under t0002's populations; else the fractions against time
        int zone;           // the position of the zone to pick; -1 for none
        const char* choice;  // null for none
    } cases[] = {
        {"Level populations", 2, nullptr},
        {"Ion-stage fractions", 1, nullptr},
        {"Ion-stage fractions against zone", -1, "Z=6"},
        {"Level populations against zone", -1, "Z=6, stage 5"},
        {nullptr, 3, "Z=6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry ? c.entry : "Ion-stage fractions against time");
        QTreeWidgetItem* entry = c.entry ? StepPopulations(window, "t0002", c.entry)
                                         : Top(*window.RunTree(), "Ion-stage fractions against time");
        window.RunTree()->setCurrentItem(entry);
        QPointer<PopulationView> first = qobject_cast<PopulationView*>(window.CurrentView());
        ASSERT_FALSE(first.isNull());
        const PopulationShown initially = ShownBy(*first);
        if (c.zone >= 0)
            first->ZonePicker()->setValue(c.zone);
        if (c.choice)
            first->ChoicePicker()->setCurrentText(c.choice);
        const QString zone = first->ZonePicker()->text();
        const QString choice = first->ChoicePicker()->currentText();
        const PopulationShown picked = ShownBy(*first);
        ASSERT_NE(picked, initially) << "the pick changes the graph";

        // Every other entry but the one above, which shows the same view.
        int others = 0;
        for (QTreeWidgetItemIterator item(window.RunTree()); *item != nullptr; ++item) {
            if (*item == entry || *item == entry->parent())
                continue;
            window.RunTree()->setCurrentItem(*item);
            if (auto* view = qobject_cast<PopulationView*>(window.CurrentView()))
                view->WaitUntilShown();
            ++others;
        }
        ASSERT_GT(others, int(ViewerWindow::kKeptViews));
        ASSERT_TRUE(first.isNull()) << "the view was deleted to make room";

        window.RunTree()->setCurrentItem(entry);
        auto* again = qobject_cast<PopulationView*>(window.CurrentView());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(ShownBy(*again), picked);
        EXPECT_EQ(again->ZonePicker()->text(), zone);
        EXPECT_EQ(again->ChoicePicker()->currentText(), choice);
    }
}

}  // namespace
}  // namespace didevod::test
