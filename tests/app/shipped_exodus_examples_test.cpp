// The shipped EXODUS-II examples in the set-up window. Their files name
// their coordinates but hold no nodal variables: visiting the Plasma page
// keeps the workspace's node positions, and a save and a run give the
// results of the example as shipped, also once the saved folder has moved.

#include "app/main_window_primary_widget_impl.h"
#include "setup/hydrocode_vars_params_wgt_impl.h"
#include "tests/app/batch_results.h"
#include "tests/app/shipped_example_window.h"
#include "tests/setup/page_input.h"
#include "workspace/workspace_data.h"

#include <QComboBox>
#include <QFile>

#include <gtest/gtest.h>


namespace didevod::test {
namespace {

// Grid type and the three position names as the workspace file stores them.
QStringList PositionsInFile(const fs::path& workspace)
{
    WorkspaceData data;
    QFile file(QString::fromStdString(workspace.string()));
    EXPECT_EQ(data.ReadWorkspace(file, true), 0) << workspace;
    const HydrocodeVarsRunParams& vars = data.current().hydrocodeVars;
    return {QString::number(vars.gridType), vars.position1Variable, vars.position2Variable, vars.position3Variable};
}

class ShippedExodusExample : public testing::TestWithParam<const char*> {
protected:
    ShippedExampleWindow example{GetParam()};
    TempDir shipped, shippedOut, savedOut, moved, movedOut;
};

TEST_P(ShippedExodusExample, VisitingPlasmaThenSavingKeepsThePositionsAndTheRunsResults)
{
    const QStringList positions = PositionsInFile(example.workspace);
    example.window->PrimaryWidget()->OnPlasmaParamsBtn();
    auto* page = HydrocodeVarsParamsWgtImpl::Of(*example.window);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->PageWidget()->isVisibleTo(example.window.get()));
    EXPECT_EQ(Child<QComboBox>(page->PageWidget(), "m_position1Combo")->currentText(), positions[1]);
    example.window->SaveWorkspace();
    EXPECT_FALSE(example.window->IsWorkspaceModified()) << "what is saved needs no question on leaving";
    EXPECT_EQ(PositionsInFile(example.workspace), positions);
    ASSERT_TRUE(example.dialogs.messages.empty()) << example.dialogs.Texts().front().toStdString();

    const fs::path asShipped = CopyExample(shipped.path(), GetParam());
    const fs::path home = example.user.home.Path();
    const batch_outcome expected = run_batch(asShipped, "run", shippedOut.path(), home);
    ASSERT_EQ(expected.status, 0) << expected.out;
    const batch_outcome saved = run_batch(example.workspace, "run", savedOut.path(), home);
    ASSERT_EQ(saved.status, 0) << saved.out;
    EXPECT_GT(ExpectSameResults(shippedOut.path(), savedOut.path(), "run"), 0);

    // The saved folder copied elsewhere with nothing left where it was
    // saved: it runs from its own data.
    fs::copy(example.dir.path(), moved.path(), fs::copy_options::recursive);
    fs::remove_all(example.dir.path());
    const batch_outcome movedRun = run_batch(moved.path() / example.workspace.filename(), "run", movedOut.path(), home);
    ASSERT_EQ(movedRun.status, 0) << movedRun.out;
    EXPECT_GT(ExpectSameResults(shippedOut.path(), movedOut.path(), "run"), 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, ShippedExodusExample, testing::ValuesIn(kShippedExodusExamples), ExampleName);

}  // namespace
}  // namespace didevod::test
