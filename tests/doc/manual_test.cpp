// The manual in the source tree: the pages the code opens exist with their
// anchors, the pages link only to pages, anchors and pictures that exist,
// every page is reachable from the contents, and no page is empty.

#include "tests/app/test_application.h"
#include "tests/doc/manual_pages.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using didevod::test::ManualFiles;
using didevod::test::PageContent;
using didevod::test::PagesNamedInCode;
using didevod::test::ReadPage;

const QString kHtmlDir = QStringLiteral(DIDEVOD_SOURCE_DIR "/doc/html");

class Manual : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        didevod::test::TestApplication();
        for (const QString& file : ManualFiles(kHtmlDir))
            pages_[file] = ReadPage(QDir(kHtmlDir).filePath(file));
    }
    static void TearDownTestSuite() { pages_.clear(); }

    // The page below doc/html/ that a link of `page` names, and its anchor;
    // an empty page when the link leaves the manual or is not a local file.
    static std::pair<QString, QString> Target(const QString& page, const QString& href)
    {
        const QUrl base = QUrl::fromLocalFile(QDir(kHtmlDir).filePath(page));
        const QUrl url = base.resolved(QUrl(href));
        if (!url.isLocalFile())
            return {};
        const QString relative = QDir(kHtmlDir).relativeFilePath(QDir::cleanPath(url.toLocalFile()));
        if (relative.startsWith(QLatin1String("..")))
            return {};
        return {relative, url.fragment()};
    }

    // Whether the manual holds the page, and the anchor when one is named.
    static bool Holds(const QString& page, const QString& anchor)
    {
        const auto found = pages_.find(page);
        return found != pages_.end() && (anchor.isEmpty() || found->second.anchors.count(anchor) > 0);
    }

    static std::map<QString, PageContent> pages_;
};

std::map<QString, PageContent> Manual::pages_;

TEST_F(Manual, EveryPageTheCodeOpensExistsWithItsAnchor)
{
    std::set<QString> named;
    for (const didevod::test::NamedPage& literal : PagesNamedInCode(QStringLiteral(DIDEVOD_SOURCE_DIR))) {
        named.insert(literal.page);
        const qsizetype hash = literal.page.indexOf(QLatin1Char('#'));
        const QString page = hash < 0 ? literal.page : literal.page.left(hash);
        const QString anchor = hash < 0 ? QString() : literal.page.mid(hash + 1);
        EXPECT_TRUE(Holds(page, anchor)) << literal.page.toStdString() << " named in "
                                         << literal.sourceFile.toStdString();
    }
    // The scan finds the pages of the application's Help menu and pages,
    // and of the plotting library's menu and dialogs.
    for (const char* page : {"index.html", "setup/simulation_type.html", "running_sims/progress_window.html",
                             "VeltarPlot/general/3D_plots.html#3d_navigation", "VeltarPlot/index.html",
                             "VeltarPlot/dialogs/axes_properties.html", "VeltarPlot/dialogs/size_position.html",
                             "VeltarPlot/dialogs/save_plot_data.html"})
        EXPECT_EQ(named.count(QString::fromLatin1(page)), 1u) << page;
}

TEST_F(Manual, EveryLinkAnchorAndPictureResolvesInsideTheManual)
{
    ASSERT_FALSE(pages_.empty());
    for (const auto& [page, content] : pages_) {
        for (const QString& href : content.links) {
            const auto [target, anchor] = Target(page, href);
            EXPECT_FALSE(target.isEmpty()) << page.toStdString() << " links outside the manual: " << href.toStdString();
            if (!target.isEmpty()) {
                EXPECT_TRUE(Holds(target, anchor)) << page.toStdString() << " links to " << href.toStdString();
            }
        }
        for (const QString& image : content.images) {
            const QFileInfo file(QFileInfo(QDir(kHtmlDir).filePath(page)).dir().filePath(image));
            EXPECT_TRUE(file.isFile()) << page.toStdString() << " shows " << image.toStdString();
        }
    }
}

TEST_F(Manual, EveryPageHasATitleAndText)
{
    for (const auto& [page, content] : pages_) {
        EXPECT_FALSE(content.title.trimmed().isEmpty()) << page.toStdString();
        // Beyond a heading: at least a few sentences.
        EXPECT_GT(content.text.simplified().size(), 200) << page.toStdString();
    }
}

TEST_F(Manual, EveryPageIsReachableFromTheContents)
{
    std::set<QString> reached{QStringLiteral("index.html")};
    std::vector<QString> open{QStringLiteral("index.html")};
    while (!open.empty()) {
        const QString page = open.back();
        open.pop_back();
        const auto found = pages_.find(page);
        if (found == pages_.end())
            continue;
        for (const QString& href : found->second.links) {
            const QString target = Target(page, href).first;
            if (!target.isEmpty() && reached.insert(target).second)
                open.push_back(target);
        }
    }
    for (const auto& [page, content] : pages_)
        EXPECT_EQ(reached.count(page), 1u) << page.toStdString() << " is linked from no page";
}

}  // namespace
