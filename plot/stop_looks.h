#pragma once

// Work that another thread may stop (a graph's data handed on while the
// window shows the progress with Cancel) looks at the stop by the work it
// has done: once every kValuesBetweenLooks values, a millisecond's work or
// less, whatever the shape of its loops. Work that looked once a row or a
// strip ran on for a whole row of a disk's ten million pixels after a Cancel.

#include <QtGlobal>

#include <atomic>

class StopLooks {
public:
    static constexpr qint64 kValuesBetweenLooks = 4096;

    explicit StopLooks(const std::atomic<bool>& stop) : stop_(stop) {}

    // Counts `values` more done; true once the stop has been seen, which
    // is looked at as the count passes each kValuesBetweenLooks values.
    bool Stopped(qint64 values = 1)
    {
        if (seen_)
            return true;
        sinceLook_ += values;
        if (sinceLook_ < kValuesBetweenLooks)
            return false;
        sinceLook_ = 0;
        seen_ = stop_.load(std::memory_order_relaxed);
        return seen_;
    }

private:
    const std::atomic<bool>& stop_;
    qint64 sinceLook_ = 0;
    bool seen_ = false;
};

// A stop that is never set, for work that runs to its end.
inline const std::atomic<bool>& NeverStopped()
{
    static const std::atomic<bool> never = false;
    return never;
}
