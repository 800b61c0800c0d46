#include "engine/runtime/report_handshake.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A handshake whose wait never sleeps: each block is counted and ends at
// once, as if its bound had passed.
class BlockCountingHandshake : public report_handshake {
public:
    int blocks = 0;

protected:
    std::cv_status block_until(std::unique_lock<std::mutex>&, std::chrono::steady_clock::time_point) override
    {
        ++blocks;
        return std::cv_status::timeout;
    }
};

// The answer already given is found before the wait blocks at all, whatever
// its bound: a wait that slept first would be one block.
TEST(ReportHandshake, AnAnswerGivenBeforeTheWaitIsNotLost)
{
    for (const std::chrono::milliseconds bound : {0ms, 5000ms}) {
        SCOPED_TRACE(bound.count());
        BlockCountingHandshake handshake;
        handshake.acknowledge(handshake.issue());
        EXPECT_TRUE(handshake.wait_for_issued(bound));
        EXPECT_EQ(handshake.blocks, 0);
    }
}

// Without its answer the wait blocks, and says so when its bound passes.
TEST(ReportHandshake, AWaitWithoutItsAnswerBlocksUntilItsBound)
{
    BlockCountingHandshake handshake;
    handshake.issue();
    EXPECT_FALSE(handshake.wait_for_issued(5000ms));
    EXPECT_EQ(handshake.blocks, 1);
}

TEST(ReportHandshake, TheWaitCoversEveryPostIssuedBeforeIt)
{
    BlockCountingHandshake handshake;
    const std::uint64_t first = handshake.issue();
    const std::uint64_t second = handshake.issue();
    handshake.acknowledge(first);  // the second post is still unhandled
    EXPECT_FALSE(handshake.wait_for_issued(5000ms));
    EXPECT_EQ(handshake.blocks, 1);
    handshake.acknowledge(second);
    EXPECT_TRUE(handshake.wait_for_issued(5000ms));
    EXPECT_EQ(handshake.blocks, 1);
}

// A handshake that tells another thread when its wait blocks, and counts the
// blocks that ended by their bound rather than by a wake.
class WakeCountingHandshake : public report_handshake {
public:
    std::promise<void> blocked;
    int boundsPassed = 0;

protected:
    std::cv_status block_until(std::unique_lock<std::mutex>& lock,
                               std::chrono::steady_clock::time_point deadline) override
    {
        // The lock is held until the wait below releases it, so an answer
        // given after this is told comes while the wait is blocked.
        if (!told_) {
            told_ = true;
            blocked.set_value();
        }
        const std::cv_status status = report_handshake::block_until(lock, deadline);
        boundsPassed += status == std::cv_status::timeout ? 1 : 0;
        return status;
    }

private:
    bool told_ = false;
};

// An answer given on another thread while the wait is blocked wakes it: the
// wait never runs to its bound.
TEST(ReportHandshake, AnAnswerFromAnotherThreadEndsTheWait)
{
    WakeCountingHandshake handshake;
    const std::uint64_t sequence = handshake.issue();
    std::future<void> blocked = handshake.blocked.get_future();
    std::thread gui([&] {
        blocked.wait();
        handshake.acknowledge(sequence);
    });
    // A bound the other thread's answer meets however busy the machine: a
    // wait that misses its wake runs to it.
    const bool handled = handshake.wait_for_issued(30000ms);
    gui.join();
    EXPECT_TRUE(handled);
    EXPECT_EQ(handshake.boundsPassed, 0);
}

}  // namespace
