// A long loop looks at the abort request by the work it has done, so that a
// loop of costly items ends as soon after a request as one of cheap items.

#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_error.h"
#include "tests/support/recording_callbacks.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using didevod::test::RecordingCallbacks;

constexpr std::int64_t loop_items = 100000;

struct loop_run {
    std::int64_t items_run = 0;
    bool ended_by_request = false;
};

// A loop of loop_items items of `units` each; the request arrives while
// item `request_at` runs (before the loop for a negative value).
loop_run run_loop(std::int64_t units, std::int64_t request_at)
{
    if (request_at < 0)
        SetAbortRequest(2);
    loop_run run;
    abort_poll poll;
    for (std::int64_t item = 0; item < loop_items; ++item) {
        if (poll.requested()) {
            run.ended_by_request = true;
            break;
        }
        ++run.items_run;
        if (item == request_at)
            SetAbortRequest(2);
        poll.done(units);
    }
    return run;
}

class AbortPoll : public testing::Test {
protected:
    void SetUp() override { clear_request(); }
    void TearDown() override { clear_request(); }
    static void clear_request()
    {
        SetAbortRequest(0);
        user_abort_state = 0;
    }

    RecordingCallbacks recorder;
};

TEST_F(AbortPoll, ARequestMadeBeforeTheLoopEndsItBeforeItsFirstItem)
{
    const loop_run run = run_loop(1, -1);
    EXPECT_TRUE(run.ended_by_request);
    EXPECT_EQ(run.items_run, 0);
    EXPECT_EQ(user_abort_state, 2);
    EXPECT_EQ(recorder.controls().size(), 1u) << "the request is answered once";
}

TEST_F(AbortPoll, TheWorkDoneAfterARequestIsBoundedWhateverTheItemsCost)
{
    struct Case {
        std::int64_t units_per_item;
        std::int64_t request_at;
    };
    for (const Case c : {Case{1, 0}, Case{1, 3000}, Case{3, 700}, Case{700, 11}, Case{1023, 2}, Case{1024, 9},
                         Case{10000, 4}, Case{10000, 0}}) {
        SCOPED_TRACE(testing::Message() << c.units_per_item << " units an item, request during item "
                                        << c.request_at);
        clear_request();
        recorder.clear();
        const loop_run run = run_loop(c.units_per_item, c.request_at);
        ASSERT_TRUE(run.ended_by_request) << "the loop ran to its end";
        const std::int64_t items_after_request = run.items_run - (c.request_at + 1);
        EXPECT_GE(items_after_request, 0);
        EXPECT_LE(items_after_request * c.units_per_item, abort_poll_work);
        EXPECT_EQ(user_abort_state, 2);
        EXPECT_EQ(recorder.controls().size(), 1u);
    }
}

}  // namespace
