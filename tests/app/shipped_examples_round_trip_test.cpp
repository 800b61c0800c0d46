// Every shipped example in the set-up window: a visit of every page and a
// save leave a workspace that runs to the results of the example as
// shipped. Each page stores what it shows when the next one opens, so a
// value a page reads or writes back wrongly changes the results. Both runs
// use a copy of the example and its data/ and atomic_data/ in a temporary
// folder, with the data-library variables naming empty folders: each also
// shows that such a copy runs.

#include "app/file_menu.h"
#include "app/main_window_primary_widget_impl.h"
#include "tests/app/batch_results.h"
#include "tests/app/page_visits.h"
#include "tests/app/shipped_example_window.h"
#include "tests/app/widget_reach.h"
#include "tests/support/file_text.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

class ShippedExampleRoundTrip : public testing::TestWithParam<const char*> {
protected:
    ShippedExampleWindow example{GetParam()};
    TempDir shippedOut, savedOut;
};

TEST_P(ShippedExampleRoundTrip, EveryPageVisitedAndSavedRunsToTheShippedResults)
{
    MainWindowPrimaryWidgetImpl& pages = *example.window->PrimaryWidget();
    for (const PageButton button : kPageButtons) {
        std::invoke(button, pages);
        ASSERT_TRUE(example.dialogs.messages.empty()) << example.dialogs.Texts().front().toStdString();
    }
    // Back to the first page, which stores the last one.
    pages.OnSimTypeBtn();
    example.window->SaveWorkspace();
    ASSERT_TRUE(example.dialogs.messages.empty()) << example.dialogs.Texts().front().toStdString();

    // Beside the saved one, so that the files both name are the same files.
    const fs::path asShipped = example.dir.path() / "as_shipped.spw";
    fs::copy_file(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / GetParam(), asShipped);
    const fs::path home = example.user.home.Path();
    const batch_outcome expected = run_batch(asShipped, "run", shippedOut.path(), home);
    ASSERT_EQ(expected.status, 0) << expected.out;
    const batch_outcome saved = run_batch(example.workspace, "run", savedOut.path(), home);
    ASSERT_EQ(saved.status, 0) << saved.out;
    EXPECT_GT(ExpectSameResults(shippedOut.path(), savedOut.path(), "run"), 0);
}

// Expects the same lines, naming each line that differs.
void ExpectSameLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
}

// Looking is not changing: every page shown with each of its tabs and
// stacked pages leaves the workspace unmodified, so that opening another asks
// nothing, and saved it is the shipped file but for the version.
TEST_P(ShippedExampleRoundTrip, EveryPageAndTabShownLeavesTheWorkspaceUnmodifiedAndAsShipped)
{
    MainWindowPrimaryWidgetImpl& pages = *example.window->PrimaryWidget();
    EXPECT_FALSE(example.window->IsWorkspaceModified()) << "as opened";
    std::string left = "as opened";
    for (const PageButton button : kPageButtons) {
        std::invoke(button, pages);
        EXPECT_FALSE(example.window->IsWorkspaceModified()) << "stored by " << left;
        SetupPage* shown = pages.CurrentPage();
        ASSERT_NE(shown, nullptr);
        left = shown->PageWidget()->objectName().toStdString();
        ForEachContainerPage(*shown->PageWidget(), [](const std::string&) {});
        ASSERT_TRUE(example.dialogs.messages.empty()) << example.dialogs.Texts().front().toStdString();
    }
    // Open, its chooser cancelled: no question about saving comes first.
    example.dialogs.WillChoose(QString());
    example.window->FileMenu().OpenWorkspace();
    EXPECT_TRUE(example.dialogs.messages.empty()) << example.dialogs.Texts().front().toStdString();

    example.window->SaveWorkspace();
    const std::string shipped = ReadFileText(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / GetParam());
    ExpectSameLines(LinesButTheVersion(ReadFileText(example.workspace)), LinesButTheVersion(shipped));
}

// The page buttons in an order that puts every page after every page, itself
// included, and ends on Simulation Type: the de Bruijn sequence of the
// buttons taken two at a time (the Lyndon words of one and two buttons in
// order: 0, 0 1, 0 2, ..., 1, 1 2, ...), closed by its first button.
std::vector<int> EveryPageAfterEveryPage()
{
    constexpr int n = static_cast<int>(std::size(kPageButtons));
    std::vector<int> order;
    for (int first = 0; first < n; ++first) {
        order.push_back(first);
        for (int second = first + 1; second < n; ++second) {
            order.push_back(first);
            order.push_back(second);
        }
    }
    order.push_back(order.front());
    return order;
}

// Revisits change nothing: after each page, in an order that leaves every
// page for every page, with the tabs of each shown and the advanced part of
// the kinetics page opened and closed by turns, leaving the workspace (which
// stores the page shown first) finds nothing to save, and File > Exit on
// Simulation Type asks nothing. Saved, it is the shipped file.
TEST_P(ShippedExampleRoundTrip, PagesRevisitedInAnyOrderLeaveNothingToSave)
{
    MainWindowPrimaryWidgetImpl& pages = *example.window->PrimaryWidget();
    std::string left = "as opened";
    for (const int button : EveryPageAfterEveryPage()) {
        std::invoke(kPageButtons[button], pages);
        SetupPage* shown = pages.CurrentPage();
        ASSERT_NE(shown, nullptr);
        const std::string name = shown->PageWidget()->objectName().toStdString();
        if (auto* advanced = shown->PageWidget()->findChild<QPushButton*>(QStringLiteral("m_advancedButton")))
            advanced->click();
        ForEachContainerPage(*shown->PageWidget(), [](const std::string&) {});
        ASSERT_FALSE(example.window->FileMenu().HoldsUnsavedEdits()) << left << " then " << name;
        ASSERT_TRUE(example.dialogs.messages.empty()) << example.dialogs.Texts().front().toStdString();
        left = name;
    }
    ASSERT_EQ(pages.CurrentPage(), example.window->GetPage(SetupPageId::SimType));
    // Asked, the save question would fail the test: the scripted dialogs have no answer.
    EXPECT_EQ(CloseInEventLoop(*example.window), 0) << "File > Exit after Simulation Type";
    EXPECT_TRUE(example.dialogs.messages.empty()) << example.dialogs.Texts().front().toStdString();

    example.window->SaveWorkspace();
    const std::string shipped = ReadFileText(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / GetParam());
    ExpectSameLines(LinesButTheVersion(ReadFileText(example.workspace)), LinesButTheVersion(shipped));
}

INSTANTIATE_TEST_SUITE_P(Examples, ShippedExampleRoundTrip, testing::ValuesIn(ShippedExampleNames()), ExampleName);

}  // namespace
}  // namespace didevod::test
