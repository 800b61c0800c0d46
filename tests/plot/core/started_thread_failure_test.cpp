// The work of a thread that StartThread starts lets no exception leave it:
// one that would ends the program as plot/unreportable_failure.h ends it,
// with the failure's text on standard output and status 3, never by the
// terminate handler's abort.

#include "plot/started_thread.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include <unistd.h>

namespace {

// The failure thrown on a started thread; standard output joins standard
// error, which the death test reads. Ends with status 0 when the process
// outlives the thread.
[[noreturn]] void FailOnAStartedThread(const std::function<void()>& fail)
{
    dup2(STDERR_FILENO, STDOUT_FILENO);
    if (std::optional<std::thread> thread = StartThread([&fail] { fail(); }))
        thread->join();
    _exit(0);
}

TEST(StartedThreadFailure, AFailureLeavingTheWorkEndsTheProgramWithItsTextAndStatusThree)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* kind;
        std::function<void()> fail;
        const char* text;  // a regular expression
    } cases[] = {
        {"memory", [] { throw std::bad_alloc(); }, "\nMemory allocation error\\.\n"},
        {"text", [] { throw std::runtime_error("the column's cells are gone"); },
         "\nException reported: \n  the column's cells are gone\n"},
        {"other", [] { throw 42; }, "\nException reported: \n  an unknown failure\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EXIT(FailOnAStartedThread(c.fail), testing::ExitedWithCode(3), c.text);
    }
}

}  // namespace
