#pragma once

// Limits the size of files this process writes while it lives. Every
// program that links the plot library ignores SIGXFSZ from its start
// (plot/file_size_signal_start.cpp), test programs among them, so a write
// beyond the limit fails with the system's "File too large": a regular file
// that fails halfway, as on a disk that fills. The limit leaves the signal
// as the program's start set it; a test that writes under it runs in a child
// of its test program whose signal is at its default action, as a shell
// starts a program (RunInChildWithDefaultFileSizeSignal), so that only the
// program's own start can ignore it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace didevod::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

inline constexpr const char* kFileSizeChildVariable = "DIDEVOD_FILE_SIZE_LIMIT_CHILD";

// True in the child that RunInChildWithDefaultFileSizeSignal started.
inline bool InFileSizeLimitChild()
{
    return std::getenv(kFileSizeChildVariable) != nullptr;
}

// Runs the current test again, alone, in a child of this test program with
// SIGXFSZ at its default action, and expects the child to end normally with
// its test passed: a write past the limit that raised the signal would have
// ended it by the signal. Called by the test in the parent, which then
// returns; the child runs the test's body.
inline void RunInChildWithDefaultFileSizeSignal()
{
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
    std::string self = "/proc/self/exe";
    std::vector<char*> arguments{self.data(), filter.data(), nullptr};
    std::string marker = std::string(kFileSizeChildVariable) + "=1";
    std::vector<char*> environment{marker.data()};
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.push_back(*entry);
    environment.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int started = posix_spawn(&child, self.c_str(), nullptr, &attributes, arguments.data(), environment.data());
    posix_spawnattr_destroy(&attributes);
    ASSERT_EQ(started, 0) << "the test program did not start again";
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's test failed (its output is above)";
}

}  // namespace didevod::test
