/*
 * Keeps one atomic counter for each LiveKind, so that threads can adjust the counts without a
 * lock.
 */
#include "win32/live_counts.h"

#include <array>
#include <atomic>

namespace {

// Indexed by the enumerator's value, so the array length must grow with LiveKind.
std::array<std::atomic<long>, 9>& counters()
{
    static std::array<std::atomic<long>, 9> values{};
    return values;
}

}  // namespace

void adjustLiveCount(LiveKind kind, int delta)
{
    counters()[static_cast<std::size_t>(kind)] += delta;
}

LiveCounts liveCounts()
{
    const auto& values = counters();
    auto at = [&](LiveKind kind) { return values[static_cast<std::size_t>(kind)].load(); };
    return {at(LiveKind::Bstr),        at(LiveKind::SafeArray), at(LiveKind::TaskBlock),
            at(LiveKind::GlobalBlock), at(LiveKind::ComObject), at(LiveKind::Bitmap),
            at(LiveKind::MetaObject),  at(LiveKind::Storage),   at(LiveKind::Metafile)};
}
