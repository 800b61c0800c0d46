/*
 * Checks how the name of a manual page becomes a path and a URL, and which names get no URL.
 * ManualPageUrl takes the root from the environment variable, or from the given installation
 * directory when that is unset or empty, and yields nothing unless the page is an existing file
 * inside the manual folder. GetManualPagePath is checked for the plain joining of the parts and
 * InstallationDirectory for the fallback folder. The last test checks that opening the main window
 * sets the plotting library's help folder, which is shared static state.
 */
#include "app/manual_pages.h"
#include "plot/graph_widget.h"
#include "tests/app/shell_support.h"
#include "tests/app/help_support.h"
#include "tests/workspace/scoped_environment.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using didevod::test::ManualTree;
using didevod::test::ScopedEnvironment;
using didevod::test::ShellWindow;
using didevod::test::TempDir;

// How the test names the manual root: as it is, with a trailing "/", through
// a link to it, or unset or empty so that the installation directory serves.
enum class Root { Plain, TrailingSlash, ThroughLink, Unset, Empty };

// Refused names include a link that leads outside, paths that climb out with "..", a folder, an
// empty name and an absolute path. The link alias.html stays inside the manual and is accepted,
// but the URL names its target, setup/geometry.html.
TEST(ShellHelpPages, OnlyExistingPagesInsideTheManualFolderHaveAUrl)
{
    const ManualTree manual;
    const TempDir outside;
    manual.LinkOutside("doc/html/evil.html");
    std::filesystem::create_symlink(manual.Path() / "doc/html/setup/geometry.html",
                                    manual.Path() / "doc/html/alias.html");
    // This file really exists one level above the html folder, so the ".." cases are refused for
    // where it lies and not because it is missing.
    manual.Write("doc/outside.html", "<html></html>");
    // Gives the manual a second path through a link. The URL expected for that root still uses the
    // real folder, so links in the root are resolved too.
    std::filesystem::create_symlink(manual.Path(), outside.path() / "manual link");

    // The expected page below the manual folder, with its anchor; empty for none.
    const struct Case {
        const char* page;
        Root root;
        const char* expectedPage;
        const char* expectedAnchor;
    } cases[] = {
        {"index.html", Root::Plain, "index.html", ""},
        {"index.html", Root::TrailingSlash, "index.html", ""},
        {"setup/geometry.html", Root::Plain, "setup/geometry.html", ""},
        {"VeltarPLOT/general/3D_plots.html#3d_navigation", Root::Plain, "VeltarPLOT/general/3D_plots.html",
         "3d_navigation"},
        {"index.html", Root::ThroughLink, "index.html", ""},
        {"index.html", Root::Unset, "index.html", ""},
        {"index.html", Root::Empty, "index.html", ""},
        {"alias.html", Root::Plain, "setup/geometry.html", ""},
        {"evil.html", Root::Plain, "", ""},
        {"setup/missing.html", Root::Plain, "", ""},
        {"setup/missing.html#top", Root::Plain, "", ""},
        {"../outside.html", Root::Plain, "", ""},
        {"setup/../../outside.html", Root::Plain, "", ""},
        {"setup", Root::Plain, "", ""},
        {"", Root::Plain, "", ""},
        {"/etc/hostname", Root::Plain, "", ""},
    };
    // The installation directory the unset and empty roots fall back on.
    const QString applicationDir = QString::fromLatin1(manual.Root()) + QLatin1Char('/');
    for (const Case& c : cases) {
        // Starts as a null byte array, which stands for an unset variable. The Empty case assigns
        // an array that is empty but not null, and that is the one difference between the two.
        QByteArray root;
        switch (c.root) {
        case Root::Plain: root = manual.Root(); break;
        case Root::TrailingSlash: root = manual.Root() + '/'; break;
        case Root::ThroughLink: root = QByteArray::fromStdString((outside.path() / "manual link").string()); break;
        case Root::Unset: break;
        case Root::Empty: root = QByteArray(""); break;
        }
        const ScopedEnvironment environment("VUV_DIDEVOD_DIR", root);
        const std::optional<QUrl> url = ManualPageUrl(QString::fromLatin1(c.page), applicationDir);
        // The number is the position in the Root enum, so "root 2" in a failure means ThroughLink.
        const std::string what = std::string(c.page) + " root " + std::to_string(static_cast<int>(c.root));
        if (*c.expectedPage == '\0') {
            EXPECT_FALSE(url.has_value()) << what << ": " << url.value_or(QUrl()).toString().toStdString();
            // No URL is expected, so there is nothing left to compare for this case.
            continue;
        }
        QUrl expected = manual.PageUrl(QString::fromLatin1(c.expectedPage));
        // The fragment is set just when there is one, because QUrl tells an empty fragment from
        // none.
        if (*c.expectedAnchor != '\0')
            expected.setFragment(QString::fromLatin1(c.expectedAnchor));
        // A missing URL becomes an empty one here, which fails the comparison instead of throwing.
        EXPECT_EQ(url.value_or(QUrl()), expected) << what;
    }
}

// One slash must stand between root and "doc" whether or not the root ends in one. The file
// doesn't have to exist, as this function just builds the path.
TEST(ShellHelpPages, PagePathsJoinTheRootAndTheHtmlFolderWithSlashes)
{
    const struct Case {
        QByteArray root;
        const char* expected;
    } cases[] = {
        {"/opt/didevod", "/opt/didevod/doc/html/setup/geometry.html"},
        {"/opt/didevod/", "/opt/didevod/doc/html/setup/geometry.html"},
        {QByteArray(), "/usr/local/didevod/doc/html/setup/geometry.html"},
    };
    for (const Case& c : cases) {
        const ScopedEnvironment environment("VUV_DIDEVOD_DIR", c.root);
        EXPECT_EQ(GetManualPagePath(QStringLiteral("setup/geometry.html"), QStringLiteral("/usr/local/didevod/")),
                  QString::fromLatin1(c.expected))
            << c.root.constData();
    }
}

// The installation directory is the folder above the executable's: bin/
// of an installation, or the source tree for build/didevod.
TEST(ShellHelpPages, TheInstallationDirectoryIsTheParentOfTheExecutablesFolder)
{
    // The result ends in a slash with or without one on the input, the same form in which the
    // tests above pass the installation directory.
    EXPECT_EQ(InstallationDirectory(QStringLiteral("/opt/didevod/bin")), QStringLiteral("/opt/didevod/"));
    EXPECT_EQ(InstallationDirectory(QStringLiteral("/opt/didevod/bin/")), QStringLiteral("/opt/didevod/"));
    EXPECT_EQ(InstallationDirectory(QStringLiteral("/home/user/didevod/build")),
              QStringLiteral("/home/user/didevod/"));
}

// The set-up window hands the plotting library its help folder, the
// VeltarPlot folder of the manual, when it starts.
TEST(ShellHelpPages, TheWindowSetsThePlotHelpFolderOfTheManual)
{
    const ManualTree manual;
    const ScopedEnvironment root("VUV_DIDEVOD_DIR", manual.Root());
    // Clears the shared path first, so the value read below must come from the window built after
    // it.
    VGLGraphWidget::SetPlotHelpPath(QString());
    {
        // The inner block destroys the window before the path is cleared again for later tests.
        ShellWindow shell;
        EXPECT_EQ(VGLGraphWidget::GetHelpPath(),
                  QString::fromLatin1(manual.Root()) + QStringLiteral("/doc/html/VeltarPlot"));
    }
    VGLGraphWidget::SetPlotHelpPath(QString());
}

}  // namespace
