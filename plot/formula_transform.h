#pragma once

// Formula transforms of plot data: each value v is replaced by the formula
// evaluated with the variable "x" set to v (muParser syntax). A formula that
// does not parse or evaluate shows the parser's message through
// ShowPlotMessage and leaves every value unchanged.

class DoubleArray;
class QString;

// True when the values were transformed. The storage is changed in place,
// so every array sharing it sees the new values.
bool TransformValuesByFormula(const QString& formula, DoubleArray& values);
