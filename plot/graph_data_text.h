#pragma once

// A graph's data as text that spreadsheets and editors read: one table per
// data set of the graph's line plots (its columns, the names in a header
// line), then one per contour plot of a file's values, whatever cells the
// plot draws (each value at the file's x and y, row after row, x fastest),
// or per region of another contour plot (x and y of each cell's centre and
// the cell's value), under the header "x", "y" and the plot's legend text.
// Cells are separated by tabs, tables by an empty line; a missing value is
// an empty cell, and numbers are written in the shortest form that reads
// back to the same double.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <atomic>

class DataSet;
class VContourPlot;
class VGLGraphWidget;

// The most cells of contour plots the text holds: it takes some 100 bytes
// a cell, and a graph handed on whole on the clipboard more again.
constexpr qint64 kMostCellsCopied = qint64{1} << 22;

// What the text is made of, gathered on the window's thread, so that the
// text can be written on another while they are not changed (the window
// held modal meanwhile).
struct GraphDataSources {
    QList<const DataSet*> lineSets;
    QList<const VContourPlot*> contourPlots;
};

GraphDataSources GraphDataSourcesOf(const VGLGraphWidget& graph);

// The text of the sources; an empty text once `cancelled` is seen, which
// is looked at by the values written (plot/stop_looks.h).
QString GraphDataText(const GraphDataSources& sources, const std::atomic<bool>& cancelled);
QString GraphDataText(const VGLGraphWidget& graph);

// The cells of the graph's contour plots that the text would hold.
qint64 GraphDataCellCount(const VGLGraphWidget& graph);
