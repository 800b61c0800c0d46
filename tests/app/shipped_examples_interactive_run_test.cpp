// Each shipped example opened in the set-up window and run from its
// Simulation menu, as a user runs it: the run copy holds the workspace's
// settings and the run gives the results of the batch run of the same file.

#include "tests/app/batch_results.h"
#include "tests/app/shipped_example_window.h"
#include "tests/support/file_text.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

// The names of the example workspaces, as the folder holds them.
std::vector<const char*> ShippedWorkspaces()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(fs::path(DIDEVOD_SOURCE_DIR) / "examples")) {
            if (entry.path().extension() == ".spw")
                found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }();
    std::vector<const char*> workspaces;
    for (const std::string& name : names)
        workspaces.push_back(name.c_str());
    return workspaces;
}

class ShippedExampleRunFromWindow : public testing::TestWithParam<const char*> {
protected:
    ShippedExampleWindow example{GetParam()};
    TempDir batchOut, windowOut;
};

TEST_P(ShippedExampleRunFromWindow, GivesTheRunCopyAndResultsOfTheBatchRun)
{
    const batch_outcome batch = run_batch(example.workspace, "run", batchOut.path(), example.user.home.Path());
    ASSERT_EQ(batch.status, 0) << batch.out << batch.err;

    const QString startDir = QDir::currentPath();
    AnswerRunDialog(windowOut.path(), QStringLiteral("run"));
    example.dialogs.WillAnswer(QStringLiteral("No"));  // the viewer offered at the end of the run
    QAction* start = StartItem(*example.window);
    ASSERT_NE(start, nullptr);
    start->trigger();
    ASSERT_TRUE(WaitUntilRunHandled(*example.window, 300000));
    QDir::setCurrent(startDir);

    EXPECT_EQ(ReadFileText(windowOut.path() / "run" / "run.swc"), ReadFileText(batchOut.path() / "run" / "run.swc"));
    EXPECT_GT(ExpectSameResults(batchOut.path(), windowOut.path(), "run"), 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, ShippedExampleRunFromWindow, testing::ValuesIn(ShippedWorkspaces()), ExampleName);

}  // namespace
}  // namespace didevod::test
