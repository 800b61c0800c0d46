#pragma once

// The cells of rows of one column of a data table, as Copy takes them and
// Paste puts them back: their doubles, and beside them the texts of the
// cells that hold a text (an empty text for a row without a cell), by row
// within the rows taken. A column of millions of values is held as its
// doubles, 8 bytes a cell, not as an object a cell.

#include <QString>
#include <QVariant>

#include <map>
#include <vector>

struct ColumnCells {
    std::vector<double> values;
    std::map<int, QString> texts;

    int size() const { return int(values.size()); }
    // The cell of the row: its text, or its double.
    QVariant Cell(int row) const
    {
        const auto text = texts.find(row);
        return text != texts.end() ? QVariant(text->second) : QVariant(values[std::size_t(row)]);
    }
};
