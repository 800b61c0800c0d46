// A batch run asked to stop by a signal, as a queue system's time limit
// (SIGTERM) or the terminal (SIGINT) asks: the run is aborted at the
// engine's next abort poll, as Abort All aborts it, and the process ends with
// status 3 soon after.

#include "tests/app/long_image_workspace.h"
#include "tests/app/los_end_to_end_support.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/types.h>

namespace didevod::test {
namespace {

TEST(BatchTermination, ASignalAbortsTheRunAndTheProcessEndsWithStatusThree)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        TempDir dir, out, home;
        const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
        fs::copy(source / "atomic_data", dir.path() / "atomic_data", fs::copy_options::recursive);
        fs::copy(source / "data", dir.path() / "data", fs::copy_options::recursive);
        const fs::path workspace = dir.path() / "long.spw";
        WriteFileText(workspace, LongImageWorkspace());

        QProcess process;
        start_batch(process, QStringLiteral(DIDEVOD_EXECUTABLE), {}, workspace, "r", out.path(), home.path());
        ASSERT_TRUE(process.waitForStarted());
        std::string output;
        // The image phase has begun: the engine is well inside the run.
        while (output.find("Computing the image") == std::string::npos && process.waitForReadyRead(120000))
            output += process.readAllStandardOutput().toStdString();
        ASSERT_NE(output.find("Computing the image"), std::string::npos) << output;

        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ::kill(static_cast<pid_t>(process.processId()), signal);
        const bool ended = process.waitForFinished(60000);
        if (!ended)
            process.kill();
        ASSERT_TRUE(ended) << "still running 60 s after the signal";
        output += process.readAllStandardOutput().toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 3) << output;
        EXPECT_NE(output.find("Termination requested: the run is aborted."), std::string::npos) << output;
        EXPECT_NE(output.find("Simulation aborted by user."), std::string::npos) << output;
        EXPECT_EQ(output.find("Simulation completed."), std::string::npos) << output;
        RecordProperty("seconds_from_signal_to_end", std::to_string(sinceSignal.elapsed() / 1000.0));
    }
}

}  // namespace
}  // namespace didevod::test
