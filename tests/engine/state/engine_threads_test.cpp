// The default engine thread count: the CPUs the run may use, capped by the
// user's OMP_NUM_THREADS.

#include "engine/state/engine_threads.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The expected count is the smaller of the two numbers, and a null pointer stands for an unset
// variable: 2 CPUs with "99" give 2, 8 CPUs with "2" give 2.
TEST(EngineThreads, DefaultIsTheAffinityMaskCappedByTheUsersOmpNumThreads)
{
    constexpr std::int32_t all = 8;
    struct Case {
        std::int32_t cpus;
        const char* omp_num_threads;
        std::int32_t expected;
    };
    const Case cases[] = {
        {1, nullptr, 1}, {1, "1", 1},  {1, "2", 1},    {1, "99", 1},
        {2, nullptr, 2}, {2, "1", 1},  {2, "2", 2},    {2, "99", 2},
        {all, nullptr, all}, {all, "1", 1}, {all, "2", 2}, {all, "99", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cpus << " CPUs, OMP_NUM_THREADS="
                                        << (c.omp_num_threads ? c.omp_num_threads : "(unset)"));
        // Both inputs are passed as arguments, so the table needs neither a particular machine nor
        // a change to the environment.
        EXPECT_EQ(default_engine_thread_count(c.cpus, c.omp_num_threads), c.expected);
    }
}

TEST(EngineThreads, OnlyAPositiveCountLimitsTheThreads)
{
    constexpr std::int32_t cpus = 8;
    struct Case {
        const char* omp_num_threads;
        std::int32_t expected;
    };
    // Text that is not wholly a number is ignored rather than read up to the bad character: "2x"
    // and "2.5" give 8, not 2. Blanks and tabs around a number are accepted.
    const Case cases[] = {
        {"3,2", 3},      // nested levels: the outer one counts
        {" 3 ", 3},      {"\t4", 4}, {"", cpus}, {"0", cpus}, {"-2", cpus},
        {"abc", cpus},   {"2x", cpus}, {"2.5", cpus}, {"99999999999", cpus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("OMP_NUM_THREADS=\"") + c.omp_num_threads + "\"");
        EXPECT_EQ(default_engine_thread_count(cpus, c.omp_num_threads), c.expected);
    }
}

TEST(EngineThreads, ZeroSetsTheDefaultAndANegativeCountRunsSerially)
{
    set_engine_thread_count(4);
    EXPECT_EQ(engine_thread_count(), 4);
    // A negative request reads back as 1, not as the default that zero selects.
    set_engine_thread_count(-3);
    EXPECT_EQ(engine_thread_count(), 1);
    set_engine_thread_count(0);
    cpu_set_t mask;
    CPU_ZERO(&mask);
    // Process id 0 means the calling thread, so the expected value comes from the same kind of
    // mask and the same variable that the default is meant to follow.
    ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    EXPECT_EQ(engine_thread_count(), default_engine_thread_count(CPU_COUNT(&mask), std::getenv("OMP_NUM_THREADS")));
}

TEST(EngineThreads, AnEmptyMaskStillGivesOneThread)
{
    EXPECT_EQ(default_engine_thread_count(0, nullptr), 1);
    // The lower bound of one wins over the cap: with 0 CPUs, a request for 4 still gives 1.
    EXPECT_EQ(default_engine_thread_count(0, "4"), 1);
}

}  // namespace
