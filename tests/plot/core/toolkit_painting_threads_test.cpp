// The toolkit's painting pool is given its threads up front, each after a
// thread of our own has started and ended in its place, and keeps them: the
// pieces of a paint that needs every one of them run without the pool
// asking the system for another. Run under the thread sanitizer too, which
// sees the start's own hand-overs (the probe thread's id, the pool's tasks
// held until all are handed out). The threads the system gives are counted
// by threads of our own held at once and then released.

#include "plot/started_thread.h"
#include "plot/toolkit_painting_threads.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/unstartable_threads.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <latch>
#include <memory>

namespace {

TEST(ToolkitPaintingThreads, ThePoolKeepsTheThreadsStartedUpFrontAndAsksTheSystemForNoOther)
{
    didevod::test::PlotTestApplication();
    QThreadPool* pool = QThreadPool::globalInstance();
    const KeptPaintingThreads started = KeepToolkitPaintingThreads();
    ASSERT_FALSE(started.oneRefused);
    const int kept = started.started;
    ASSERT_GT(kept, 0);
    EXPECT_EQ(pool->maxThreadCount(), kept) << "the pool keeps to the threads it got";
    const long threads = ThreadsOfTheProcess();
    // A piece on every thread at once, as a large paint hands them out.
    auto allRunning = std::make_shared<std::latch>(kept + 1);
    for (int piece = 0; piece < kept; ++piece)
        pool->start([allRunning] { allRunning->arrive_and_wait(); });
    allRunning->arrive_and_wait();
    EXPECT_EQ(ThreadsOfTheProcess(), threads) << "threads the pool started for the pieces";
    pool->waitForDone();
}

// Every thread counted is ended and released by the time the count is
// known, so that the toolkit's threads asked for next take their places; a
// system that gives none is counted as none.
TEST(ToolkitPaintingThreads, TheThreadsTheSystemGivesAreCountedUpToTheAskAndReleased)
{
    // A runtime that keeps a thread of its own from the first start on (the
    // thread sanitizer's) has it before the count is taken.
    ThreadsTheSystemGives(1);
    const long threads = ThreadsOfTheProcess();
    for (const int asked : {0, 1, 6, 40}) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(ThreadsTheSystemGives(asked), asked);
        EXPECT_EQ(ThreadsOfTheProcess(), threads) << "threads of the count left running";
    }
    const didevod::test::UnstartableThreads unstartable;
    EXPECT_EQ(ThreadsTheSystemGives(6), 0);
    EXPECT_FALSE(SystemGivesAThread());
}

}  // namespace
