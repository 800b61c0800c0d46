// Every program that the programs start gets every signal at its default
// action and none blocked, whatever its starter ignores or blocks: an exec
// hands ignored and blocked signals on, and every program of ours ignores
// SIGXFSZ from its start (the test program too). Started on its own (the
// atomic-model tool, the viewer, the desktop's opener), as a help page's
// browser, and as a program waited for (the hydro file's checking process).

#include "plot/help_pages.h"
#include "plot/program_start.h"
#include "tests/plot/help/help_fixture.h"
#include "tests/support/started_program_signals.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

namespace {

using didevod::test::HelpTest;
using didevod::test::kSignalsAtDefaults;

struct StartKind {
    const char* what;
    // Starts `program`, which writes its record; the record read back.
    std::function<std::string(const QString& program, const QString& record)> start;
};

std::string StartedOnItsOwn(const QString& program, const QString& record)
{
    if (!StartProgramOnItsOwn(program, {}))
        return "not started";
    return didevod::test::WaitForSignalRecord(record);
}

std::string StartedAsBrowser(const QString& program, const QString& record)
{
    SetPlotBrowserProgram(program);
    OpenHelpPage(QStringLiteral("/nonexistent/page.html"));
    return didevod::test::WaitForSignalRecord(record);
}

std::string StartedAndWaitedFor(const QString& program, const QString& record)
{
    QProcess process;
    StartWithDefaultSignals(process);
    process.start(program, {});
    if (!process.waitForFinished(10000))
        return "not ended";
    return didevod::test::WaitForSignalRecord(record);
}

class ProgramStart : public HelpTest {};

TEST_F(ProgramStart, EveryStartedProgramGetsEverySignalAtItsDefault)
{
    const StartKind kinds[] = {
        {"on its own", StartedOnItsOwn},
        {"a help page's browser", StartedAsBrowser},
        {"waited for", StartedAndWaitedFor},
    };
    const didevod::test::SignalsNotToHandOn starter;
    int started = 0;
    for (const StartKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const QString record = WorkPath(QStringLiteral("record%1.txt").arg(++started));
        const QString program = didevod::test::WriteSignalRecordingProgram(workDir_.path(), record);
        EXPECT_EQ(kind.start(program, record), kSignalsAtDefaults);
    }
}

// A program that cannot start leaves nothing running and says so.
TEST_F(ProgramStart, AProgramThatCannotStartIsReported)
{
    EXPECT_FALSE(StartProgramOnItsOwn(QStringLiteral("/nonexistent/didevod-tool"), {QStringLiteral("a b")}));
}

}  // namespace
