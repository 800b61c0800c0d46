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

// The set-up application starts bin/Dodazud below its installation
// directory, the parent of its own: for build/didevod the build links this
// build's viewer there.
TEST(ViewerCommandLine, TheSetUpApplicationOfThisBuildFindsTheViewer)
{
    namespace fs = std::filesystem;
    const fs::path link(DIDEVOD_VIEWER_LINK);
    if (link.empty())
        GTEST_SKIP() << "only the build directory build/ of the source tree links its viewer";
    EXPECT_EQ(link, fs::path(DIDEVOD_EXECUTABLE).parent_path().parent_path() / "bin" / "Dodazud");
    ASSERT_TRUE(fs::exists(link));
    EXPECT_EQ(fs::canonical(link), fs::canonical(DIDEVOD_VIEWER_EXECUTABLE));
}

}  // namespace
