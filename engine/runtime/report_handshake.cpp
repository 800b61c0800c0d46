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
        if (sequence <= acknowledged_)
            return;
        acknowledged_ = sequence;
    }
    handled_.notify_all();
}

bool report_handshake::wait_for_issued(std::chrono::milliseconds bound)
{
    std::unique_lock lock(mutex_);
    const std::uint64_t target = issued_;
    return handled_.wait_for(lock, bound, [&] { return acknowledged_ >= target; });
}
