/*
 * Drives the engine's error, warning and user-abort functions and checks what they leave behind:
 * the controls, posts and waits that the recorder captures, the global engine_error_state and the
 * engine_message_buffer. An error enters the record first, and an export then carries it from
 * there into the buffer. This state is global and outlives a test, so the fixture and the loops
 * over cases reset it before they act.
 */
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "tests/support/recording_callbacks.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using didevod::test::RecordingCallbacks;

class EngineStatusChannel : public testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state.error_flag = false;
        user_abort_state = 0;
        // The tests find this index again as value1: in the control of code 2 after an error and
        // in that of code 4 after an abort of the step.
        current_time_index = 4;
        SetWaitForGui(true);
    }
    void TearDown() override
    {
        SetWaitForGui(false);
        // Units are global to the process, so a test that stops at a failed ASSERT would otherwise
        // hand its open files to the next one.
        didevod::fortran::close_all_units();
        engine_error_state.error_flag = false;
        user_abort_state = 0;
    }

    RecordingCallbacks recorder;
};

// The first error posts its text with code 6, then code 2 with the step index, and waits once. The
// second posts nothing but replaces the record, so the export gives 9999 and not 1.
TEST_F(EngineStatusChannel, TwoErrorsInAStepPostTheFirstOnceAndExportTheSecond)
{
    raise_engine_error(1, "Exception thrown in -first-:  a");
    raise_engine_error(9999, "Exception thrown in -second-:  b");
    const auto controls = recorder.controls();
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].kind_or_code, 6);
    EXPECT_EQ(controls[0].text, "Exception thrown in -first-:  a");
    EXPECT_EQ(controls[1].kind_or_code, 2);
    EXPECT_EQ(controls[1].value1, 4);
    EXPECT_EQ(recorder.waits(), 1);

    export_engine_error();
    EXPECT_EQ(engine_message_buffer.code, 9999);
    const std::string expected = "Exception thrown in -second-:  b";
    EXPECT_EQ(std::string(engine_message_buffer.text), expected);  // stops at the NUL
    EXPECT_EQ(engine_message_buffer.text[expected.size()], '\0');
}

TEST_F(EngineStatusChannel, ExportCutsAFullLengthMessageToMakeRoomForTheNul)
{
    // The message fills the whole length, so its last letter has to give way to the terminator.
    raise_engine_error(1, std::string(engine_message_length, 'm'));
    export_engine_error();
    EXPECT_EQ(std::strlen(engine_message_buffer.text), std::size_t(engine_message_length - 1));
}

TEST_F(EngineStatusChannel, ExportAndUserAbortsCloseEveryUnit)
{
    didevod::test::TempDir directory;
    const struct {
        const char* name;
        void (*act)();
    } cases[] = {
        {"export", [] { raise_engine_error(1, "x"); export_engine_error(); }},
        {"abort of the step", [] { report_user_abort(1); }},
        {"abort of the run", [] { report_user_abort(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The export case leaves the error flag set and an abort leaves its state, so each case
        // has to start from cleared values.
        engine_error_state.error_flag = false;
        user_abort_state = 0;
        // A unit that never opened would pass the check for closed units below, so a failed open
        // ends the test here.
        for (const int unit : {6, 68, 83})
            ASSERT_EQ(didevod::fortran::open_unit(unit, (directory.path() / std::to_string(unit)).string()), 0);
        c.act();
        for (const int unit : {6, 68, 83})
            EXPECT_FALSE(didevod::fortran::unit_is_open(unit)) << unit;
    }
}

// The first report of a step wins: an abort of the run (2) followed by one of the step (1) posts
// code 5 alone, and the state stays 2. The value is the step index 4 for a step and -1 for the
// run.
TEST_F(EngineStatusChannel, UserAbortIsReportedOncePerStep)
{
    const struct {
        const char* name;
        int first;
        int second;
        int code;
        const char* text;
        int value;
        int state;
    } cases[] = {
        {"step twice", 1, 1, 4, "Timestep aborted by user.", 4, 1},
        {"run then step", 2, 1, 5, "Simulation aborted by user.", -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        user_abort_state = 0;
        report_user_abort(c.first);
        report_user_abort(c.second);
        const auto controls = recorder.controls();
        ASSERT_EQ(controls.size(), 1u);
        EXPECT_EQ(controls[0].kind_or_code, c.code);
        EXPECT_EQ(controls[0].text, c.text);
        EXPECT_EQ(controls[0].value1, c.value);
        EXPECT_EQ(user_abort_state, c.state);
        EXPECT_EQ(recorder.waits(), 1);
    }
}

TEST_F(EngineStatusChannel, ApplicationStoredErrorsAreRaisedWithTheirCode)
{
    engine_message_buffer.code = 3;
    // The letters left behind the text would show up in the message if the reader went past the
    // NUL that strcpy writes.
    std::memset(engine_message_buffer.text, 'q', engine_message_length);
    std::strcpy(engine_message_buffer.text, "Exception thrown in GeometryClass::Intersect:  too many points");
    reraise_engine_error();
    EXPECT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 3);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in GeometryClass::Intersect:  too many points");
    const auto controls = recorder.controls();
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].text, "Exception thrown in GeometryClass::Intersect:  too many points");
}

TEST_F(EngineStatusChannel, ApplicationModeResetsTheHostState)
{
    aplication_name = 0;
    engine_host_sub_mode = true;
    engine_message_buffer.code = 9000;
    std::strcpy(engine_message_buffer.text, "old");
    set_application_mode(1, 0, 500);
    EXPECT_EQ(aplication_name, 1);
    EXPECT_FALSE(engine_host_sub_mode);
    EXPECT_EQ(engine_message_buffer.code, 0);
    EXPECT_EQ(engine_message_buffer.terminated_text(), "Normal");
}

TEST_F(EngineStatusChannel, WarningsLeaveTheRecordAndDoNotWait)
{
    // The trailing blanks are gone from the posted text, and the status 2 travels as value1. No
    // wait is counted although the fixture has switched waiting on.
    raise_engine_status(2, "Warning: Potential problem detected in time-dependent population   ");
    EXPECT_FALSE(engine_error_state.error_flag);
    const auto posts = recorder.posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].event_type, 1100);
    EXPECT_EQ(posts[0].kind_or_code, 31);
    EXPECT_EQ(posts[0].text, "Warning: Potential problem detected in time-dependent population");
    EXPECT_EQ(posts[0].value1, 2);
    EXPECT_EQ(recorder.waits(), 0);
}

TEST_F(EngineStatusChannel, AWarningOfASlotIsPostedOnceUntilTheNextRun)
{
    run_state().engine_warning_counts.fill(0);
    // Six calls give two posts, one for each slot. Once the counts are cleared, slot 91 posts
    // again, which makes the three texts expected below.
    for (int repeat = 0; repeat < 3; ++repeat) {
        post_warning_once_per_run(91, "First slot.");
        post_warning_once_per_run(92, "Second slot.");
    }
    run_state().engine_warning_counts.fill(0);  // a new run
    post_warning_once_per_run(91, "First slot.");
    std::vector<std::string> texts;
    for (const auto& post : recorder.posts()) {
        EXPECT_EQ(post.kind_or_code, 31);
        EXPECT_EQ(post.value1, 1);
        texts.push_back(post.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"First slot.", "Second slot.", "First slot."}));
    run_state().engine_warning_counts.fill(0);
}

}  // namespace
