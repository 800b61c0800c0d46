/*
 * Parses the formula once and evaluates it for each value into a separate vector, which replaces
 * the array's values only after the last evaluation succeeded.
 */
#include "plot/formula_transform.h"

#include "plot/double_array.h"
#include "plot/plot_message.h"

#include <QString>

#include <muParser.h>

#include <vector>

bool TransformValuesByFormula(const QString& formula, DoubleArray& values)
{
    std::vector<double> transformed;
    transformed.reserve(values.Values().size());
    try {
        double x = 0.0;
        mu::Parser parser;
        // The parser keeps the address of x, so each Eval reads what the loop assigned last.
        parser.DefineVar("x", &x);
        parser.SetExpr(formula.toStdString());
        for (double value : values.Values()) {
            x = value;
            transformed.push_back(parser.Eval());
        }
    } catch (const mu::Parser::exception_type& error) {
        ShowPlotMessage(QString::fromStdString(error.GetMsg()));
        return false;
    }
    values.Values() = std::move(transformed);
    return true;
}
