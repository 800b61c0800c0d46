// A batch run under a limit on the size of the files it writes (ulimit -f,
// as a queue system may set): a result file that reaches the limit fails as
// on a full disk, its step is reported as failed naming the file and the
// system's reason, and the run ends with status 3, never by the limit's
// signal. The run is started as a shell starts it, the signal at its
// default action whatever the test process does with it.

#include "tests/app/los_end_to_end_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <regex>
#include <string>

#include <sys/resource.h>

namespace didevod::test {
namespace {

TEST(BatchFileSizeLimit, AResultFilePastTheLimitFailsItsStepAsAFullDiskDoesWithStatusThree)
{
    TempDir examples, out, home;
    const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    fs::copy(source / "atomic_data", examples.path() / "atomic_data", fs::copy_options::recursive);
    fs::copy(source / "data", examples.path() / "data", fs::copy_options::recursive);
    const fs::path workspace = examples.path() / "sphere_disk_filters.spw";
    fs::copy_file(source / "sphere_disk_filters.spw", workspace);
    constexpr rlim_t kLimitBytes = 16 * 1024;  // ulimit -f 16
    QProcess process;
    process.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = kLimitBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    start_batch(process, QStringLiteral(DIDEVOD_EXECUTABLE), {}, workspace, "sphere", out.path(), home.path());
    ASSERT_TRUE(process.waitForFinished(300000));
    const std::string output =
        process.readAllStandardOutput().toStdString() + process.readAllStandardError().toStdString();
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by signal " << process.exitCode();
    EXPECT_EQ(process.exitCode(), 3) << output;
    // The system's reason for a write past the limit, as a full disk's is ENOSPC.
    EXPECT_TRUE(std::regex_search(output, std::regex("Problem writing .*output file\\.  io_status = +" +
                                                     std::to_string(EFBIG) + "\n")))
        << output;
}

}  // namespace
}  // namespace didevod::test
