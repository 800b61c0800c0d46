#pragma once

#include "engine/driver/engine_callbacks.h"

#include <QPointer>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class QObject;
class report_handshake;

// The engine's reports of a run, posted as InformationEvent and ControlEvent
// to the run's receiver (the progress controller). An engine wait ends when
// every event posted so far has been handled.
//
// It also records the control codes that the simulation thread's own engine
// calls posted, so the thread decides how to go on without waiting for the
// GUI: 1 or 5 end the run, 2 or 4 end the current time step.
class RunEventChannel final : public engine_callbacks {
public:
    RunEventChannel();
    ~RunEventChannel() override;

    void SetReceiver(QObject* receiver);

    // Records from now on the codes posted by the calling thread; clears the record.
    void RecordPostsOfThisThread();
    void ClearStepRecord() { stepEnded_.store(false); }
    bool RunEnded() const { return runEnded_.load(); }
    bool StepEnded() const { return stepEnded_.load(); }

    void post_information(information_report report) override;
    void post_control(control_report report) override;
    bool wait_until_handled(std::chrono::milliseconds bound) override;

private:
    template <class Event>
    void Post(Event* event);
    void Record(int code);

    std::mutex mutex_;
    QPointer<QObject> receiver_;
    std::shared_ptr<report_handshake> handshake_;
    std::atomic<std::thread::id> recordedThread_{};
    std::atomic<bool> runEnded_{false};
    std::atomic<bool> stepEnded_{false};
};
