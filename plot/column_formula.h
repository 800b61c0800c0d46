#pragma once

// A column formula: an expression in muParser syntax, evaluated once per
// table row, in which a term col(n) (blanks allowed before the bracket)
// stands for the number in column n, counted from 1, of the same row. At
// most five such terms; the k-th, up to the next ")", is rewritten to col(v)
// with v the k-th of the variables "a" to "e", which holds n - 1 (-1 when n
// is no integer).
//
// Besides muParser's own functions and operators the formula knows the
// constant "pi", "if" (condition, then, else), the operators "and" and "or",
// and the integer division "\" (the quotient truncated toward zero).
//
// col reads no cell outside the table: a column index below 0 or at or past
// the column count gives 0, as does a cell that is empty or no number.

#include <QString>

#include <functional>
#include <memory>

namespace mu {
class Parser;
}

class ColumnFormula {
public:
    static constexpr int kMaxColumnTerms = 5;
    // The number in (row, column), column counted from 0; 0 for an empty
    // cell or one that is no number.
    using CellReader = std::function<double(int row, int column)>;

    ColumnFormula();
    ~ColumnFormula();

    ColumnFormula(const ColumnFormula&) = delete;
    ColumnFormula& operator=(const ColumnFormula&) = delete;

    static int CountColumnTerms(const QString& expression);
    // False with *error set to "Maximum of 5 columns in function." or to the
    // parser's message; the previous expression is then no longer usable.
    bool SetExpression(const QString& expression, QString* error);
    // The formula's value in the row of a table of columnCount columns;
    // false with the parser's message.
    bool Evaluate(int row, int columnCount, const CellReader& reader, double* value, QString* error);

private:
    // What col reads while a row is evaluated.
    struct RowContext {
        const CellReader* reader = nullptr;
        int row = 0;
        int columnCount = 0;
    };
    static double ReadColumn(void* context, double column);

    std::unique_ptr<mu::Parser> parser_;
    double columnIndices_[kMaxColumnTerms] = {};
    RowContext context_;
};
