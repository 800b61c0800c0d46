/*
 * Tests the two dialogs that fill the editor's columns by calculation. The X grid dialog appends
 * evenly or logarithmically spaced values to column 0, and the Y values dialog evaluates a typed
 * expression in x into column 1. The tests type into the dialogs' fields and click their buttons,
 * then read the result back from the editor's grid. Messages are captured, so a refusal is checked
 * by its exact text and by the dialog staying open.
 */
#include "setup/file_reading_table_impl.h"
#include "setup/fr_table_x_grid_dlg_impl.h"
#include "setup/fr_table_y_vals_dlg_impl.h"
#include "tests/setup/table_editor_support.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <muParser.h>

#include <gtest/gtest.h>

#include <cmath>

namespace didevod::test {
namespace {

// A shown 2-column editor holding one row (5, 1).
class TableGridDialogs : public testing::Test {
protected:
    TableGridDialogs()
    {
        editor.SetTableTitle(QStringLiteral("Simulation Times"));
        editor.UpdateCaptions();
        editor.LoadTableRowList(Rows(2, {{5, 1}}));
        editor.show();
    }

    // Column 0 of rows 1, 2, ... as far as they hold numbers.
    std::vector<double> AppendedX()
    {
        // Starts at row 1 because row 0 holds the fixture's own (5, 1), and stops at the first
        // cell that is not a number. An empty result therefore means that nothing was appended.
        std::vector<double> values;
        double value = 0.0;
        for (int row = 1; editor.ValidatedTable().GetCellValue(row, 0, &value) == 0; ++row)
            values.push_back(value);
        return values;
    }

    FRTableXGridDlgImpl& OpenXGrid(const char* min, const char* max, const char* points, bool log)
    {
        Click(&editor, "m_setXGridBtn");
        FRTableXGridDlgImpl& dialog = editor.XGridDialog();
        TypeInto(&dialog, "m_minValueEdit", QString::fromLatin1(min));
        TypeInto(&dialog, "m_maxValueEdit", QString::fromLatin1(max));
        TypeInto(&dialog, "m_numGridPointsEdit", QString::fromLatin1(points));
        // Chosen after the dialog is opened, because opening it can select a spacing itself, as
        // the test of the times editor shows.
        Click(&dialog, log ? "m_logSpacingRadio" : "m_linearSpacingRadio");
        return dialog;
    }

    // Must precede the editor, whose constructor is given the window.
    FakeMainWindow mainWindow;
    PageMessages messages;
    FileReadingTableImpl editor{nullptr, mainWindow, 2};
};

using SetupTableXGrid = TableGridDialogs;
using SetupTableYValues = TableGridDialogs;

TEST_F(SetupTableXGrid, AppendsLinearAndLogarithmicGridsBelowTheLastFilledRow)
{
    // Both ends belong to the grid, so 5 points from 0 to 1 are 4 steps of 0.25.
    FRTableXGridDlgImpl& dialog = OpenXGrid("0", "1", "5", false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Simulation Times"));
    // The dialog opens 5 pixels to the right of the editor's edge.
    EXPECT_EQ(dialog.x(), editor.x() + editor.width() + 5);
    Click(&dialog, "m_applyButton");
    EXPECT_EQ(AppendedX(), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_TRUE(dialog.isVisible());

    // Puts the grid back to the single row, so that the next values start at row 1 again.
    editor.LoadTableRowList(Rows(2, {{5, 1}}));
    // 4 points from 1 to 1000 are 3 equal factors, each the cube root of 1000, which is 10.
    OpenXGrid("1", "1000", "4", true);
    Click(&dialog, "m_okButton");
    EXPECT_FALSE(dialog.isVisible());
    const std::vector<double> appended = AppendedX();
    const double expected[] = {1, 10, 100, 1000};
    ASSERT_EQ(appended.size(), 4u);
    // Compared with a relative tolerance, since logarithmic spacing goes through rounded
    // floating-point steps; the linear values above are exact in binary.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(appended[i], expected[i], expected[i] * 1e-12) << i;

    editor.LoadTableRowList(Rows(2, {{5, 1}}));
    // A single point has no step: only the minimum, 2, is appended and the maximum is not used.
    OpenXGrid("2", "3", "1", false);
    Click(&dialog, "m_applyButton");
    EXPECT_EQ(AppendedX(), std::vector<double>{2});
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupTableXGrid, RefusesEntriesOutsideTheirRangesAndKeepsTheDialogOpen)
{
    struct Case {
        const char* min;
        const char* max;
        const char* points;
        bool log;
        const char* message;
    };
    // The points are refused just outside both ends of 1 to 100000. A minimum of -1 fails only
    // because the spacing is logarithmic, and equal limits fail because the maximum must be
    // strictly greater.
    const Case cases[] = {
        {"0", "1", "0", false,
         "Value out of range.\n\nAt Label:    Number of grid points:\n\nAllowable range =  [ 1, 100000 ]"},
        {"0", "1", "100001", false,
         "Value out of range.\n\nAt Label:    Number of grid points:\n\nAllowable range =  [ 1, 100000 ]"},
        {"-1", "1", "3", true, "Value out of range.\n\nAt Label:  Min. value:\n\nAllowable range =  [ 1E-30, 1E30 ]"},
        {"2", "2", "3", false, "Max. value must be > Min. value. \n\nRe-enter values."},
        {"1", "x", "3", false, "Problem Converting Value to a Double\n\nAt Label:  Max. value:"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the list compared below holds just the message of that
        // case.
        messages.texts.clear();
        FRTableXGridDlgImpl& dialog = OpenXGrid(c.min, c.max, c.points, c.log);
        Click(&dialog, "m_okButton");
        EXPECT_EQ(messages.texts, QStringList{QString::fromLatin1(c.message)}) << c.min << " " << c.points;
        EXPECT_TRUE(dialog.isVisible());
        // A refused entry must leave the grid as it was, with nothing below row 0.
        EXPECT_TRUE(AppendedX().empty());
    }
    // Linear spacing takes a negative minimum.
    FRTableXGridDlgImpl& dialog = OpenXGrid("-1", "1", "3", false);
    // 3 points from -1 to 1 give a step of 2 / 2 = 1.
    Click(&dialog, "m_applyButton");
    EXPECT_EQ(AppendedX(), (std::vector<double>{-1, 0, 1}));
}

TEST_F(SetupTableXGrid, TheTimesEditorOffersLogarithmicSpacingAtEveryAccess)
{
    editor.SetXGridLogSpacing(true);
    FRTableXGridDlgImpl& dialog = editor.XGridDialog();
    // Selects the other spacing by hand, so the check below can pass only if opening the dialog
    // again puts logarithmic spacing back.
    Click(&dialog, "m_linearSpacingRadio");
    Click(&editor, "m_setXGridBtn");
    EXPECT_TRUE(Child<QRadioButton>(&dialog, "m_logSpacingRadio")->isChecked());
}

TEST_F(SetupTableYValues, FillsColumnOneForRowsWithXOptionallyWithinARange)
{
    editor.ClearTable();
    // These rows have an x and no y. They count as complete only once the dialog has written
    // column 1, so CompleteRows shows exactly which rows it filled.
    editor.AppendXValues({-10, -5, 0, 5, 10});
    FRTableYValsDlgImpl& dialog = editor.YValuesDialog();
    editor.OnSetYGridBtn();
    // The limits can be edited only while the range box is ticked.
    EXPECT_FALSE(Child<QLineEdit>(&dialog, "m_minRangeEdit")->isEnabled());
    TypeInto(&dialog, "m_expressionEdit", QStringLiteral("2*x"));
    Click(&dialog, "m_applyButton");
    EXPECT_EQ(editor.CompleteRows(), (std::vector<std::vector<double>>{{-10, -20}, {-5, -10}, {0, 0}, {5, 10}, {10, 20}}));

    // Clears the y values of the first pass; if they stayed, rows outside the range would still be
    // complete.
    editor.ClearTable();
    editor.AppendXValues({-10, -5, 0, 5, 10});
    Click(&dialog, "m_rangeCheckBox");
    EXPECT_TRUE(Child<QLineEdit>(&dialog, "m_minRangeEdit")->isEnabled());
    TypeInto(&dialog, "m_minRangeEdit", QStringLiteral("-5"));
    TypeInto(&dialog, "m_maxRangeEdit", QStringLiteral("5"));
    TypeInto(&dialog, "m_expressionEdit", QStringLiteral("x*x"));
    Click(&dialog, "m_okButton");
    EXPECT_FALSE(dialog.isVisible());
    // The range includes both its ends: -5 and 5 get 25, while -10 and 10 keep an empty second
    // column and drop out.
    EXPECT_EQ(editor.CompleteRows(), (std::vector<std::vector<double>>{{-5, 25}, {0, 0}, {5, 25}}));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupTableYValues, ShowsTheParsersMessageAndRefusesAnEmptyRange)
{
    FRTableYValsDlgImpl& dialog = editor.YValuesDialog();
    dialog.show();
    TypeInto(&dialog, "m_expressionEdit", QStringLiteral("2*"));
    Click(&dialog, "m_okButton");
    std::string parserMessage;
    // The expected text is taken from muParser itself, so the test does not depend on the wording
    // of the installed library.
    try {
        double x = 0.0;
        mu::Parser parser;
        parser.DefineVar("x", &x);
        parser.SetExpr("2*");
        // muParser parses the expression when it is first evaluated, so the syntax error is thrown
        // here and not by SetExpr.
        parser.Eval();
    } catch (const mu::Parser::exception_type& error) {
        parserMessage = error.GetMsg();
    }
    // Without an exception the text would be empty and the comparison below would mean nothing.
    ASSERT_FALSE(parserMessage.empty());
    EXPECT_EQ(messages.texts, QStringList{QString::fromStdString(parserMessage).trimmed()});
    // The y value of row 0 survives the failed expression.
    EXPECT_EQ(CellText(editor, 0, 1).trimmed(), QStringLiteral("1"));
    EXPECT_TRUE(dialog.isVisible());

    messages.texts.clear();
    // The unfinished expression is still in its field, yet just the range message is expected:
    // equal limits are refused before the expression is reported on.
    Click(&dialog, "m_rangeCheckBox");
    TypeInto(&dialog, "m_minRangeEdit", QStringLiteral("3"));
    TypeInto(&dialog, "m_maxRangeEdit", QStringLiteral("3"));
    Click(&dialog, "m_okButton");
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Max. value must be > Min. value. \n\nRe-enter values.")});
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace didevod::test
