/*
 * Checks which Qt events the engine's posting functions produce, with what contents, and when the
 * posting thread blocks until the receiver has handled them. Many tests post from a second thread
 * while the test thread pumps its event loop into a RecordingReceiver, then compare the recorded
 * copies with expected values. Others post directly from the test thread, to a receiver in a
 * thread of its own or to none. The receiver, the wait flag, the error record and the abort state
 * live outside the fixture, which sets them before a test and resets them afterwards.
 */
#include "app/engine_events.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/state/engine_error.h"
#include "tests/app/test_application.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Flattens both event types into one comparable record: type 1100 is an information event, 1101 a
// control event. A control's single value goes into value1, and the fields it lacks stay at -1, so
// {1101, 3, "", -1} is a complete expectation.
struct Delivered {
    int type;
    int kindOrCode;
    std::string text;
    int value1 = -1;
    int value2 = -1;
    int value3 = -1;
    double realValue = -1.0;
    std::vector<los_display_record> records = {};
};

// Stands in for the progress controller: records every event it handles.
class RecordingReceiver : public QObject {
public:
    bool event(QEvent* event) override
    {
        // The contents are copied out here because Qt deletes a posted event once it is delivered.
        // Records() may be null, which is recorded as an empty vector.
        if (event->type() == InformationEvent::EventType) {
            const auto* info = static_cast<InformationEvent*>(event);
            Record({1100, info->Kind(), info->Text().toStdString(), info->Value1(), info->Value2(), info->Value3(),
                    info->RealValue(), info->Records() ? *info->Records() : std::vector<los_display_record>{}});
            return true;
        }
        if (event->type() == ControlEvent::EventType) {
            const auto* control = static_cast<ControlEvent*>(event);
            Record({1101, control->Code(), control->Text().toStdString(), control->Value(), -1, -1, -1.0, {}});
            return true;
        }
        return QObject::event(event);
    }

    std::vector<Delivered> Events() const
    {
        // Returns a copy made under the lock, so a caller can walk through it while another thread
        // goes on recording.
        std::lock_guard lock(mutex_);
        return delivered_;
    }
    std::size_t Count() const
    {
        std::lock_guard lock(mutex_);
        return delivered_.size();
    }

private:
    void Record(Delivered delivered)
    {
        std::lock_guard lock(mutex_);
        delivered_.push_back(std::move(delivered));
    }

    // Guards delivered_, which can be written in the receiver's thread while the engine thread or
    // the test thread reads it. It is mutable because the const readers lock it too.
    mutable std::mutex mutex_;
    std::vector<Delivered> delivered_;
};

// Runs `engine` in a second thread, standing in for the simulation thread,
// while this (GUI) thread handles the events it posts.
void RunInEngineThread(const std::function<void()>& engine)
{
    std::atomic<bool> done{false};
    std::thread thread([&] {
        engine();
        done = true;
    });
    // Pumping must go on while the engine runs: the fixture's receiver lives in this thread, so a
    // post that waits for it would otherwise run to its bound. The 5 ms limit brings the loop back
    // to checking done.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    thread.join();
    // Handles events posted without waiting just before done became true, which the loop may have
    // left in the queue.
    QCoreApplication::processEvents();
}

double MillisecondsOf(const std::function<void()>& call)
{
    const auto start = Clock::now();
    call();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The engine's callbacks as the application registers them, counting the
// engine's waits and those that ended at their bound, unanswered.
class WaitCountingCallbacks : public EventPostingCallbacks {
public:
    // Construction alone redirects the engine: it sets the receiver and registers this object. The
    // destructor registers null, so the engine keeps no pointer to an object that has gone.
    explicit WaitCountingCallbacks(QObject* receiver)
    {
        SetReceiver(receiver);
        register_engine_callbacks(this);
    }
    ~WaitCountingCallbacks() override { register_engine_callbacks(nullptr); }
    // The engine holds this object's address, and a copy's destructor would cancel the
    // registration while the original was still in use.
    WaitCountingCallbacks(const WaitCountingCallbacks&) = delete;
    WaitCountingCallbacks& operator=(const WaitCountingCallbacks&) = delete;

    // Counts the wait before it begins and passes the same bound to the base class. A false result
    // means the time ran out, so waitsToTheirBound can't exceed waits.
    bool wait_until_handled(std::chrono::milliseconds bound) override
    {
        ++waits;
        const bool answered = EventPostingCallbacks::wait_until_handled(bound);
        if (!answered)
            ++waitsToTheirBound;
        return answered;
    }

    std::atomic<int> waits{0};
    std::atomic<int> waitsToTheirBound{0};
};

class EngineEvents : public testing::Test {
protected:
    void SetUp() override
    {
        didevod::test::TestApplication();
        engine_error_state.error_flag = false;
        user_abort_state = 0;
        // The 7 returns in the expectations: an error raised with code 1 arrives with value1 at 7,
        // whereas code 9000 arrives as 9000.
        current_time_index = 7;
        SetProgressReceiver(&receiver);
        SetWaitForGui(true);
    }
    void TearDown() override
    {
        // Waiting ends first, and the bound is put back because one test shortens it to 300 ms.
        // The receiver is detached before the last pumping, while the member object still exists.
        SetWaitForGui(false);
        set_gui_wait_bound(default_gui_wait_bound);
        SetProgressReceiver(nullptr);
        QCoreApplication::processEvents();
        engine_error_state.error_flag = false;
        user_abort_state = 0;
    }

    RecordingReceiver receiver;
};

TEST_F(EngineEvents, OnlyTheFirstErrorOfAStepIsPostedAndTheEngineWaitsForIt)
{
    std::size_t handledWhenFirstRaiseReturned = 0;
    RunInEngineThread([&] {
        raise_engine_error(1, "Exception thrown in -a-:  first");
        // Counted in the engine thread, right after the first raise returns. Reading it after
        // RunInEngineThread would prove nothing, as the events have been handled by then in either
        // case.
        handledWhenFirstRaiseReturned = receiver.Count();
        // Raised while the first error is still recorded, so it adds no events and the total stays
        // at 2.
        raise_engine_error(1, "Exception thrown in -b-:  second");
    });
    const auto events = receiver.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, 1101);
    EXPECT_EQ(events[0].kindOrCode, 6);
    EXPECT_EQ(events[0].text, "Exception thrown in -a-:  first");
    EXPECT_EQ(events[0].value1, 7);
    EXPECT_EQ(events[1].kindOrCode, 2);
    EXPECT_EQ(events[1].text, "Timestep Aborted.");
    EXPECT_EQ(events[1].value1, 7);
    // The raise returned only after the GUI had handled both events.
    EXPECT_EQ(handledWhenFirstRaiseReturned, 2u);
}

TEST_F(EngineEvents, ChannelPostsArriveAsEventsOfTheirKind)
{
    const std::string memory = "Memory allocation error. See log file or console info for details.";
    // One call can yield two events or fewer events than requests: control 1 arrives as a 6 with
    // the text followed by a 1, while two equal abort requests give a single 4. The explicit
    // length 9 in the NUL case covers "head", the NUL and "tail"; without it the view would end at
    // the NUL by itself and the cut would go untested.
    const struct {
        const char* name;
        std::function<void()> engine;
        std::vector<Delivered> expected;
    } cases[] = {
        {"allocation failure", [&] { raise_engine_error(9000, memory); },
         {{1101, 6, memory, 9000}, {1101, 2, "Timestep Aborted.", 9000}}},
        {"abort of the step, asked twice", [] { report_user_abort(1); report_user_abort(1); },
         {{1101, 4, "Timestep aborted by user.", 7}}},
        {"abort of the run", [] { report_user_abort(2); }, {{1101, 5, "Simulation aborted by user.", -1}}},
        {"warning", [] { raise_engine_status(3, "Warning: Potential problem detected   "); },
         {{1100, 31, "Warning: Potential problem detected", 3}}},
        {"message cut at its NUL", [] { raise_engine_error(1, std::string_view("head\0tail", 9)); },
         {{1101, 6, "head", 7}, {1101, 2, "Timestep Aborted.", 7}}},
        {"end of a run", [] { PostControlEvent(1, "Exception thrown in -x-:", 12); },
         {{1101, 6, "Exception thrown in -x-:", 12}, {1101, 1, "Simulation Aborted.", 12}}},
        {"step completed", [] { PostControlEvent(3, "", -1); }, {{1101, 3, "", -1}}},
        {"pixel values", [] { PostInfoValues(24, "", 3, 4, 5, 2.5); }, {{1100, 24, "", 3, 4, 5, 2.5, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingReceiver caseReceiver;
        SetProgressReceiver(&caseReceiver);
        // An error flag left by the previous case would silence this one's error, and a remembered
        // abort could hide the next request, so both are cleared per case.
        engine_error_state.error_flag = false;
        user_abort_state = 0;
        RunInEngineThread(c.engine);
        const auto events = caseReceiver.Events();
        // A fatal check, since the loop below indexes both lists with the same i.
        ASSERT_EQ(events.size(), c.expected.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].type, c.expected[i].type);
            EXPECT_EQ(events[i].kindOrCode, c.expected[i].kindOrCode);
            EXPECT_EQ(events[i].text, c.expected[i].text);
            EXPECT_EQ(events[i].value1, c.expected[i].value1);
            EXPECT_EQ(events[i].value2, c.expected[i].value2);
            EXPECT_EQ(events[i].value3, c.expected[i].value3);
            EXPECT_EQ(events[i].realValue, c.expected[i].realValue);
        }
        // Detached before caseReceiver goes out of scope at the end of this iteration.
        SetProgressReceiver(nullptr);
    }
}

TEST_F(EngineEvents, StatusPostsLeaveTheErrorRecordAlone)
{
    RunInEngineThread([] { raise_engine_error(1, "kept"); });
    // Read back after the error rather than written as a constant, so the test checks that the
    // status leaves the code unchanged, whatever it is.
    const std::int32_t code = engine_error_state.error_code;
    RunInEngineThread([] { raise_engine_status(31, "a warning"); });
    EXPECT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, code);
    EXPECT_EQ(engine_error_state.trimmed_message(), "kept");
}

TEST_F(EngineEvents, TextsAreReadUpToTheirNulAndWithinTheBuffer)
{
    // The two lengths straddle the limit: 1023 characters arrive whole, while 1024 lose the last
    // one, here the "z".
    const std::string longest(1023, 'x');
    const std::string tooLong = std::string(1023, 'y') + "z";
    RunInEngineThread([&] {
        PostInfoMessage(1, std::string_view("abc\0def", 7));
        PostInfoMessage(1, longest);
        PostInfoMessage(1, tooLong);
        // The byte E9 is é in Latin-1. It is expected back as C3 A9 because the receiver stores
        // the text as UTF-8.
        PostInfoMessage(1, "Latin-1 \xE9");
    });
    const auto events = receiver.Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].text, "abc");
    EXPECT_EQ(events[1].text, longest);
    EXPECT_EQ(events[2].text, std::string(1023, 'y'));
    EXPECT_EQ(events[3].text, "Latin-1 \xC3\xA9");
}

TEST_F(EngineEvents, RecordsOfTheImageDisplayTravelWithTheirEvent)
{
    // The array outlives the posting, as RunInEngineThread joins before returning. The values -1
    // and 2147483647 show that sign and full 32-bit range survive.
    const los_display_record records[3] = {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}, {{-1, 0, 2147483647, 9}}};
    RunInEngineThread([&] { PostInfoRecords(25, 3, records); });
    const auto events = receiver.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kindOrCode, 25);
    ASSERT_EQ(events[0].records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(events[0].records[i].words, records[i].words);
}

TEST_F(EngineEvents, NothingIsPostedOrAwaitedWithoutAReceiver)
{
    SetProgressReceiver(nullptr);
    // These posts run in the test thread with waiting still enabled by SetUp. A wait here would
    // block the thread that pumps the events, so the short elapsed time shows that none took
    // place.
    const double elapsed = MillisecondsOf([] {
        PostControlEvent(2, "lost", 1);
        PostInfoMessageInt(24, "", 1);
        raise_engine_error(1, "unheard");
    });
    // Delivers whatever might have been queued, so that the zero count below means nothing was
    // posted rather than not yet handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.Count(), 0u);
    EXPECT_LT(elapsed, 100.0);
}

TEST_F(EngineEvents, TheEngineWaitsOnlyAfterControlsAndPixelsDuringARun)
{
    // A receiver whose thread never handles events: every wait runs to its bound.
    QThread stalledThread;
    // The thread is never started, so events moved to it stay queued. With the 300 ms bound, the
    // two cases that wait cost about 0.6 s together.
    auto* stalled = new RecordingReceiver;
    stalled->moveToThread(&stalledThread);
    set_gui_wait_bound(300ms);
    // Kind 24 appears with both outcomes: it waits when sent through PostInfoMessageInt during a
    // run, but not through PostInfoValues, so the kind alone doesn't decide.
    const struct {
        const char* name;
        bool running;
        std::function<void()> post;
        bool waits;
    } cases[] = {
        {"control during a run", true, [] { PostControlEvent(3, "", -1); }, true},
        {"pixel during a run", true, [] { PostInfoMessageInt(24, "", 1); }, true},
        {"other kind during a run", true, [] { PostInfoMessageInt(13, "", 1); }, false},
        {"pixel values never wait", true, [] { PostInfoValues(24, "", 1, 1, 1, 0.0); }, false},
        {"control outside a run", false, [] { PostControlEvent(3, "", -1); }, false},
        {"pixel outside a run", false, [] { PostInfoMessageInt(24, "", 1); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetWaitForGui(c.running);
        // A new object per case starts both counters at zero and makes the stalled object the
        // receiver. It is unregistered at the end of the iteration.
        const WaitCountingCallbacks callbacks(stalled);
        c.post();
        EXPECT_EQ(callbacks.waits, c.waits ? 1 : 0);
        EXPECT_EQ(callbacks.waitsToTheirBound, c.waits ? 1 : 0) << "no answer from a stalled receiver";
    }
    delete stalled;  // discards its pending events, which releases their waits
}

TEST_F(EngineEvents, AThousandAnsweredControlsLoseNoWakeUp)
{
    // The receiver has a running thread of its own, so the test thread can post directly and block
    // without needing to pump events.
    QThread guiStandIn;
    auto* answering = new RecordingReceiver;
    answering->moveToThread(&guiStandIn);
    guiStandIn.start();
    SetProgressReceiver(answering);
    const double elapsed = MillisecondsOf([] {
        for (int i = 0; i < 1000; ++i)
            PostControlEvent(3, "", i);
    });
    // Allows 2 ms per post on average. A missed wake-up would hold its post until the wait bound
    // and show up here as lost time.
    EXPECT_LT(elapsed, 2000.0);
    // No pumping is needed before this count, because a control post returns once its event has
    // been handled.
    EXPECT_EQ(answering->Count(), 1000u);
    SetProgressReceiver(nullptr);
    guiStandIn.quit();
    // Waits for the thread to finish before the delete, as the receiver still belongs to it.
    guiStandIn.wait();
    delete answering;
}

}  // namespace
