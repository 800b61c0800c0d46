// The viewer's command line, one optional argument, the run to show; and
// the place where the set-up application of the same build starts it.

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

Outcome RunViewer(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(DIDEVOD_VIEWER_EXECUTABLE), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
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

// The set-up application of a build tree, which has no bin/ of its own,
// finds the viewer beside itself.
TEST(ViewerCommandLine, TheViewerLiesBesideTheProgramOfItsBuild)
{
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::path(DIDEVOD_VIEWER_EXECUTABLE).parent_path(), fs::path(DIDEVOD_EXECUTABLE).parent_path());
}

}  // namespace
