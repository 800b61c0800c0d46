// `cmake --install` lays out a folder in which the program finds its manual
// (the application's pages and the plotting library's) and runs the example
// workspaces installed beside it.

#include "app/manual_pages.h"
#include "plot/graph_widget.h"
#include "tests/app/test_application.h"
#include "tests/doc/manual_pages.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace/scoped_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using didevod::test::ScopedEnvironment;
using didevod::test::TempDir;

// Installs the build tree into a temporary folder and checks that the result works on its own:
// manual pages are found, the viewer starts and an example runs. The InstalledProgram fixture
// repeats the installation for each of its tests, and they then look only below that prefix for
// programs and data. External programs go through RunProgram, which reduces a run to a status and
// its output. One further test needs no installation and checks the manual lookup from the build
// directory.
QString Path(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

struct Finished {
    // Stays -1 unless the program ended normally, which keeps a crash or a timeout apart from a
    // real exit code.
    int status = -1;
    QString output;
};

// The given environment replaces the inherited one entirely, so callers start from the system
// environment and edit it.
Finished RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Error output is joined to standard output, so the one text printed by a failing check holds
    // both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits at most two minutes. It also returns false when the program could not be started; the
    // check is not fatal, so whatever output there is still reaches the caller.
    const bool finished = process.waitForFinished(120000);
    EXPECT_TRUE(finished) << program.toStdString();
    const QString output = QString::fromLocal8Bit(process.readAll());
    return {finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, output};
}

class InstalledProgram : public testing::Test {
protected:
    void SetUp() override
    {
        didevod::test::TestApplication();
        const Finished install =
            RunProgram(QStringLiteral(DIDEVOD_CMAKE_COMMAND),
                {QStringLiteral("--install"), QStringLiteral(DIDEVOD_BUILD_DIR), QStringLiteral("--prefix"),
                 Path(prefix.path())},
                QProcessEnvironment::systemEnvironment());
        // A fatal failure in SetUp keeps the test body from running against an incomplete
        // installation.
        ASSERT_EQ(install.status, 0) << install.output.toStdString();
    }
    // The help path is static state of the graph widget and would otherwise go on naming this
    // test's folder in later tests.
    void TearDown() override { VGLGraphWidget::SetPlotHelpPath(QString()); }

    QString Prefix() const { return Path(prefix.path()); }

    TempDir prefix;
};

TEST_F(InstalledProgram, FindsEveryPageItsCodeOpensWithoutAnyVariable)
{
    const QString program = Prefix() + QStringLiteral("/bin/didevod");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    const ScopedEnvironment unset("VUV_DIDEVOD_DIR", QByteArray());
    // What the installed program computes from the folder it runs from.
    const QString installationDir = InstallationDirectory(QFileInfo(program).absolutePath());
    // Compared as QDir rather than as text, so a trailing slash on one side makes no difference.
    EXPECT_EQ(QDir(installationDir), QDir(Prefix()));

    VGLGraphWidget::SetPlotHelpPath(PlotHelpFolder(installationDir));
    const QString plotFolder = VGLGraphWidget::GetHelpPath();
    const QString plotPrefix = QStringLiteral("VeltarPlot/");
    for (const didevod::test::NamedPage& named : didevod::test::PagesNamedInCode(QStringLiteral(DIDEVOD_SOURCE_DIR))) {
        EXPECT_TRUE(ManualPageUrl(named.page, installationDir).has_value()) << named.page.toStdString();
        if (named.page.startsWith(plotPrefix)) {
            // Drops the folder prefix and any anchor: VeltarPlot/page.html#part would become
            // page.html, which is then looked for in the plot help folder.
            const QString page = named.page.mid(plotPrefix.size()).section(QLatin1Char('#'), 0, 0);
            EXPECT_TRUE(QFileInfo(plotFolder + QLatin1Char('/') + page).isFile()) << named.page.toStdString();
        }
    }
}

// After a run the set-up application starts bin/Dodazud below its
// installation directory.
TEST_F(InstalledProgram, StartsTheViewerInstalledBesideIt)
{
    const QString installationDir = InstallationDirectory(Prefix() + QStringLiteral("/bin"));
    // Appended without a slash, so this relies on InstallationDirectory returning a path that ends
    // in one.
    const QString viewer = installationDir + QStringLiteral("bin/Dodazud");
    ASSERT_TRUE(QFileInfo(viewer).isExecutable()) << viewer.toStdString();
    const Finished help = RunProgram(viewer, {QStringLiteral("--help")}, QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(help.status, 0) << help.output.toStdString();
    EXPECT_TRUE(help.output.startsWith(QStringLiteral("Usage: Dodazud"))) << help.output.toStdString();
}

TEST(BuildTreeProgram, FindsTheManualOfTheSourceTree)
{
    const ScopedEnvironment unset("VUV_DIDEVOD_DIR", QByteArray());
    const QString installationDir = InstallationDirectory(QStringLiteral(DIDEVOD_BUILD_DIR));
    // InstallationDirectory turns a bin folder into the folder above it, so the source tree is
    // reached only from a build directory placed directly inside it; other layouts skip the test.
    if (QDir(installationDir) != QDir(QStringLiteral(DIDEVOD_SOURCE_DIR)))
        GTEST_SKIP() << "the build directory is not a folder of the source tree";
    const std::optional<QUrl> url = ManualPageUrl(QStringLiteral("index.html"), installationDir);
    ASSERT_TRUE(url.has_value());
    const QString sourcePage = QStringLiteral(DIDEVOD_SOURCE_DIR "/doc/html/index.html");
    // canonicalFilePath resolves symbolic links and is empty for a missing file, so the source
    // page has to exist for the paths to match.
    EXPECT_EQ(url->toLocalFile(), QFileInfo(sourcePage).canonicalFilePath());
}

TEST_F(InstalledProgram, RunsAnInstalledExampleWithTheInstalledData)
{
    const TempDir runs;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without display variables the batch run has to manage with no screen, and without the
    // directory variable it has to find its installation from its own location.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VUV_DIDEVOD_DIR"})
        environment.remove(QString::fromLatin1(name));
    // Overrides any data folders set on the machine, so the example reads the data installed with
    // it.
    environment.insert(QStringLiteral("VUV_ZOZEVUDATA_DIR"), Prefix() + QStringLiteral("/examples/atomic_data"));
    environment.insert(QStringLiteral("VUV_KOLMENDATA_DIR"), Prefix() + QStringLiteral("/examples"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(runs.path()));
    const QStringList arguments = {QStringLiteral("-b"),
                                   QStringLiteral("-i"),
                                   Prefix() + QStringLiteral("/examples/single_cell_lte.spw"),
                                   QStringLiteral("-o"),
                                   QStringLiteral("installed"),
                                   QStringLiteral("-d"),
                                   Path(runs.path()),
                                   QStringLiteral("-x")};
    const Finished run = RunProgram(Prefix() + QStringLiteral("/bin/didevod"), arguments, environment);
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    // The path joins the -d folder, the -o name and results.
    const QDir results(Path(runs.path() / "installed" / "results"));
    const QStringList steps = results.entryList({QStringLiteral("t*")}, QDir::Dirs);
    ASSERT_FALSE(steps.isEmpty()) << run.output.toStdString();
    // A step folder named t5 should hold installed_5.sis: the leading t is cut off and the run's
    // name put in front.
    const QString spectrum = results.filePath(steps.first() + QStringLiteral("/installed_") +
                                              steps.first().mid(1) + QStringLiteral(".sis"));
    // QFileInfo reports size 0 for a file that does not exist, so this catches a missing spectrum
    // as well as an empty one.
    EXPECT_GT(QFileInfo(spectrum).size(), 0) << spectrum.toStdString();
}

}  // namespace
