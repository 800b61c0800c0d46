#pragma once

#include "engine/runtime/engine_callbacks.h"

#include <mutex>
#include <string>
#include <vector>

namespace didevod::test {

// One post as the engine made it: an information report (event type 1100)
// or a control report (1101).
struct RecordedPost {
    int event_type;       // 1100 or 1101
    int kind_or_code;
    std::string text;
    int value1 = -1;      // control: its value
    int value2 = -1;
    int value3 = -1;
    double real_value = -1.0;
    std::vector<los_display_record> records;
};

// Records every post of the engine and answers every wait at once.
// Registers itself for its lifetime.
class RecordingCallbacks final : public engine_callbacks {
public:
    RecordingCallbacks();
    ~RecordingCallbacks() override;
    RecordingCallbacks(const RecordingCallbacks&) = delete;
    RecordingCallbacks& operator=(const RecordingCallbacks&) = delete;

    void post_information(information_report report) override;
    void post_control(control_report report) override;
    bool wait_until_handled(std::chrono::milliseconds bound) override;

    std::vector<RecordedPost> posts() const;
    std::vector<RecordedPost> controls() const;  // control posts only
    int waits() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<RecordedPost> posts_;
    int waits_ = 0;
};

}  // namespace didevod::test
