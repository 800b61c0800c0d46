// The shipped EXODUS-II examples in the set-up window. Their files name
// their coordinates but hold no nodal variables: visiting the Plasma page
// keeps the workspace's node positions, and a save and a run give the
// results of the example as shipped, also once the saved folder has moved.
// Edits of the lists of the Plasma page are kept as every other edit is,
// and what the kinetics page shows of exodus_1d is what runs.

#include "app/file_menu.h"
#include "app/main_window_primary_widget_impl.h"
#include "setup/hydrocode_vars_params_wgt_impl.h"
#include "tests/app/batch_results.h"
#include "tests/app/shipped_example_window.h"
#include "tests/setup/page_input.h"
#include "tests/support/file_text.h"
#include "workspace/workspace_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>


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

QStringList ListTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// A variable moved into the material-fraction list and not yet stored is an
// edit like any other: New, Open and Exit ask about saving it, and Cancel
// keeps the workspace and the page as they are.
TEST(ShippedExodus1d, AMaterialFractionMovedMakesNewOpenAndExitAsk)
{
    enum class Way { New, Open, Exit };
    for (const Way way : {Way::New, Way::Open, Way::Exit}) {
        SCOPED_TRACE(static_cast<int>(way));
        ShippedExampleWindow example("exodus_1d.spw");
        TSMainWindow& window = *example.window;
        window.PrimaryWidget()->OnPlasmaParamsBtn();
        QWidget* page = window.GetPage(SetupPageId::HydroVars)->PageWidget();
        auto* variables = Child<QListWidget>(page, "m_varNamesListBox");
        auto* fractions = Child<QListWidget>(page, "m_materialFracsListBox");
        ASSERT_GT(variables->count(), 0);
        const QString moved = variables->item(0)->text();
        variables->setCurrentRow(0);
        Click(page, "m_addButton");
        const QStringList edited = ListTexts(*fractions);
        ASSERT_TRUE(edited.contains(moved));

        example.dialogs.WillAnswer(QStringLiteral("Cancel"));
        switch (way) {
        case Way::New: window.FileMenu().NewWorkspace(); break;
        case Way::Open: window.FileMenu().OpenWorkspace(); break;
        case Way::Exit: EXPECT_EQ(CloseInEventLoop(window), 7) << "the window stays"; break;
        }
        EXPECT_EQ(example.dialogs.Texts(), std::vector<QString>{QStringLiteral("Save Workspace File ?")});
        EXPECT_TRUE(example.dialogs.choosers.empty());
        EXPECT_EQ(window.GetWorkspaceName(), QStringLiteral("exodus_1d.spw"));
        EXPECT_EQ(window.PrimaryWidget()->CurrentPage(), window.GetPage(SetupPageId::HydroVars));
        EXPECT_EQ(ListTexts(*fractions), edited);
        EXPECT_EQ(window.Workspace().current().hydrocodeVars.materialFracVariables, edited)
            << "stored before the question, as a page switch stores it";
    }
}

// exodus_1d stores no polar-angle count, and its kinetics page shows the
// planar transfer's usual 5. Heating and cooling rates ticked there and
// saved change that one line of the file, and the run uses the 5 shown: it
// writes the rates of every time step.
TEST(ShippedExodus1d, HeatingAndCoolingRatesTickedOnThePageRunWithTheAnglesShown)
{
    ShippedExampleWindow example("exodus_1d.spw");
    TempDir out;
    TSMainWindow& window = *example.window;
    window.PrimaryWidget()->OnKineticsModelBtn();
    QWidget* page = window.GetPage(SetupPageId::KineticsModel)->PageWidget();
    EXPECT_EQ(Child<QLineEdit>(page, "m_numPolarAnglesLineEdit")->text(), QStringLiteral("5"));
    Click(page, "m_advancedButton");
    Child<QCheckBox>(page, "m_writeHeatCoolCheckBox")->click();
    window.SaveWorkspace();
    ASSERT_TRUE(example.dialogs.messages.empty()) << example.dialogs.Texts().front().toStdString();

    std::string expected = ReadFileText(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "exodus_1d.spw");
    const std::string request = "   Write heat/cool rates     = ";
    const std::size_t line = expected.find(request + "0\n");
    ASSERT_NE(line, std::string::npos);
    expected.replace(line + request.size(), 1, "1");
    EXPECT_EQ(LinesButTheVersion(ReadFileText(example.workspace)), LinesButTheVersion(expected));

    const batch_outcome run = run_batch(example.workspace, "run", out.path(), example.user.home.Path());
    ASSERT_EQ(run.status, 0) << run.out;
    int steps = 0;
    for (int index = 1; fs::exists(step_of(out.path(), "run", index).directory); ++index) {
        SCOPED_TRACE(index);
        ++steps;
        EXPECT_FALSE(step_of(out.path(), "run", index).text(".hcr").empty());
    }
    EXPECT_GT(steps, 0);
}

}  // namespace
}  // namespace didevod::test
