// Every shipped example in the set-up window: a visit of every page and a
// save leave a workspace that runs to the results of the example as
// shipped. Each page stores what it shows when the next one opens, so a
// value a page reads or writes back wrongly changes the results. Both runs
// use a copy of the example and its data/ and atomic_data/ in a temporary
// folder, with the data-library variables naming empty folders: each also
// shows that such a copy runs.

#include "app/main_window_primary_widget_impl.h"
#include "tests/app/batch_results.h"
#include "tests/app/shipped_example_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

// The workspaces of examples/, by name.
std::vector<const char*> ShippedExamples()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(fs::path(DIDEVOD_SOURCE_DIR) / "examples"))
            if (entry.path().extension() == ".spw")
                found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }();
    std::vector<const char*> examples;
    for (const std::string& name : names)
        examples.push_back(name.c_str());
    return examples;
}

// The page buttons in the order the window lays them out, the Plasma
// button opening the page of the example's kind of plasma.
using PageButton = void (MainWindowPrimaryWidgetImpl::*)();
constexpr PageButton kPageButtons[] = {
    &MainWindowPrimaryWidgetImpl::OnSimTypeBtn,       &MainWindowPrimaryWidgetImpl::OnGeometryBtn,
    &MainWindowPrimaryWidgetImpl::OnPlasmaParamsBtn,  &MainWindowPrimaryWidgetImpl::OnMaterialsBtn,
    &MainWindowPrimaryWidgetImpl::OnAtomicDataBtn,    &MainWindowPrimaryWidgetImpl::OnKineticsModelBtn,
    &MainWindowPrimaryWidgetImpl::OnExtRadSourceBtn,  &MainWindowPrimaryWidgetImpl::OnBacklighterBtn,
    &MainWindowPrimaryWidgetImpl::OnDetectorBtn,      &MainWindowPrimaryWidgetImpl::OnSpectralGridBtn,
    &MainWindowPrimaryWidgetImpl::OnSimulationTimesBtn,
};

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

INSTANTIATE_TEST_SUITE_P(Examples, ShippedExampleRoundTrip, testing::ValuesIn(ShippedExamples()), ExampleName);

}  // namespace
}  // namespace didevod::test
