/*
 * Keeps the engine's information and control posts in one list, in the order they take the mutex;
 * the readers copy out under that same mutex, so a test can look while other threads post.
 */
#include "tests/support/recording_callbacks.h"

namespace didevod::test {

RecordingCallbacks::RecordingCallbacks()
{
    register_engine_callbacks(this);
}

RecordingCallbacks::~RecordingCallbacks()
{
    // Runs before the members are destroyed, so the engine is not left pointing at a dead
    // recorder.
    register_engine_callbacks(nullptr);
}

void RecordingCallbacks::post_information(information_report report)
{
    std::lock_guard lock(mutex_);
    posts_.push_back({1100, report.kind, std::move(report.text), report.value1, report.value2, report.value3,
                      report.real_value, std::move(report.records)});
}

void RecordingCallbacks::post_control(control_report report)
{
    std::lock_guard lock(mutex_);
    // A control report has one value: value2, value3 and real_value are stored as -1 and the
    // records empty.
    posts_.push_back({1101, report.code, std::move(report.text), report.value, -1, -1, -1.0, {}});
}

bool RecordingCallbacks::wait_until_handled(std::chrono::milliseconds)
{
    std::lock_guard lock(mutex_);
    // Counted only; the bound goes unused, as nothing blocks.
    ++waits_;
    return true;
}

std::vector<RecordedPost> RecordingCallbacks::posts() const
{
    std::lock_guard lock(mutex_);
    return posts_;
}

std::vector<RecordedPost> RecordingCallbacks::controls() const
{
    std::lock_guard lock(mutex_);
    std::vector<RecordedPost> result;
    for (const RecordedPost& post : posts_)
        if (post.event_type == 1101)
            result.push_back(post);
    return result;
}

int RecordingCallbacks::waits() const
{
    std::lock_guard lock(mutex_);
    return waits_;
}

void RecordingCallbacks::clear()
{
    std::lock_guard lock(mutex_);
    posts_.clear();
    waits_ = 0;
}

}  // namespace didevod::test
