#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// The engine-to-GUI wait: every post takes a sequence number, the GUI side
// acknowledges each number once it has handled the post, and the engine
// waits until everything issued so far is acknowledged. The predicate makes
// an acknowledgement that arrives before the engine waits count, so no wake
// is ever lost. Thread-safe.
class report_handshake {
public:
    virtual ~report_handshake() = default;

    // Sequence number of a new post (1, 2, ...).
    std::uint64_t issue();
    // The post with this number (and all earlier ones) has been handled.
    void acknowledge(std::uint64_t sequence);
    // Blocks until every number issued so far is acknowledged or `bound` has
    // passed; false when the bound passed first.
    bool wait_for_issued(std::chrono::milliseconds bound);

protected:
    // Blocks until an acknowledgement wakes the wait or `deadline` passes;
    // the wait looks at its predicate before each block. A test puts in one
    // that records the blocks, to tell a wait that found its answer from one
    // that slept first.
    virtual std::cv_status block_until(std::unique_lock<std::mutex>& lock,
                                       std::chrono::steady_clock::time_point deadline);

private:
    std::mutex mutex_;
    std::condition_variable handled_;
    std::uint64_t issued_ = 0;
    std::uint64_t acknowledged_ = 0;
};
