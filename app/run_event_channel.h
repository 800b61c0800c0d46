#pragma once

#include "app/engine_events.h"

#include <atomic>
#include <thread>

// The engine's reports of a run, posted as InformationEvent and ControlEvent
// to the run's receiver (the progress controller). An engine wait ends when
// every event posted so far has been handled.
//
// It also records the control codes that the simulation thread's own engine
// calls posted, so the thread decides how to go on without waiting for the
// GUI: 1 or 5 end the run, 2 or 4 end the current time step.
class RunEventChannel final : public EventPostingCallbacks {
public:
    // Records from now on the codes posted by the calling thread; clears the record.
    void RecordPostsOfThisThread();
    void ClearStepRecord() { stepEnded_.store(false); }
    bool RunEnded() const { return runEnded_.load(); }
    bool StepEnded() const { return stepEnded_.load(); }

    void post_control(control_report report) override;

private:
    void Record(int code);

    std::atomic<std::thread::id> recordedThread_{};
    std::atomic<bool> runEnded_{false};
    std::atomic<bool> stepEnded_{false};
};
