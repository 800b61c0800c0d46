// Batch runs of the examples under a limit on the process's address space
// (ulimit -v). Under 1 GB (ulimit -v 1000000) the examples that solve dense
// linear systems finish as they do without it, with the same result files.
// The linear-algebra library reserves a work buffer of address space for
// each call in progress and retries a refused reservation for ever, and the
// OpenMP runtime ends the process when it cannot start a thread: under a
// limit too small to run, every example still ends within a minute, with a
// status that is not 0, never hanging; and a thread that cannot start is
// reported, never ending the process by the failure handler.

#include "tests/app/los_end_to_end_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

namespace didevod::test {
namespace {

constexpr rlim_t address_limit = 1000000 * rlim_t{1024};  // bytes, as ulimit -v 1000000

void limit_address_space()
{
    const rlimit limit{address_limit, address_limit};
    setrlimit(RLIMIT_AS, &limit);
}

// A result file without the lines that record when and how fast it was made.
std::vector<std::string> result_lines(const fs::path& file)
{
    std::vector<std::string> lines = SplitLines(ReadFileText(file));
    std::erase_if(lines, [](const std::string& line) {
        return line.find("Date and Time of Calculation") != std::string::npos || line.starts_with("Total time") ||
               line.starts_with("Total execution time");
    });
    return lines;
}

std::vector<fs::path> files_under(const fs::path& directory)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), directory));
    std::sort(files.begin(), files.end());
    return files;
}

TEST(BatchAddressLimit, ExamplesRunAsWithoutTheLimit)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory alone is larger than the limit";
#endif
    TempDir examples, free_out, limited_out, home;
    const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    fs::copy(source / "atomic_data", examples.path() / "atomic_data", fs::copy_options::recursive);
    fs::copy(source / "data", examples.path() / "data", fs::copy_options::recursive);
    for (const std::string name : {"single_cell_cr", "exodus_rz", "exodus_1d_nonlocal"}) {
        SCOPED_TRACE(name);
        const fs::path workspace = examples.path() / (name + ".spw");
        fs::copy_file(source / (name + ".spw"), workspace);
        const QString program = QStringLiteral(DIDEVOD_EXECUTABLE);
        ASSERT_EQ(run_batch(program, {}, workspace, name, free_out.path(), home.path()).status, 0);
        const batch_outcome limited =
            run_batch(program, {}, workspace, name, limited_out.path(), home.path(), limit_address_space);
        ASSERT_EQ(limited.status, 0) << limited.out << limited.err;

        const std::vector<fs::path> files = files_under(free_out.path() / name);
        ASSERT_FALSE(files.empty());
        EXPECT_EQ(files_under(limited_out.path() / name), files);
        for (const fs::path& file : files)
            EXPECT_EQ(result_lines(limited_out.path() / name / file), result_lines(free_out.path() / name / file))
                << file;
    }
}

struct limited_outcome {
    bool ended = false;
    int status = -1;
    std::string out;
};

// The batch run of `workspace` under a limit of `limit_kb` kilobytes, killed
// when it has not ended after `deadline_ms`.
limited_outcome run_limited(const fs::path& workspace, const fs::path& out, const fs::path& home, rlim_t limit_kb,
                            int deadline_ms)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setChildProcessModifier([limit_kb] {
        const rlimit limit{limit_kb * 1024, limit_kb * 1024};
        setrlimit(RLIMIT_AS, &limit);
    });
    start_batch(process, QStringLiteral(DIDEVOD_EXECUTABLE), {}, workspace, "r", out, home);
    limited_outcome outcome;
    outcome.ended = process.waitForFinished(deadline_ms);
    if (!outcome.ended) {
        process.kill();
        process.waitForFinished();
    }
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAll().toStdString();
    return outcome;
}

// The examples' atomic data and hydro files copied into `dir`, where their
// workspaces are then copied as the cases need them; the examples' folder.
fs::path ExamplesWithTheirData(const fs::path& dir)
{
    const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    fs::copy(source / "atomic_data", dir / "atomic_data", fs::copy_options::recursive);
    fs::copy(source / "data", dir / "data", fs::copy_options::recursive);
    return source;
}

TEST(BatchAddressLimit, UnderTooSmallALimitEveryExampleEndsWithinAMinuteAndFails)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory alone is larger than the limit";
#endif
    TempDir examples, home;
    const fs::path source = ExamplesWithTheirData(examples.path());
    for (const rlim_t limit_kb : {rlim_t{300000}, rlim_t{200000}}) {
        for (const std::string name : {"single_cell_lte", "single_cell_cr", "single_cell_tabular", "exodus_1d",
                                       "exodus_1d_nonlocal", "exodus_rz"}) {
            SCOPED_TRACE(name + " under " + std::to_string(limit_kb) + " kB");
            const fs::path workspace = examples.path() / (name + ".spw");
            if (!fs::exists(workspace))
                fs::copy_file(source / (name + ".spw"), workspace);
            TempDir out;
            const limited_outcome outcome = run_limited(workspace, out.path(), home.path(), limit_kb, 60000);
            ASSERT_TRUE(outcome.ended) << "still running after 60 s:\n" << outcome.out;
            EXPECT_NE(outcome.status, 0) << outcome.out;
            EXPECT_NE(outcome.out.find("Memory allocation error"), std::string::npos) << outcome.out;
            EXPECT_EQ(outcome.out.find("Thread creation failed"), std::string::npos) << outcome.out;
        }
    }
}

// Under a stack limit as large as the address space (ulimit -s 1000000 -v
// 1000000) no thread can be started: each would reserve the stack limit.
// The first thread a run's start needs (the hydro file's check, the
// simulation's) says it could not start, and the run ends as one that
// could not start does, with status 2, never by the failure handler.
TEST(BatchAddressLimit, AThreadThatCannotStartIsReportedAndTheRunEndsWithStatusTwo)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory alone is larger than the limit";
#endif
    TempDir examples, home;
    const fs::path source = ExamplesWithTheirData(examples.path());
    const struct {
        const char* name;
        const char* thread;
    } cases[] = {
        {"single_cell_lte", "Unable to start the simulation thread."},
        {"exodus_1d", "Unable to start the hydro file check thread."},
        {"exodus_1d_nonlocal", "Unable to start the hydro file check thread."},
        {"sphere_nonlocal", "Unable to start the hydro file check thread."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path workspace = examples.path() / (std::string(c.name) + ".spw");
        fs::copy_file(source / (std::string(c.name) + ".spw"), workspace);
        TempDir out;
        const batch_outcome outcome =
            run_batch(QStringLiteral(DIDEVOD_EXECUTABLE), {}, workspace, c.name, out.path(), home.path(), [] {
                const rlimit limit{address_limit, address_limit};
                setrlimit(RLIMIT_STACK, &limit);
                setrlimit(RLIMIT_AS, &limit);
            });
        EXPECT_EQ(outcome.status, 2) << outcome.out << outcome.err;
        EXPECT_NE(outcome.out.find(c.thread), std::string::npos) << outcome.out;
        EXPECT_EQ((outcome.out + outcome.err).find("Terminate Handler error"), std::string::npos) << outcome.err;
    }
}

// The report of a failed allocation needs memory itself, to make its text
// and print it: when none is left for it, the run still ends with the
// program's message for it and status 3, never by the terminate handler.
TEST(BatchAddressLimit, AnAllocationReportThatFindsNoMemoryEndsTheRunWithItsMessageAndStatusThree)
{
#ifndef DIDEVOD_FAILING_MEMORY_REPORT
    GTEST_SKIP() << "the program whose report finds no memory is built without the sanitizers only";
#else
    TempDir examples, home, out;
    const fs::path source = ExamplesWithTheirData(examples.path());
    const fs::path workspace = examples.path() / "single_cell_lte.spw";
    fs::copy_file(source / "single_cell_lte.spw", workspace);
    const batch_outcome outcome = run_batch(QStringLiteral(DIDEVOD_FAILING_MEMORY_REPORT), {}, workspace,
                                            "single_cell_lte", out.path(), home.path());
    EXPECT_EQ(outcome.status, 3) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("Memory allocation error."), std::string::npos) << outcome.out;
    EXPECT_EQ((outcome.out + outcome.err).find("Terminate Handler error"), std::string::npos) << outcome.err;
#endif
}

// The time-dependent example fails in its initialisation, before step 1:
// the log says so and lists no step as incomplete.
TEST(BatchAddressLimit, AnAbortBeforeTheFirstStepSaysSo)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory alone is larger than the limit";
#endif
    TempDir examples, home, out;
    const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    fs::copy(source / "atomic_data", examples.path() / "atomic_data", fs::copy_options::recursive);
    fs::copy(source / "data", examples.path() / "data", fs::copy_options::recursive);
    const fs::path workspace = examples.path() / "heated_time_dependent.spw";
    fs::copy_file(source / "heated_time_dependent.spw", workspace);
    const limited_outcome outcome = run_limited(workspace, out.path(), home.path(), 300000, 60000);
    ASSERT_TRUE(outcome.ended) << outcome.out;
    EXPECT_EQ(outcome.status, 3) << outcome.out;
    EXPECT_NE(outcome.out.find("Simulation aborted before its first time step\n"), std::string::npos)
        << outcome.out;
    EXPECT_EQ(outcome.out.find("time index 0"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("Incomplete timesteps"), std::string::npos) << outcome.out;
}

}  // namespace
}  // namespace didevod::test
