#pragma once

#include "engine/runtime/engine_callbacks.h"

#include <mutex>
#include <utility>
#include <vector>

// Whether the progress monitor shows only the latest report of this kind:
// the counters and totals of its bars and the image's pixels. Every other
// report (log lines, the start and end of a time index, records) is shown
// one by one.
bool IsCoalescedProgressKind(int kind);

// Whether only the progress monitor shows reports of this kind: the totals,
// resets and fine counters of its bars and the image's pixels. A console
// prints none of them (it prints the iteration and pixel counters).
bool IsProgressWindowOnlyKind(int kind);

// One pixel of the image as the engine reported it.
struct ReportedPixel {
    int index = 0;
    double value = 0.0;
};

// What a run reported for the monitor's bars and image since the monitor
// last looked: the latest value of each bar report, in the order those
// latest reports came, and every pixel in its order.
struct ProgressReports {
    std::vector<std::pair<int, int>> latest;  // (kind, value)
    std::vector<ReportedPixel> pixels;
};

// The reports of coalesced kinds that wait for the monitor, filled on the
// engine's thread and taken once on the monitor's. Thread-safe.
class ProgressBatch {
public:
    // Adds a report of a coalesced kind; false when the monitor has taken
    // the batch already (the report belongs in a new one).
    bool Add(const information_report& report);
    // Everything added so far; later reports are refused.
    ProgressReports Take();

private:
    std::mutex mutex_;
    ProgressReports reports_;
    bool taken_ = false;
};
