// "Set data...": a column filled from a formula over the row's columns, and
// the list of functions and operators.

#include "plot/column_formula.h"
#include "plot/math_parser_defs_dialog.h"
#include "plot/set_data_dialog.h"
#include "tests/plot/tables/table_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextEdit>

#include <muParser.h>


namespace didevod::test {
namespace {

// Opens the shot table, selects a column, triggers the action that brings up the dialog, and then
// drives that dialog either through its line edit and buttons or directly through ApplyExpression.
// Results are read back as the column's stored values, the cell text, the messages shown, the
// ColumnDataSet signal and the recomputation counters. Tests that run a list of formulas rebuild
// the whole fixture for each one, because a formula overwrites the column it may also read. The
// list of functions is tested at the end without a table.
class SetData : public TableFixture {
protected:
    // The column must be selected before the action is triggered, since the dialog takes its
    // target from the current column. The counter is zeroed last, so that a test sees only the
    // recomputations it causes itself.
    void SetUp() override
    {
        TableFixture::SetUp();
        OpenShotTable();
        SelectColumns(2, 1);
        table->setColData->trigger();
        dialog = table->GetSetDataDialog();
        ASSERT_NE(dialog, nullptr);
        xn->recomputations = 0;
    }

    DlgSetData* dialog = nullptr;
};

TEST_F(SetData, OpensOneModalDialogForTheCurrentColumn)
{
    EXPECT_EQ(dialog->objectName(), QStringLiteral("Set Data Dialog"));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Set Data"));
    EXPECT_EQ(dialog->lblColName->text(), QStringLiteral("col(N: Y) = "));
    // Triggering the action for another column brings back the same dialog object with its label
    // renewed, not a second dialog.
    dialog->hide();
    SelectColumns(1, 1);
    table->setColData->trigger();
    EXPECT_EQ(table->GetSetDataDialog(), dialog);
    EXPECT_EQ(dialog->lblColName->text(), QStringLiteral("col(T: Y) = "));
}

// The formula counts columns from 1 and the signal from 0: col(2) reads the column at index 1,
// while the announced 2 is the column written, which a formula would call col(3).
TEST_F(SetData, FillsTheColumnWithFullDoublesAndAnnouncesIt)
{
    QSignalSpy announced(dialog, &DlgSetData::ColumnDataSet);
    dialog->lnEditFunction->setText(QStringLiteral("2*col(2)"));
    dialog->buttonApply->click();
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced[0][0].toInt(), 2);
    // A missing value reads as 0.
    const std::vector<double> expected = {2 * 1.23456789, 5, 0, 2 * 4e-7, 2 * 123456789.0};
    EXPECT_EQ(ValuesOf(n), expected);
    // Only the display is rounded: 2 * 1.23456789 is stored as 2.46913578 and shown as 2.46914.
    EXPECT_EQ(table->GetCellText(0, 2), QStringLiteral("2.46914"));
    EXPECT_EQ(xn->recomputations, 1);
    // Only the changed column's dependent is recomputed, and only once for the whole fill.
    EXPECT_EQ(xt->recomputations, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->lnEditFunction->text(), QStringLiteral("2*col(2)"));
}

TEST_F(SetData, FormulaTable)
{
    const double pi = 3.141592653589793;
    struct Case {
        const char* formula;
        std::vector<double> n;
    };
    const Case cases[] = {
        {"2*col(1)", {0, 2, 4, 6, 8}},
        {"col(1)+col(1)+col(1)+col(1)+col(1)", {0, 5, 10, 15, 20}},
        // A blank before the bracket is a column term all the same, read
        // row by row.
        {"col (2)", {1.23456789, 2.5, 0, 4e-7, 123456789}},
        {"col(9)", {0, 0, 0, 0, 0}},
        {"col(0) + col(-1) + col(x)", {0, 0, 0, 0, 0}},
        {"pi", {pi, pi, pi, pi, pi}},
        {"7", {7, 7, 7, 7, 7}},
        {"if(col(1)<=1,10,20)", {10, 10, 20, 20, 20}},
        {"col(1)>1 and col(1)<4", {0, 0, 1, 1, 0}},
        {"col(1)<1 or col(1)>3", {1, 0, 0, 0, 1}},
        {"(col(1)+5) \\ 2", {2, 3, 3, 4, 4}},
        {"-9 \\ 2", {-4, -4, -4, -4, -4}},
        {"col(3)/(col(1)+1)", {10, 10, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        // A fresh table for each case: the formulas write to the third column, which the last case
        // reads as 10 to 50.
        TearDown();
        SetUp();
        dialog->ApplyExpression(QString::fromLatin1(c.formula));
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
        const std::vector<double> values = ValuesOf(n);
        // Fatal on a mismatch, because the loop below indexes both vectors by the same i.
        ASSERT_EQ(values.size(), c.n.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_DOUBLE_EQ(values[i], c.n[i]) << "row " << i;
        }
    }
}

// The first column starts at 0, so row 0 computes 1/0, which is stored as missing and shown as an
// empty cell. Row 1 computes 1/1 and is kept: one bad row does not refuse the formula.
TEST_F(SetData, ANonFiniteValueIsStoredAsMissing)
{
    dialog->ApplyExpression(QStringLiteral("1/col(1)"));
    EXPECT_EQ(ValuesOf(n)[0], kMissing);
    EXPECT_EQ(ValuesOf(n)[1], 1.0);
    EXPECT_EQ(table->GetCellText(0, 2), QString());
}

// The message muParser itself gives for an expression.
QString ParserMessage(const std::string& expression)
{
    mu::Parser parser;
    // The parser keeps a pointer to this variable, so it has to live until Eval() is done.
    double variable = 0;
    parser.DefineVar("a", &variable);
    // Both names are defined so that the only error left to report is the one in the expression's
    // syntax.
    parser.DefineFun("col", [](double value) { return value; }, false);
    try {
        parser.SetExpr(expression);
        parser.Eval();
    } catch (const mu::Parser::exception_type& error) {
        return QString::fromStdString(error.GetMsg());
    }
    // Empty means that the parser accepted the expression. The caller asserts that its expected
    // message is not empty, so such a case cannot pass unnoticed.
    return QString();
}

TEST_F(SetData, RefusedFormulasChangeNothing)
{
    struct Case {
        const char* formula;
        QString message;
    };
    // Six column terms are one over the limit, and blanks before or inside the brackets do not
    // hide a term from the count. The parser's messages are expected for the formula with a
    // variable in place of the column number.
    const Case cases[] = {
        {"col(1)+col(1)+col(1)+col(1)+col(1)+col(1)", "Maximum of 5 columns in function."},
        {"col(1)+col (1)+col(1)+col( 1)+col(1)+col  (1)", "Maximum of 5 columns in function."},
        {"2*(col(1)", ParserMessage("2*(col(a)")},
        {"col(1)+", ParserMessage("col(a)+")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        TearDown();
        SetUp();
        ASSERT_FALSE(c.message.isEmpty());
        // Made after SetUp(), which fetches the dialog anew for each case.
        QSignalSpy announced(dialog, &DlgSetData::ColumnDataSet);
        dialog->ApplyExpression(QString::fromLatin1(c.formula));
        EXPECT_EQ(messages.Texts(), QStringList{c.message});
        EXPECT_EQ(ValuesOf(n), kShotN);
        EXPECT_EQ(announced.size(), 0);
        EXPECT_EQ(xn->recomputations, 0);
    }
}

// The formula reads the column it writes, so each application adds 1: the first row goes from 10
// to 11 on Apply and to 12 on OK.
TEST_F(SetData, OkAppliesAgainOnTheNewValuesThenClears)
{
    dialog->lnEditFunction->setText(QStringLiteral("col(3)+1"));
    dialog->buttonApply->click();
    dialog->buttonOk->click();
    EXPECT_EQ(ValuesOf(n), (std::vector<double>{12, 22, 32, 42, 52}));
    EXPECT_TRUE(dialog->lnEditFunction->text().isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->GetFunctionsDialog()->isVisible());

    // An empty formula: Apply does nothing.
    dialog->show();
    dialog->buttonApply->click();
    EXPECT_EQ(ValuesOf(n), (std::vector<double>{12, 22, 32, 42, 52}));
}

TEST_F(SetData, FunctionOptionsShowTheListAndClosingHidesIt)
{
    dialog->buttonFunctions->click();
    EXPECT_TRUE(dialog->GetFunctionsDialog()->isVisible());
    dialog->buttonCancel->click();
    EXPECT_FALSE(dialog->GetFunctionsDialog()->isVisible());
    EXPECT_FALSE(dialog->isVisible());
}

// Without a help path the button launches nothing. With one, the page's path is appended to the
// folder.
TEST_F(SetData, HelpOpensTheSetDataPageOfTheTableHelpFolder)
{
    QStringList opened;
    SetPlotHelpLauncher([&opened](const QString& url, QWidget*) { opened.append(url); });
    dialog->buttonHelp->click();
    EXPECT_TRUE(opened.isEmpty());
    table->SetHelpPath(QStringLiteral("/help/VeltarPlot"));
    dialog->buttonHelp->click();
    EXPECT_EQ(opened, QStringList{"/help/VeltarPlot/dialogs/set_data.html"});
    // The launcher refers to the local list of opened pages, so it must be replaced before that
    // list goes out of scope.
    SetPlotHelpLauncher(nullptr);
}

TEST(FunctionsDialog, ListsEveryFunctionAndOperatorLineByLine)
{
    PlotTestApplication();
    DlgMathParserDefs_FastMath dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Functions and Operators"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("DlgMathParserDefs_FastMath"));
    EXPECT_TRUE(dialog.TextEdit1->isReadOnly());
    EXPECT_EQ(dialog.buttonCancel->text(), QStringLiteral("&Close"));

    // Symbol, description, example; "" marks the empty lines.
    const QStringList expected[] = {
        {"( )", "Prioritizes an expression", "5*(1+1) = 10"},
        {"^", "Raised to the power of", "4 ^ 5 = 1024"},
        {"*", "Multiply by", "3 * 6 = 18"},
        {"/", "Divide by", "9 / 2 = 4.5"},
        {"\\", "Integer divide by", "9 \\ 2 = 4"},
        {"+", "Add", "1 + 1 = 2"},
        {"-", "Subtract", "9 - 5 = 4"},
        {"min", "Minimum value", "min(10,3,27,15) = 3"},
        {"max", "Maximum value", "max(1,9)=9"},
        {"sum", "Sum", "sum(2,5,3,7) = 17"},
        {"avg", "Average", "avg(2,5,3,7) = 4.25"},
        {""},
        {"abs", "Absolute value", "abs(-8) = 8"},
        {"rint", "Round to nearest integer", "rint(6.8) = 7"},
        {"sign", "Sign (-1, 0, or 1)", "sgn(-9) = -1"},
        {"sqrt", "Square root", "sqrt(64) = 8"},
        {""},
        {"exp", "e to the power of", "exp(3) = 20.08"},
        {"ln", "Natural log", "ln(16) = 2.77"},
        {"log2", "Log base 2", "log2(8) = 3"},
        {"log10", "Log base 10", "log10(100) = 2"},
        {""},
        {"sin", "Sine", "sin(pi) = 0"},
        {"cos", "Cosine", "cos(pi) = -1"},
        {"tan", "Tangent", "tan(pi) = 0"},
        {"asin", "Arc sine", "asin(1) = 1.570"},
        {"acos", "Arc cosine", "acos(-1) = 3.141"},
        {"atan", "Arc tangent", "atan(0) = 0"},
        {"sinh", "Hyperbolic sine", "sinh(1) = 1.175"},
        {"cosh", "Hyperbolic cosine", "cosh(1) = 1.543"},
        {"tanh", "Hyperbolic tangent", "tanh(1) =  0.762"},
        {""},
        {"if", "If ... then ... else ...", "if((x<=1),10,20)"},
        {"x = 10 if x <= 1, x = 20 if x > 1"},
        {"and", "Logical and"},
        {"or", "Logical or"},
        {"<=", "Less than or equal to"},
        {">=", "Greater than or equal to"},
        {"!=", "Not equal"},
        {"==", "Equal"},
        {">", "Geater than"},
        {"<", "Less than"},
    };
    const QString text = dialog.TextEdit1->toPlainText();
    EXPECT_TRUE(DlgMathParserDefs_FastMath::FunctionsText().endsWith(QLatin1Char('\n')));
    QStringList lines = DlgMathParserDefs_FastMath::FunctionsText().split(QLatin1Char('\n'));
    // The text ends in a line break, so the split leaves one empty string after the last line.
    lines.removeLast();
    ASSERT_EQ(lines.size(), qsizetype(std::size(expected)));
    // Fields are apart by tabs or by runs of at least two blanks; the last
    // field is the rest of the line.
    const QRegularExpression separator(QStringLiteral("\\t+| {2,}"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        QStringList fields;
        QString rest = lines[i].trimmed();
        // Splits off all fields but the last, so an expected entry with one field, such as an
        // empty line, skips the loop. The tanh example holds two blanks after its equals sign and
        // stays whole because the last field is never split.
        while (fields.size() + 1 < expected[i].size()) {
            const QRegularExpressionMatch gap = separator.match(rest);
            ASSERT_TRUE(gap.hasMatch());
            fields.append(rest.left(gap.capturedStart()));
            rest = rest.mid(gap.capturedEnd());
        }
        fields.append(rest);
        EXPECT_EQ(fields, expected[i]);
    }
    // The text box must show the list unchanged, so the line checks above hold for what the user
    // sees too.
    EXPECT_EQ(text, DlgMathParserDefs_FastMath::FunctionsText());
}

}  // namespace
}  // namespace didevod::test
