// The check of a netCDF-4 hydro file in a batch run: it reads what the run
// reads and nothing more, it runs when the program's own file is gone, it
// ends with the run when the run is asked to stop (the console says so), and neither Ctrl-C, which
// ends the check with the run, nor a mesh too large for memory makes the
// file damaged.

#include "tests/app/held_netcdf_check.h"
#include "tests/app/los_end_to_end_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace didevod::test {
namespace {

void AddToDeclarations(std::string& cdl, const std::string& section, const std::string& line)
{
    cdl.replace(cdl.find(section), section.size(), section + "\n\t" + line);
}

TEST(HydroFileCheckBatch, AHugeVariableThatNoReaderReadsDoesNotHoldTheRunBack)
{
    TempDir dir, out, home;
    // 8 TB of a variable no data of which is written: the file stays small.
    const fs::path workspace = PreparedExample(dir.path(), "exodus_1d", "exodus_1d", [](std::string& cdl) {
        AddToDeclarations(cdl, "dimensions:", "big = 1000000 ;");
        AddToDeclarations(cdl, "variables:", "double unused_extra(big, big) ;");
    });
    const batch_outcome outcome = run_batch(workspace, "r", out.path(), home.path());
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out.find("is damaged or not a netCDF file"), std::string::npos) << outcome.out;
}

// Valid files whose mesh does not fit under a limit of 1 GB on the address
// space (ulimit -v 1000000), which the run and its check share. Neither is
// called damaged: a check that runs out of memory could not check the file;
// an engine array that does not fit fails the check's read as it fails the
// run's, which then reports the allocation itself.
TEST(HydroFileCheckBatch, AMeshTooLargeForMemoryIsNeverCalledDamaged)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory alone is larger than the limit";
#endif
    const struct {
        const char* name;
        const char* nodes;
        int status;
        std::string says;  // the mesh's path follows "{file}"
    } cases[] = {
        {"the node number map fits, the coordinates the check reads do not", "134217728", 2,
         "could not check {file}: the checking process ran out of memory"},
        {"not even the node number map fits", "1073741824", 3, "ERROR DURING MEMORY ALLOCATION FOR ARRAY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, out, home;
        const fs::path workspace = ExampleOfUnwrittenNodes(dir.path(), c.nodes);
        const batch_outcome outcome =
            run_batch(QStringLiteral(DIDEVOD_EXECUTABLE), {}, workspace, "r", out.path(), home.path(), [] {
                constexpr rlim_t limit = 1000000 * rlim_t{1024};
                const rlimit bytes{limit, limit};
                setrlimit(RLIMIT_AS, &bytes);
            });
        std::string says = c.says;
        if (const std::size_t at = says.find("{file}"); at != std::string::npos)
            says.replace(at, 6, (dir.path() / "data" / "exodus_1d.exo").string());
        EXPECT_EQ(outcome.status, c.status) << outcome.out << outcome.err;
        EXPECT_NE(outcome.out.find(says), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.out.find("is damaged or not a netCDF file"), std::string::npos) << outcome.out;
    }
}

TEST(HydroFileCheckBatch, TheCheckProtectsTheRunWhenTheProgramFileIsRemoved)
{
    const struct {
        const char* name;
        std::function<void(std::string& bytes)> damage;
        int status;
    } cases[] = {
        {"a garbage pointer", [](std::string& bytes) { bytes.replace(4021, 2, std::string("\x00\x01", 2)); }, 2},
        {"as written", [](std::string&) {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, out, home, bin;
        const fs::path workspace =
            PreparedExample(dir.path(), "sphere_nonlocal", "tenuous_sphere_1d", [](std::string&) {}, c.damage);
        const fs::path program = bin.path() / "didevod";
        fs::copy_file(DIDEVOD_EXECUTABLE, program);
        QProcess process;
        start_batch(process, QString::fromStdString(program.string()), {}, workspace, "r", out.path(), home.path());
        ASSERT_TRUE(process.waitForStarted());
        fs::remove(program);
        ASSERT_TRUE(process.waitForFinished(300000));
        const std::string output = process.readAllStandardOutput().toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.status) << output;
        const bool refused = output.find("tenuous_sphere_1d.exo is damaged or not a netCDF file") != std::string::npos;
        EXPECT_EQ(refused, c.status == 2) << output;
        EXPECT_EQ(output.find("could not check"), std::string::npos) << output;
    }
}

TEST(HydroFileCheckBatch, ATerminationRequestDuringTheCheckEndsItWithTheRun)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        TempDir dir, out, home;
        const fs::path workspace = SlowToCheckExample(dir.path());
        QProcess process;
        start_batch(process, QStringLiteral(DIDEVOD_EXECUTABLE), {}, workspace, "r", out.path(), home.path());
        ASSERT_TRUE(process.waitForStarted());
        const auto batch = static_cast<pid_t>(process.processId());
        const pid_t check = HeldCheckOf(process);
        ASSERT_NE(check, 0) << "the check was not seen running";
        ::kill(batch, signal);
        const bool ended = process.waitForFinished(60000);
        if (!ended)
            process.kill();
        ASSERT_TRUE(ended);
        const std::string output = process.readAllStandardOutput().toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2) << output;
        EXPECT_NE(output.find("exodus_1d.exo: the check was cancelled"), std::string::npos) << output;
        EXPECT_NE(output.find("Termination requested: the run is aborted."), std::string::npos) << output;
        // The batch collects its check before it ends: nothing is left to wait for.
        EXPECT_TRUE(ProcessEnded(check));
        if (!ProcessEnded(check))
            ::kill(check, SIGKILL);
    }
}

TEST(HydroFileCheckBatch, CtrlCDuringTheCheckEndsTheRunWithTheCheckInterruptedNotTheFileDamaged)
{
    TempDir dir, out, home;
    const fs::path workspace = SlowToCheckExample(dir.path());
    QProcess process;
    // A process group of its own, as a terminal gives a job it starts.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    start_batch(process, QStringLiteral(DIDEVOD_EXECUTABLE), {}, workspace, "r", out.path(), home.path());
    ASSERT_TRUE(process.waitForStarted());
    const auto batch = static_cast<pid_t>(process.processId());
    const pid_t check = HeldCheckOf(process);
    ASSERT_NE(check, 0) << "the check was not seen running";
    // Ctrl-C reaches the whole group at once: the running check and the batch.
    ::kill(check, SIGCONT);
    ::kill(-batch, SIGINT);
    const bool ended = process.waitForFinished(60000);
    if (!ended)
        process.kill();
    ASSERT_TRUE(ended);
    const std::string output = process.readAllStandardOutput().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2) << output;
    EXPECT_NE(output.find("exodus_1d.exo: the check was interrupted"), std::string::npos) << output;
    EXPECT_NE(output.find("Termination requested: the run is aborted."), std::string::npos) << output;
    EXPECT_EQ(output.find("is damaged or not a netCDF file"), std::string::npos) << output;
    EXPECT_TRUE(ProcessEnded(check));
}

}  // namespace
}  // namespace didevod::test
