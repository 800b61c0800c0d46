#pragma once

// A cut of a curve at its graph's resolution (plot/curve_resolution.h) goes
// through ten million points several times over; a cut no one waits for
// any more (a newer cut asked for, the graph closed, the program quitting)
// ends within a few thousand points of each of its loops rather than at
// their end. Its stop is a flag another thread sets, the stop of the work
// the cut is part of (a display window's read, which a quit stops), or
// both.

#include "plot/stop_looks.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

struct CutStop {
    // Asked on the thread that makes the cut, told the points gone through
    // since it was last asked: true once the work is to end.
    using Asked = std::function<bool(std::int64_t points)>;

    // Set by another thread; never a flag made for the call, which would
    // be gone before the cut looks at it.
    CutStop(const std::atomic<bool>& flag = NeverStopped()) : flag(&flag) {}
    CutStop(std::atomic<bool>&&) = delete;
    template <typename Asking>
        requires std::is_invocable_r_v<bool, Asking, std::int64_t>
    explicit CutStop(Asking asked) : asked(std::move(asked))
    {
    }
    CutStop(const std::atomic<bool>& flag, Asked asked) : flag(&flag), asked(std::move(asked)) {}

    const std::atomic<bool>* flag = &NeverStopped();
    Asked asked;
};

// A cut's loops on one thread: they ask before each point they go through
// whether to leave it, which looks at the stop once every
// StopLooks::kValuesBetweenLooks points, and is counted.
class CutLooks {
public:
    explicit CutLooks(const CutStop& stop) : stop_(stop) {}

    // Whether the next point is to be left: true once the stop is seen.
    bool Stopped()
    {
        ++points_;
        if (!seen_ && ++sinceLook_ > StopLooks::kValuesBetweenLooks) {
            sinceLook_ = 1;
            seen_ = stop_.flag->load(std::memory_order_relaxed) ||
                    (stop_.asked && stop_.asked(StopLooks::kValuesBetweenLooks));
        }
        return seen_;
    }

    bool Seen() const { return seen_; }
    // The points asked about, the one left at the stop among them.
    std::int64_t Points() const { return points_; }

private:
    const CutStop& stop_;
    std::int64_t sinceLook_ = 0;
    std::int64_t points_ = 0;
    bool seen_ = false;
};
