/*
 * Two counters under one mutex carry the wait: a post raises one, an acknowledgement raises the
 * other and wakes the waiters.
 */
#include "engine/runtime/report_handshake.h"

std::uint64_t report_handshake::issue()
{
    std::lock_guard lock(mutex_);
    return ++issued_;
}

void report_handshake::acknowledge(std::uint64_t sequence)
{
    {
        std::lock_guard lock(mutex_);
        // A late or repeated number is ignored: after 5, a 3 changes nothing, so the count never
        // goes back.
        if (sequence <= acknowledged_)
            return;
        acknowledged_ = sequence;
    }
    handled_.notify_all();
}

bool report_handshake::wait_for_issued(std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::unique_lock lock(mutex_);
    // Fixed once, so posts issued during the wait do not prolong it.
    const std::uint64_t target = issued_;
    while (acknowledged_ < target) {
        // The lock is held again after a timeout, so an acknowledgement that came just at the
        // deadline still counts.
        if (block_until(lock, deadline) == std::cv_status::timeout)
            return acknowledged_ >= target;
    }
    return true;
}

std::cv_status report_handshake::block_until(std::unique_lock<std::mutex>& lock,
                                             std::chrono::steady_clock::time_point deadline)
{
    return handled_.wait_until(lock, deadline);
}
