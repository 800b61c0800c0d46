/*
 * Passes control reports on to the normal event posting, first noting in atomic flags those codes
 * that come from the one recorded thread.
 */
#include "app/run_event_channel.h"

void RunEventChannel::RecordPostsOfThisThread()
{
    runEnded_.store(false);
    stepEnded_.store(false);
    recordedThread_.store(std::this_thread::get_id());
}

void RunEventChannel::post_control(control_report report)
{
    // Noted before the move below, which may leave the report emptied.
    if (std::this_thread::get_id() == recordedThread_.load())
        Record(report.code);
    EventPostingCallbacks::post_control(std::move(report));
}

void RunEventChannel::Record(int code)
{
    if (code == control_run_aborted || code == control_user_run_abort)
        runEnded_.store(true);
    else if (code == control_step_aborted || code == control_user_step_abort)
        stepEnded_.store(true);
}
