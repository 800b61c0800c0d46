// A failure that leaves the viewer's top-level code (main, before its event
// loop runs; an event's handler, a timer's, a queued call's) ends the
// viewer as one ends the set-up program: the failure's message on standard
// output, made without memory, and status 3; never the terminate handler's
// abort. The viewer fails as tests/viewer/failing_viewer.cpp makes it.

#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

namespace {

struct ViewerEnd {
    bool ended = false;
    bool crashed = false;
    int status = -1;
    std::string out;
};

ViewerEnd RunFailingViewer(const char* failure, const didevod::test::TempDir& home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DIDEVOD_VIEWER_FAILURE"), QString::fromLatin1(failure));
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(DIDEVOD_FAILING_VIEWER), {});
    ViewerEnd end;
    end.ended = process.waitForFinished(120000);
    if (!end.ended) {
        process.kill();
        process.waitForFinished();
    }
    end.crashed = process.exitStatus() == QProcess::CrashExit;
    end.status = process.exitCode();
    end.out = process.readAll().toStdString();
    return end;
}

TEST(ViewerUnreportableFailure, AFailureLeavingTopLevelCodeEndsTheViewerWithItsMessageAndStatusThree)
{
    const struct {
        const char* failure;
        const char* message;
    } cases[] = {
        {"start", "\nException reported: \n  the viewer's start failed\n"},
        {"timer", "\nException reported: \n  a timer's handler failed\n"},
        {"run opened", "\nMemory allocation error.\n"},
    };
    didevod::test::TempDir home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        const ViewerEnd end = RunFailingViewer(c.failure, home);
        ASSERT_TRUE(end.ended) << end.out;
        EXPECT_FALSE(end.crashed) << end.out;
        EXPECT_EQ(end.status, 3) << end.out;
        EXPECT_NE(end.out.find(c.message), std::string::npos) << end.out;
    }
}

}  // namespace
