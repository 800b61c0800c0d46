// The check of a netCDF-4 hydro file in a batch run: it reads what the run
// reads and nothing more, it runs when the program's own file is gone, it
// ends with the run when the run is asked to stop, and Ctrl-C, which ends
// the check with the run, does not make the file damaged.

#include "tests/app/los_end_to_end_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/types.h>
#include <unistd.h>

namespace didevod::test {
namespace {

const fs::path examples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";

// A copy of the examples' data beside workspace `example`, its mesh
// `mesh`.exo written by ncgen as netCDF-4 from the example's CDL changed by
// `change`, and then its bytes by `damage`.
fs::path PreparedExample(const fs::path& dir, const std::string& example, const std::string& mesh,
                         const std::function<void(std::string& cdl)>& change,
                         const std::function<void(std::string& bytes)>& damage = {})
{
    fs::copy(examples / "atomic_data", dir / "atomic_data", fs::copy_options::recursive);
    fs::copy(examples / "data", dir / "data", fs::copy_options::recursive);
    std::string cdl = ReadFileText(examples / "data" / (mesh + ".cdl"));
    change(cdl);
    const fs::path text = dir / "mesh.cdl";
    WriteFileText(text, cdl);
    const fs::path exo = dir / "data" / (mesh + ".exo");
    const std::string command =
        std::string("\"") + DIDEVOD_NCGEN + "\" -k nc4 -o \"" + exo.string() + "\" \"" + text.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    if (damage) {
        std::string bytes = ReadFileText(exo);
        damage(bytes);
        WriteFileText(exo, bytes);
    }
    const fs::path workspace = dir / (example + ".spw");
    fs::copy_file(examples / (example + ".spw"), workspace);
    return workspace;
}

void AddToDeclarations(std::string& cdl, const std::string& section, const std::string& line)
{
    cdl.replace(cdl.find(section), section.size(), section + "\n\t" + line);
}

// The process ids of the children of `parent` whose command line holds `word`.
std::vector<pid_t> ChildrenRunning(pid_t parent, const std::string& word)
{
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream statFile(entry.path() / "stat");
        const std::string stat((std::istreambuf_iterator<char>(statFile)), {});
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        long ppid = 0;
        std::istringstream(stat.substr(close + 2)) >> state >> ppid;
        if (ppid != parent || state == 'Z')
            continue;
        std::ifstream cmdline(entry.path() / "cmdline");
        const std::string command((std::istreambuf_iterator<char>(cmdline)), {});
        if (command.find(word) != std::string::npos)
            children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

// The state letter of a process (R, S, T, Z, ...); 0 when it is gone.
char ProcessState(pid_t pid)
{
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(statFile)), {});
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || stat.size() < close + 3 ? 0 : stat[close + 2];
}

bool ProcessEnded(pid_t pid)
{
    const char state = ProcessState(pid);
    return state == 0 || state == 'Z';
}

// Stops the process and tells whether it is held stopped, rather than ended
// before the stop reached it.
bool HeldStopped(pid_t pid)
{
    ::kill(pid, SIGSTOP);
    for (;;) {
        const char state = ProcessState(pid);
        if (state == 'T' || state == 't')
            return true;
        if (state == 0 || state == 'Z')
            return false;
    }
}

// The 1-D example with fifty million nodes whose coordinates are not
// written: the check reads their fill values for a while.
fs::path SlowToCheckExample(const fs::path& dir)
{
    return PreparedExample(dir, "exodus_1d", "exodus_1d", [](std::string& cdl) {
        cdl.replace(cdl.find("num_nodes = 6 ;"), 15, "num_nodes = 50000000 ;");
        const std::size_t coord = cdl.find(" coord = ");
        cdl.erase(coord, cdl.find('\n', coord) + 1 - coord);
    });
}

// A check of the batch `process` held where it is, so that what ends the
// run, not the check, ends it; 0 when none was seen. A check that ends
// before it is held (the run checks the file's structure first, then what
// the run reads) is passed over.
pid_t HeldCheckOf(const QProcess& process)
{
    const auto batch = static_cast<pid_t>(process.processId());
    pid_t check = 0;
    while (check == 0 && process.state() == QProcess::Running)
        for (const pid_t running : ChildrenRunning(batch, "-check-netcdf-file"))
            if (check == 0 && HeldStopped(running))
                check = running;
    return check;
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
    EXPECT_EQ(output.find("is damaged or not a netCDF file"), std::string::npos) << output;
    EXPECT_TRUE(ProcessEnded(check));
}

}  // namespace
}  // namespace didevod::test
