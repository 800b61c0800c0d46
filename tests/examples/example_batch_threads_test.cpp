// A batch time step on one engine thread runs on the calling thread alone:
// no BLAS or parallel-loop worker is started that the engine did not ask
// for, so a run also goes through where the process may start no threads
// (a low per-user process limit). Worker threads, once started, stay until
// the process ends, so counting them after the step counts every one
// started during it.

#include "engine/state/engine_threads.h"
#include "tests/examples/example_step.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace {

std::ptrdiff_t process_threads()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                         std::filesystem::directory_iterator());
}

TEST(ExampleBatchThreads, SerialStepsStartNoThreads)
{
    ASSERT_EQ(process_threads(), 1) << "threads running before the engine did anything";
    set_engine_thread_count(1);
    for (const char* workspace : {"single_cell_lte.spw", "single_cell_cr.spw"}) {
        SCOPED_TRACE(workspace);
        std::string reason;
        ASSERT_TRUE(didevod::test::run_example_step(workspace, reason)) << reason;
        EXPECT_EQ(process_threads(), 1);
    }
}

}  // namespace
