#pragma once

// What a graph's first cut tells the meter viewer/seen_curves.h lets a test
// set: the points it had gone through when it asked for its graph's close,
// and at its end. Once the cut has gone through closeAt points, it waits on
// the cutting thread for the graph to go (a few seconds at most, so that a
// cut that never sees it is counted rather than hangs).

#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>

struct FirstCutClose {
    static inline std::size_t closeAt = 0;  // none: 0
    static inline std::atomic<bool> closeAsked = false;
    static inline std::atomic<std::size_t> atClose = 0;
    static inline std::atomic<std::size_t> atEnd = 0;

    static void Reset(std::size_t at)
    {
        closeAt = at;
        closeAsked = false;
        atClose = 0;
        atEnd = 0;
    }

    static void Meter(std::size_t points, bool ended, const std::atomic<bool>& graphGone)
    {
        if (ended) {
            atEnd = points;
            return;
        }
        if (closeAt == 0 || closeAsked || points < closeAt)
            return;
        atClose = points;
        closeAsked = true;
        for (int wait = 0; wait < 10'000 && !graphGone; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};
