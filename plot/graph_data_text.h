#pragma once

// A graph's data as text that spreadsheets and editors read: one table per
// data set of the graph's line plots (its columns, the names in a header
// line), then one per drawn region of each contour plot (x and y of each
// cell's centre and the cell's value, under the header "x", "y" and the
// plot's legend text). Cells are separated by tabs, tables by an empty
// line; a missing value is an empty cell, and numbers are written in the
// shortest form that reads back to the same double.

#include <QString>

class VGLGraphWidget;

QString GraphDataText(const VGLGraphWidget& graph);
