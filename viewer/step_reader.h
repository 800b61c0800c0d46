#pragma once

// Reads the summaries and the space-integrated spectrum of every step of a
// run on a thread of its own, in step order, so that a run of many steps
// shows its list at once and fills in the steps' times and messages while
// the user looks. A view that needs a step first reads it itself (the step
// reads each file once, whichever thread asks first). When no thread can be
// started for it, the steps are read only by the views that need them.

#include "viewer/run_results.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class StepReader {
public:
    // Called on the reader's thread after each step.
    using StepRead = std::function<void(std::size_t step)>;

    StepReader(std::shared_ptr<const RunResults> results, StepRead stepRead);
    // Stops within the step being read (its spectrum's reading ends within
    // a block of lines), and waits for that.
    ~StepReader();
    StepReader(const StepReader&) = delete;
    StepReader& operator=(const StepReader&) = delete;

    // Whether its thread was started.
    bool Started() const { return thread_.has_value(); }

    // Waits until every step has been read, by its thread.
    void Wait();

private:
    std::shared_ptr<const RunResults> results_;
    std::atomic<bool> stop_ = false;
    std::optional<std::thread> thread_;
};
