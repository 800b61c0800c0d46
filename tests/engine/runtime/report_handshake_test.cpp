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

// A wait of no time at all finds the answer already given.
TEST(ReportHandshake, AnAnswerGivenBeforeTheWaitIsNotLost)
{
    report_handshake handshake;
    handshake.acknowledge(handshake.issue());
    EXPECT_TRUE(handshake.wait_for_issued(0ms));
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
