/*
 * Rewrites a formula's column terms into muParser variables and evaluates the result row by row.
 * SetExpression stores each term's index in columnIndices_, whose addresses the parser keeps;
 * Evaluate puts the row into context_ and runs the parser, which calls back into ReadColumn for
 * the cells.
 */
#include "plot/column_formula.h"

#include <QRegularExpression>

#include <muParser.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.141592653589793;
const char* const kColumnVariables[ColumnFormula::kMaxColumnTerms] = {"a", "b", "c", "d", "e"};

const QRegularExpression& ColumnTermPattern()
{
    static const QRegularExpression pattern(QStringLiteral("col\\s*\\("));
    return pattern;
}

// muParser computes all three arguments before the call, so the branch not chosen is evaluated
// too.
double IfThenElse(double condition, double then, double otherwise)
{
    return condition != 0.0 ? then : otherwise;
}

double LogicalAnd(double a, double b)
{
    return (a != 0.0 && b != 0.0) ? 1.0 : 0.0;
}

double LogicalOr(double a, double b)
{
    return (a != 0.0 || b != 0.0) ? 1.0 : 0.0;
}

double IntegerDivide(double a, double b)
{
    return std::trunc(a / b);
}

}  // namespace

ColumnFormula::ColumnFormula() : parser_(std::make_unique<mu::Parser>())
{
    parser_->DefineConst("pi", kPi);
    // The parser keeps the address of context_, so this object must not move. The false stops it
    // from folding a call into a constant, as the result changes with the row.
    parser_->DefineFunUserData("col", &ColumnFormula::ReadColumn, &context_, false);
    parser_->DefineFun("if", &IfThenElse);
    // DefineOprtChars replaces the whole set, so the backslash is appended to the current one,
    // before the operator that needs it is defined.
    parser_->DefineOprtChars((std::string(parser_->ValidOprtChars()) + "\\").c_str());
    parser_->DefineOprt("and", &LogicalAnd, mu::prLAND);
    parser_->DefineOprt("or", &LogicalOr, mu::prLOR);
    parser_->DefineOprt("\\", &IntegerDivide, mu::prMUL_DIV);
}

ColumnFormula::~ColumnFormula() = default;

int ColumnFormula::CountColumnTerms(const QString& expression)
{
    int count = 0;
    for (auto it = ColumnTermPattern().globalMatch(expression); it.hasNext(); it.next()) {
        ++count;
    }
    return count;
}

bool ColumnFormula::SetExpression(const QString& expression, QString* error)
{
    const int terms = CountColumnTerms(expression);
    if (terms > kMaxColumnTerms) {
        *error = QStringLiteral("Maximum of 5 columns in function.");
        return false;
    }
    parser_->ClearVar();
    QString rewritten = expression;
    qsizetype from = 0;
    for (int k = 0; k < terms; ++k) {
        const QRegularExpressionMatch match = ColumnTermPattern().match(rewritten, from);
        const qsizetype insideStart = match.capturedEnd();
        qsizetype insideEnd = rewritten.indexOf(QLatin1Char(')'), insideStart);
        if (insideEnd < 0) {
            insideEnd = rewritten.size();
        }
        bool ok = false;
        const int column = rewritten.mid(insideStart, insideEnd - insideStart).toInt(&ok, 10);
        columnIndices_[k] = ok ? double(column) - 1.0 : -1.0;
        parser_->DefineVar(kColumnVariables[k], &columnIndices_[k]);
        // The parser takes no blank between a function and its bracket.
        const QString term = QStringLiteral("col(") + QString::fromLatin1(kColumnVariables[k]);
        rewritten.replace(match.capturedStart(), insideEnd - match.capturedStart(), term);
        // Searching on behind the new term keeps it from being matched again: "col(3)+col (1)"
        // becomes "col(a)+col(b)" with indices 2 and 0.
        from = match.capturedStart() + term.size();
    }
    try {
        parser_->SetExpr(rewritten.toLatin1().toStdString());
    } catch (const mu::Parser::exception_type& failure) {
        *error = QString::fromStdString(failure.GetMsg());
        return false;
    }
    return true;
}

bool ColumnFormula::Evaluate(int row, int columnCount, const CellReader& reader, double* value, QString* error)
{
    // The reader is borrowed for this call, so context_ is emptied afterwards. On a parser error
    // *value stays untouched.
    context_ = {&reader, row, columnCount};
    try {
        *value = parser_->Eval();
    } catch (const mu::Parser::exception_type& failure) {
        *error = QString::fromStdString(failure.GetMsg());
        context_ = {};
        return false;
    }
    context_ = {};
    return true;
}

double ColumnFormula::ReadColumn(void* context, double column)
{
    const auto* row = static_cast<const RowContext*>(context);
    // The negated range test also catches NaN, and it must precede the cast to int, which is
    // undefined for values out of range.
    if (row->reader == nullptr || !(column >= 0.0 && column < double(row->columnCount))) {
        return 0.0;
    }
    return (*row->reader)(row->row, int(column));
}
