// The viewer when the system refuses it a thread: every view that reads its
// files on a thread of its own shows why it has nothing to show, the run's
// list of steps waits for no reading, curves wait for no cutting, and the
// viewer goes on as before once threads can start again.

#include "plot/started_thread.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/unstartable_threads.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/run_tree.h"
#include "viewer/cutting_thread.h"
#include "viewer/population_view.h"
#include "viewer/reading_view.h"
#include "viewer/viewer_application.h"
#include "viewer/viewer_window.h"

#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <string>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

const QString kReadingRefused = ThreadNotStartedText(QStringLiteral("reading"));

// What the view shows in place of its data, and its kind; an empty kind
// for a view that reads nothing on a thread of its own.
struct ShownMessage {
    std::string kind;
    QString message;
};

ShownMessage MessageOf(QWidget* view)
{
    if (auto* reading = qobject_cast<ReadingView*>(view))
        return {"reading view", reading->Message()};
    if (auto* population = qobject_cast<PopulationView*>(view))
        return {"population view", population->Message()};
    return {};
}

class ViewerRefusedThreads : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareViewerApplication();
        run = RunDirectoryOf(HeatedTimeDependentRun());
        ASSERT_FALSE(run.empty());
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    fs::path run;
    ViewerWindow window;
};

// Each entry of the run shown while no thread can start: the views of
// both kinds say why they show nothing, and once threads start again a
// run opened again shows its views' data.
TEST_F(ViewerRefusedThreads, EveryViewSaysSoAndTheViewerGoesOn)
{
    ASSERT_TRUE(window.OpenRun(Q(run)));
    window.WaitUntilStepsRead();
    std::set<std::string> refusedKinds;
    {
        const UnstartableThreads unstartable;
        for (QTreeWidgetItemIterator it(window.RunTree()); *it != nullptr; ++it) {
            ShowEntry(window, *it);
            const ShownMessage shown = MessageOf(window.CurrentView());
            if (shown.kind.empty())
                continue;
            SCOPED_TRACE((*it)->text(0).toStdString());
            EXPECT_EQ(shown.message, kReadingRefused);
            refusedKinds.insert(shown.kind);
        }
    }
    EXPECT_EQ(refusedKinds, (std::set<std::string>{"reading view", "population view"}));

    ASSERT_TRUE(window.OpenRun(Q(run)));
    window.WaitUntilStepsRead();
    ShowEntry(window, Top(*window.RunTree(), QStringLiteral("Detector signals against time")));
    const auto* detector = qobject_cast<ReadingView*>(window.CurrentView());
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(detector->Message(), "");
    EXPECT_NE(detector->Shown(), nullptr);
}

// A run opened while no thread can start: its list is all there, and the
// message of the step reading takes the place of the spectra of all steps,
// which wait for it.
TEST_F(ViewerRefusedThreads, ARunOpenedListsItsStepsAndSaysWhyItsSpectraWait)
{
    const UnstartableThreads unstartable;
    ASSERT_TRUE(window.OpenRun(Q(run)));
    window.WaitUntilStepsRead();
    const auto* shown = qobject_cast<QLabel*>(window.CurrentView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), ThreadNotStartedText(QStringLiteral("step reading")));
    EXPECT_GT(window.RunTree()->topLevelItemCount(), 3);
}

// The cutting thread refused: a cut is refused and does not wait; the next
// cut asked once threads start again is made.
TEST(ViewerRefusedCuttingThread, RefusesTheCutAndStartsAtTheNextAsk)
{
    std::atomic<int> cuts = 0;
    const int asker = 0;
    std::optional<UnstartableThreads> unstartable(std::in_place);
    CuttingThread cutting;
    EXPECT_FALSE(cutting.Ask(&asker, [&] { ++cuts; }));
    cutting.Settle(&asker, false);
    EXPECT_EQ(cuts, 0);

    unstartable.reset();
    EXPECT_TRUE(cutting.Ask(&asker, [&] { ++cuts; }));
    cutting.Settle(&asker, false);
    EXPECT_EQ(cuts, 1);
}

}  // namespace
}  // namespace didevod::test
