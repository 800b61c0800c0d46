/*
 * Turns a constant table of symbols, descriptions and examples into column-aligned plain text and
 * shows it in a read-only box above one closing button. Each row becomes a line by measuring the
 * text so far and padding it with tabs or blanks to the next column. The text is built without a
 * dialog, so it can be had on its own. The constructor creates the widgets first and then fills in
 * their texts through languageChange.
 */
#include "plot/math_parser_defs_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTextEdit>

namespace {

// The strings are read as Latin-1 and must not be null; an empty example ends the line after the
// description.
struct FunctionRow {
    const char* symbol;
    const char* description;
    const char* example;
    // Runs of blanks instead of tabs between the fields.
    bool blanks;
    // An empty line follows.
    bool groupEnd;
};

// Rows appear in this order; the symbol "if" is also matched by name to add its second line.
constexpr FunctionRow kFunctionRows[] = {
    {"( )", "Prioritizes an expression", "5*(1+1) = 10", false, false},
    {"^", "Raised to the power of", "4 ^ 5 = 1024", false, false},
    {"*", "Multiply by", "3 * 6 = 18", false, false},
    {"/", "Divide by", "9 / 2 = 4.5", false, false},
    {"\\", "Integer divide by", "9 \\ 2 = 4", false, false},
    {"+", "Add", "1 + 1 = 2", false, false},
    {"-", "Subtract", "9 - 5 = 4", true, false},
    {"min", "Minimum value", "min(10,3,27,15) = 3", false, false},
    {"max", "Maximum value", "max(1,9)=9", false, false},
    {"sum", "Sum", "sum(2,5,3,7) = 17", false, false},
    {"avg", "Average", "avg(2,5,3,7) = 4.25", true, true},
    {"abs", "Absolute value", "abs(-8) = 8", false, false},
    {"rint", "Round to nearest integer", "rint(6.8) = 7", false, false},
    {"sign", "Sign (-1, 0, or 1)", "sgn(-9) = -1", false, false},
    {"sqrt", "Square root", "sqrt(64) = 8", false, true},
    {"exp", "e to the power of", "exp(3) = 20.08", true, false},
    {"ln", "Natural log", "ln(16) = 2.77", false, false},
    {"log2", "Log base 2", "log2(8) = 3", false, false},
    {"log10", "Log base 10", "log10(100) = 2", false, true},
    {"sin", "Sine", "sin(pi) = 0", false, false},
    {"cos", "Cosine", "cos(pi) = -1", false, false},
    {"tan", "Tangent", "tan(pi) = 0", true, false},
    {"asin", "Arc sine", "asin(1) = 1.570", false, false},
    {"acos", "Arc cosine", "acos(-1) = 3.141", false, false},
    {"atan", "Arc tangent", "atan(0) = 0", false, false},
    {"sinh", "Hyperbolic sine", "sinh(1) = 1.175", false, false},
    {"cosh", "Hyperbolic cosine", "cosh(1) = 1.543", true, false},
    {"tanh", "Hyperbolic tangent", "tanh(1) =  0.762", true, true},
    {"if", "If ... then ... else ...", "if((x<=1),10,20)", true, false},
    {"and", "Logical and", "", false, false},
    {"or", "Logical or", "", false, false},
    {"<=", "Less than or equal to", "", false, false},
    {">=", "Greater than or equal to", "", false, false},
    {"!=", "Not equal", "", false, false},
    {"==", "Equal", "", false, false},
    {">", "Geater than", "", false, false},
    {"<", "Less than", "", false, false},
};

// The second line of the "if" row, under its example.
constexpr char kIfExplanation[] = "x = 10 if x <= 1, x = 20 if x > 1";

// Descriptions start at this column, examples at the next; tab stops every 8.
constexpr int kDescriptionColumn = 8;
constexpr int kExampleColumn = 40;
// Both columns are multiples of this, which lets tabs land on them exactly.
constexpr int kTabWidth = 8;

// Moves the line from its length to the column (at least one tab or two
// blanks).
QString PadTo(const QString& line, int column, bool blanks)
{
    if (blanks) {
        return QString(std::max<qsizetype>(column - line.size(), 2), QLatin1Char(' '));
    }
    // Rounds up to whole tabs. From width 30 to column 40 it is (40 - 30 + 7) / 8 = 2 tabs, by way
    // of 32; a line already past the column still gets one.
    const qsizetype tabs = std::max<qsizetype>((column - line.size() + kTabWidth - 1) / kTabWidth, 1);
    return QString(tabs, QLatin1Char('\t'));
}

// The width of a line with tabs expanded.
int ExpandedWidth(const QString& line)
{
    int width = 0;
    for (const QChar c : line) {
        // A tab goes to the next multiple of 8, even from a multiple: 3 becomes 8, 8 becomes 16.
        width = c == QLatin1Char('\t') ? (width / kTabWidth + 1) * kTabWidth : width + 1;
    }
    return width;
}

QString FunctionLine(const FunctionRow& row)
{
    QString line = QString::fromLatin1(row.symbol);
    line += PadTo(line, kDescriptionColumn, row.blanks);
    line += QString::fromLatin1(row.description);
    if (*row.example != '\0') {
        // PadTo counts characters, but a tab may span several columns, so a run of blanks of the
        // expanded width is measured instead. For "/" that width is 17 and 3 tabs reach 40; the
        // raw length 11 would give 4 tabs and overshoot to 48.
        line += PadTo(QString(ExpandedWidth(line), QLatin1Char(' ')), kExampleColumn, row.blanks);
        line += QString::fromLatin1(row.example);
    }
    return line;
}

}  // namespace

DlgMathParserDefs_FastMath::DlgMathParserDefs_FastMath(QWidget* parent, const char* name, bool modal,
                                                       Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("DlgMathParserDefs_FastMath"));
    setModal(modal);
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("DlgMathParserDefs_FastMathLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    TextEdit1 = new QTextEdit(this);
    TextEdit1->setObjectName(QStringLiteral("TextEdit1"));
    TextEdit1->setAcceptRichText(false);
    TextEdit1->setReadOnly(true);
    grid->addWidget(TextEdit1, 0, 0);
    grid->addItem(new QSpacerItem(20, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("Layout1"));
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setAutoDefault(true);
    buttons->addWidget(buttonCancel);
    grid->addLayout(buttons, 2, 0);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Needs both widgets to exist, and comes before resize so that the size hint counts the
    // button's text. Called from the constructor, it runs this class's version even if a derived
    // class overrides it.
    languageChange();
    resize(minimumSizeHint().expandedTo(QSize(415, 577)));
}

QString DlgMathParserDefs_FastMath::FunctionsText()
{
    QString text;
    for (const FunctionRow& row : kFunctionRows) {
        text += FunctionLine(row) + QLatin1Char('\n');
        if (QLatin1String(row.symbol) == QLatin1String("if")) {
            // Blanks put the explanation at column 40, under the example, as this row is padded
            // with blanks too.
            text += QString(kExampleColumn, QLatin1Char(' ')) + QLatin1String(kIfExplanation) + QLatin1Char('\n');
        }
        if (row.groupEnd) {
            text += QLatin1Char('\n');
        }
    }
    return text;
}

void DlgMathParserDefs_FastMath::languageChange()
{
    setWindowTitle(QStringLiteral("Functions and Operators"));
    buttonCancel->setText(QStringLiteral("&Close"));
    // Plain text keeps the comparison signs from being read as markup. The whole text is replaced,
    // so a repeated call adds nothing twice.
    TextEdit1->setPlainText(FunctionsText());
}
