// The viewer's command line, one optional argument, the run to show; the
// platforms it refuses; and the place where the set-up application of the
// same build starts it.

#include "tests/viewer/engine_runs.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct Outcome {
    bool crashed = false;
    int status = -1;
    QString out;
    QString err;
};

Outcome RunViewer(const QStringList& arguments, const QString& platform = QStringLiteral("offscreen"))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(DIDEVOD_VIEWER_EXECUTABLE), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitStatus() == QProcess::CrashExit, process.exitCode(),
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(ViewerCommandLine, HelpAndMisuseSayHowToStartIt)
{
    const QString usage = "Usage: Dodazud [RUN.swc | RUN_DIRECTORY]\n"
                          "Shows the results of a run: the run's workspace copy or its run directory.\n";
    const struct {
        QStringList arguments;
        int status;
        bool onError;
    } cases[] = {
        {{"-h"}, 0, false},
        {{"--help"}, 0, false},
        {{"-x"}, 255, true},
        {{"a.swc", "b.swc"}, 255, true},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunViewer(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(c.onError ? outcome.err : outcome.out, usage) << c.arguments.join(' ').toStdString();
    }
}

// The graphs are OpenGL widgets: on a platform that cannot show them the
// viewer says so before it opens a window, whether or not a display server
// is at hand, instead of failing inside Qt.
TEST(ViewerCommandLine, APlatformWithoutOpenGLIsRefusedBeforeAnyWindow)
{
    const std::filesystem::path run = didevod::test::RunDirectoryOf(didevod::test::SingleCellRun());
    ASSERT_FALSE(run.empty());
    for (const QString platform : {"offscreen", "minimal"}) {
        const Outcome outcome = RunViewer({didevod::test::Q(run)}, platform);
        EXPECT_FALSE(outcome.crashed) << platform.toStdString();
        EXPECT_EQ(outcome.status, 1) << platform.toStdString();
        EXPECT_TRUE(outcome.err.contains("Dodazud needs a display with OpenGL to show its graphs; the display "
                                         "platform \"" +
                                         platform + "\" has none.\n"))
            << outcome.err.toStdString();
    }
}

// The set-up application of a build tree, which has no bin/ of its own,
// finds the viewer beside itself.
TEST(ViewerCommandLine, TheViewerLiesBesideTheProgramOfItsBuild)
{
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::path(DIDEVOD_VIEWER_EXECUTABLE).parent_path(), fs::path(DIDEVOD_EXECUTABLE).parent_path());
}

}  // namespace
