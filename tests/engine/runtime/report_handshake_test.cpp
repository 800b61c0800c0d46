#include "engine/runtime/report_handshake.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

double MillisecondsWaiting(report_handshake& handshake, std::chrono::milliseconds bound, bool& handled)
{
    const auto start = std::chrono::steady_clock::now();
    handled = handshake.wait_for_issued(bound);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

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
    report_handshake handshake;
    const std::uint64_t first = handshake.issue();
    handshake.issue();
    handshake.acknowledge(first);  // the second post is still unhandled
    bool handled = true;
    const double waited = MillisecondsWaiting(handshake, 200ms, handled);
    EXPECT_FALSE(handled);
    EXPECT_GE(waited, 190.0);
}

TEST(ReportHandshake, AnAnswerFromAnotherThreadEndsTheWait)
{
    report_handshake handshake;
    const std::uint64_t sequence = handshake.issue();
    std::thread gui([&] {
        std::this_thread::sleep_for(20ms);
        handshake.acknowledge(sequence);
    });
    bool handled = false;
    const double waited = MillisecondsWaiting(handshake, 5000ms, handled);
    gui.join();
    EXPECT_TRUE(handled);
    EXPECT_LT(waited, 1000.0);
}

}  // namespace
