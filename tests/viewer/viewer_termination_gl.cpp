// The viewer asked to end by a termination request while a data set is
// changed in its data table: SIGTERM (a desktop session's logout, a queue's
// time limit), SIGINT (Ctrl-C in its terminal), SIGHUP (its terminal
// closed). Nobody is there to answer the question a close asks, so the
// viewer ends without one, names on the console the data set whose changes
// it drops, and ends with status 0, as the set-up window ends with unsaved
// edits.

#include "tests/support/signalled_program.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/types.h>

namespace didevod::test {
namespace {

// The scripted viewer on `run`, until it says which data set it changed;
// what it wrote until then.
std::string StartWithAChangedDataSet(QProcess& viewer, const std::filesystem::path& run, const TempDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), Q(home.path()));
    viewer.setProcessEnvironment(environment);
    // As started from a terminal, which leaves these signals at their defaults.
    viewer.setChildProcessModifier([] {
        for (const int number : {SIGTERM, SIGINT, SIGHUP})
            std::signal(number, SIG_DFL);
    });
    viewer.start(QStringLiteral(DIDEVOD_CHANGED_DATA_VIEWER), {Q(run)});
    EXPECT_TRUE(viewer.waitForStarted(10000));
    std::string output;
    while (output.find("changed: ") == std::string::npos && viewer.waitForReadyRead(120000))
        output += viewer.readAllStandardOutput().toStdString();
    while (output.find("changed: ") != std::string::npos && output.back() != '\n' && viewer.waitForReadyRead(10000))
        output += viewer.readAllStandardOutput().toStdString();
    return output;
}

TEST(ViewerTermination, ARequestEndsTheViewerNamingEachChangedDataSetItDrops)
{
    const std::filesystem::path run = RunDirectoryOf(SingleCellRun());
    ASSERT_FALSE(run.empty());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(std::string("signal ") + std::to_string(signal));
        TempDir home;
        QProcess viewer;
        std::string output = StartWithAChangedDataSet(viewer, run, home);
        const std::size_t changed = output.find("changed: ");
        ASSERT_NE(changed, std::string::npos) << output;
        const std::string name = output.substr(changed + 9, output.find('\n', changed) - changed - 9);
        ASSERT_FALSE(name.empty()) << output;

        const bool ended = SignalAndAwaitEnd(viewer, signal, 10000);
        ASSERT_TRUE(ended) << "still running 10 s after the request";
        output += viewer.readAllStandardOutput().toStdString();
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(viewer.exitCode(), 0) << output;
        EXPECT_NE(output.find("\nTermination requested: the program ends.\nThe changes to " + name +
                              " made in a data table were not saved.\n"),
                  std::string::npos)
            << output;
    }
}

}  // namespace
}  // namespace didevod::test
