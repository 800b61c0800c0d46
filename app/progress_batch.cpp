#include "app/progress_batch.h"

#include "app/information_kinds.h"

#include <algorithm>

bool IsCoalescedProgressKind(int kind)
{
    switch (kind) {
    case kInfoPopulationsDone:
    case kInfoResetPopulationCells:
    case kInfoPopulationIteration:
    case kInfoPopulationCell:
    case kInfoResetDepth:
    case kInfoPixelProgress:
    case kInfoDepthProgress:
    case kInfoDepthTotal:
    case kInfoPopulationIterationTotal:
    case kInfoPopulationCellTotal:
    case kInfoPixel:
    case kInfoLosModeDepthTotal:
    case kInfoLosModeDepthProgress: return true;
    default: return false;
    }
}

bool IsProgressWindowOnlyKind(int kind)
{
    // A console prints the iteration and pixel counters and ends their line
    // when the populations are done.
    return IsCoalescedProgressKind(kind) && kind != kInfoPopulationsDone && kind != kInfoPopulationIteration &&
           kind != kInfoPixelProgress;
}

bool ProgressBatch::Add(const information_report& report)
{
    const std::lock_guard lock(mutex_);
    if (taken_)
        return false;
    if (report.kind == kInfoPixel) {
        reports_.pixels.push_back({report.value1, report.real_value});
        return true;
    }
    // The latest report of a kind goes last: a reset after a value, or a
    // value after a reset, is shown as it came.
    std::vector<std::pair<int, int>>& latest = reports_.latest;
    std::erase_if(latest, [&](const std::pair<int, int>& entry) { return entry.first == report.kind; });
    latest.emplace_back(report.kind, report.value1);
    return true;
}

ProgressReports ProgressBatch::Take()
{
    const std::lock_guard lock(mutex_);
    taken_ = true;
    return std::move(reports_);
}
