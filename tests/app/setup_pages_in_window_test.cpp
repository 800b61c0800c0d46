// The Simulation Type and Single Cell pages in the set-up window, driven
// through the window's own page host.

#include "tests/app/shell_support.h"
#include "tests/setup/page_input.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace didevod::test {
namespace {

// Lists, in page order, the pages that would show if the window were shown. isVisibleTo leaves out
// whether the window itself is on screen, so a test need not show it. Callers compare the whole
// list, so a second page left showing fails as surely as a wrong one.
std::vector<SetupPageId> VisiblePages(const ShellWindow& shell)
{
    std::vector<SetupPageId> visible;
    for (int i = 0; i < kSetupPageCount; ++i) {
        if (shell.ApplicationPage(PageAt(i))->isVisibleTo(shell.window))
            visible.push_back(PageAt(i));
    }
    return visible;
}

TEST(SetupPagesInWindow, SingleCellThenNextLeadsToTheCellWhichKeepsAFailingCheck)
{
    ShellWindow shell(std::nullopt, ShellPages::Application);
    QWidget* simType = shell.ApplicationPage(SetupPageId::SimType);
    QWidget* singleCell = shell.ApplicationPage(SetupPageId::SingleCell);
    ASSERT_EQ(VisiblePages(shell), std::vector<SetupPageId>{SetupPageId::SimType});

    // With a single cell chosen the Geometry button goes off, and Next leads to the cell's page in
    // its place.
    Click(simType, "m_singleCellRadio");
    EXPECT_FALSE(shell.Host().m_geometryButton->isEnabled());
    Click(simType, "m_nextButton");
    EXPECT_EQ(VisiblePages(shell), std::vector<SetupPageId>{SetupPageId::SingleCell});
    EXPECT_EQ(shell.ButtonsOn(), QStringList{QStringLiteral("Plasma")});
    EXPECT_EQ(Child<QLineEdit>(singleCell, "m_temperatureEdit")->text(), QStringLiteral("10"));
    EXPECT_EQ(Child<QLineEdit>(singleCell, "m_densityEdit")->text(), QStringLiteral("0.01"));
    EXPECT_EQ(Child<QLineEdit>(singleCell, "m_charSizeEdit")->text(), QStringLiteral("1e-05"));
    EXPECT_EQ(shell.Params().simType.hydroModelId, SimTypeRunParams::kSingleCell);

    // Zero is the edge of the rule: the check asks for a number > 0, so 0 itself is refused.
    TypeInto(singleCell, "m_temperatureEdit", QStringLiteral("0"));
    Click(singleCell, "m_nextButton");
    EXPECT_EQ(shell.dialogs.Texts(), std::vector<QString>{QStringLiteral("Please enter a number > 0.")});
    EXPECT_EQ(VisiblePages(shell), std::vector<SetupPageId>{SetupPageId::SingleCell});
    EXPECT_FALSE(shell.Host().m_materialsButton->isChecked());
    // The field now reads 0 while the parameters still hold 10: a refused page must not write its
    // values.
    EXPECT_EQ(shell.Params().singleCell.uniformTemperature, 10.0);
}

TEST(SetupPagesInWindow, AFileThatCannotBeReadSendsGeometryBackToSimulationType)
{
    TempDir temp;
    const QString file = QString::fromStdString((temp.path() / "plasma.exo").string());
    std::ofstream(file.toStdString()) << "not a simulation file\n";
    ShellWindow shell(std::nullopt, ShellPages::Application);
    // Set before the page is left, since the click on Geometry makes the read that takes this
    // result.
    shell.hydroFile.result = 2;
    // Nothing is typed into the page: the name in the message below can come only from the
    // parameters, filled in before the page is shown.
    shell.Params().simType.hydroFileName = file;
    shell.Host().ShowSimTypePage();

    ClickButton(shell.Host().m_geometryButton);
    EXPECT_EQ(shell.hydroFile.reads, 1);
    EXPECT_EQ(shell.dialogs.Texts(), std::vector<QString>{QStringLiteral("Unable to read the hydro file \n") + file});
    EXPECT_EQ(VisiblePages(shell), std::vector<SetupPageId>{SetupPageId::SimType});
    // The click must not leave Geometry on: button and page go back together.
    EXPECT_EQ(shell.ButtonsOn(), QStringList{QStringLiteral("Simulation Type")});
}

}  // namespace
}  // namespace didevod::test
