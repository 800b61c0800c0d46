/*
 * Checks what the channel passes on to a Qt receiver and what it remembers about it. Control
 * events are posted whichever thread sends them, but codes that end a run or a step are recorded
 * only from the thread that called RecordPostsOfThisThread. Information reports that only progress
 * bars show are held back when the receiver has none. Posts wait in Qt's event queue, so
 * processEvents has to run before the receiver's lists are compared.
 */
#include "app/information_kinds.h"
#include "app/run_event_channel.h"
#include "tests/app/test_application.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Copies an event's data, since Qt deletes a posted event after delivery. The defaulted comparison
// lets whole vectors be compared at once, order included.
struct PostedControl {
    int code;
    std::string text;
    int value;
    bool operator==(const PostedControl&) const = default;
};

// Stands in for the progress controller: keeps the control events and the
// kinds of the information events it handles.
class ControlReceiver : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() == InformationEvent::EventType) {
            informationKinds.push_back(static_cast<InformationEvent*>(event)->Kind());
            return true;
        }
        // Other events go to QObject, which handles Qt's own, such as deferred deletion. The cast
        // below is valid only after this check of the type.
        if (event->type() != ControlEvent::EventType)
            return QObject::event(event);
        const auto* control = static_cast<ControlEvent*>(event);
        controls.push_back({control->Code(), control->Text().toStdString(), control->Value()});
        return true;
    }

    std::vector<PostedControl> controls;
    std::vector<int> informationKinds;
};

class RunEventChannelTest : public testing::Test {
protected:
    void SetUp() override
    {
        didevod::test::TestApplication();
        channel.SetReceiver(&receiver);
    }

    // Posts from this thread and lets the receiver handle the event.
    void PostHere(int code)
    {
        // Text and value both follow from the code, so a mixed-up field shows: a code of 7 would
        // give "step 7" and 47.
        channel.post_control({code, "step " + std::to_string(code), 40 + code});
        QCoreApplication::processEvents();
    }

    // Declared before the channel and so destroyed after it, which keeps the receiver alive as
    // long as the channel it was handed to.
    ControlReceiver receiver;
    RunEventChannel channel;
};

TEST_F(RunEventChannelTest, RunAndStepEndingCodesOfTheRecordedThreadAreRecordedAndStillPosted)
{
    struct Case {
        int code;
        bool runEnded;
        bool stepEnded;
    };
    const Case cases[] = {
        {control_run_aborted, true, false},     {control_user_run_abort, true, false},
        {control_step_aborted, false, true},    {control_user_step_abort, false, true},
        {control_step_completed, false, false}, {control_abort_message, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        receiver.controls.clear();
        // Starts afresh for each code. Otherwise the run end recorded in the first case would
        // still be set when the step codes expect RunEnded to be false.
        channel.RecordPostsOfThisThread();
        PostHere(c.code);
        EXPECT_EQ(channel.RunEnded(), c.runEnded);
        EXPECT_EQ(channel.StepEnded(), c.stepEnded);
        const std::vector<PostedControl> expected = {{c.code, "step " + std::to_string(c.code), 40 + c.code}};
        EXPECT_EQ(receiver.controls, expected);
        // A timeout of zero makes this a plain query: processEvents has delivered the event, so
        // nothing may still be waiting.
        EXPECT_TRUE(channel.wait_until_handled(std::chrono::milliseconds(0)));
    }
}

TEST_F(RunEventChannelTest, CodesPostedByAnotherThreadArePostedButNotRecorded)
{
    channel.RecordPostsOfThisThread();
    std::thread other([this] {
        channel.post_control({control_run_aborted, "run", 1});
        channel.post_control({control_step_aborted, "step", 2});
    });
    // Joining first ensures that both events are queued before they are processed. Qt keeps the
    // order of events posted by one thread to one receiver, which the expected vector relies on.
    other.join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(channel.RunEnded());
    EXPECT_FALSE(channel.StepEnded());
    const std::vector<PostedControl> expected = {{control_run_aborted, "run", 1}, {control_step_aborted, "step", 2}};
    EXPECT_EQ(receiver.controls, expected);
}

TEST_F(RunEventChannelTest, ClearingTheStepRecordKeepsTheRunRecordAndANewRecordingClearsBoth)
{
    channel.RecordPostsOfThisThread();
    PostHere(control_user_run_abort);
    PostHere(control_user_step_abort);
    channel.ClearStepRecord();
    EXPECT_TRUE(channel.RunEnded());
    EXPECT_FALSE(channel.StepEnded());
    // Sets the step record again, so that the new recording has both records to clear and not just
    // the run's.
    PostHere(control_step_aborted);
    channel.RecordPostsOfThisThread();
    EXPECT_FALSE(channel.RunEnded());
    EXPECT_FALSE(channel.StepEnded());
}

// A batch run's console shows no progress bars: the reports only they show
// (totals, resets, per-zone and per-segment counters, the image's pixels),
// several for every pixel, zone and segment, are not posted to it; what it
// prints is. The set-up window's progress shows them all.
TEST_F(RunEventChannelTest, ProgressBarReportsArePostedOnlyToAReceiverThatShowsThem)
{
    const std::vector<int> printed = {kInfoLogLine, kInfoPopulationIteration, kInfoPopulationsDone,
                                      kInfoFrequencyPoints, kInfoPixelProgress, kInfoStepCompleted};
    const std::vector<int> barsOnly = {kInfoPopulationCellTotal, kInfoResetPopulationCells,
                                       kInfoPopulationIterationTotal, kInfoPopulationCell,
                                       kInfoResetDepth, kInfoDepthTotal, kInfoDepthProgress,
                                       kInfoLosModeDepthTotal, kInfoLosModeDepthProgress, kInfoPixel};
    // A step's reports in a run's order, the printed ones among the others.
    std::vector<int> step;
    // Alternates the two lists until the shorter one ends: printed has 6 entries and barsOnly 10,
    // so from index 6 on only bar reports are added, making 16 in all.
    for (std::size_t k = 0; k < std::max(printed.size(), barsOnly.size()); ++k) {
        if (k < barsOnly.size())
            step.push_back(barsOnly[k]);
        if (k < printed.size())
            step.push_back(printed[k]);
    }
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        receiver.informationKinds.clear();
        channel.SetProgressBarsShown(shown);
        for (const int kind : step) {
            information_report report;
            report.kind = kind;
            channel.post_information(report);
        }
        QCoreApplication::processEvents();
        // With bars shown the 16 reports arrive in posting order. Without them the 6 printed ones
        // remain, in the order of their own list, which the interleaving kept.
        EXPECT_EQ(receiver.informationKinds, shown ? step : printed);
        // A report that was held back must not count as waiting, or this would fail for the
        // receiver without bars.
        EXPECT_TRUE(channel.wait_until_handled(std::chrono::milliseconds(0)));
    }
}

}  // namespace
