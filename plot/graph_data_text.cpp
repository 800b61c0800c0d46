/*
 * Writes a graph's numbers as tab-separated tables in one growing string. GraphDataSourcesOf first
 * gathers pointers to the line plots' data sets and the contour plots; GraphDataText then walks
 * them, data sets before contours, and each Append function adds its table to the same text. One
 * StopLooks is passed through the value loops, and a false return from any of them travels up
 * until GraphDataText drops the partial text. The sources hold bare pointers, so the sets and
 * plots must outlive the call and stay unchanged during it.
 */
#include "plot/graph_data_text.h"

#include "plot/contour_plot.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/region_data.h"
#include "plot/selected_item.h"
#include "plot/stop_looks.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kContourCellKind = 4;
const QString kCellSeparator = QStringLiteral("\t");

// Tables are written row by row into one text: a table of millions of
// cells would take many times its text's size as a list of rows, and
// joining tables made apart would hold the text twice. Each table ends
// its last line; an empty line separates it from the one before.
void StartTable(QString& text)
{
    if (!text.isEmpty()) {
        text += u'\n';
    }
}

// A missing value appends nothing, and the caller writes the separators, so the later cells of the
// row keep their columns. QString::number ignores the user's locale, so the decimal sign is a
// point.
void AppendNumber(double value, QString& text)
{
    if (!IsMissingValue(value)) {
        text += QString::number(value, 'g', QLocale::FloatingPointShortest);
    }
}

// The set's columns side by side; false, the table cut short, once
// Cancel is seen.
bool AppendDataSetTable(const DataSet& set, StopLooks& looks, QString& text)
{
    QStringList header;
    std::vector<DoubleArray> columns;
    int rows = 0;
    for (const DataColumn* column : set.GetColumns()) {
        header.append(column->GetName());
        columns.push_back(column->Values());
        rows = std::max(rows, column->size());
    }
    StartTable(text);
    text += header.join(kCellSeparator) + u'\n';
    for (int row = 0; row < rows; ++row) {
        // One look per row, weighted by its cells: a row of five columns counts as five values.
        if (looks.Stopped(qint64(columns.size()))) {
            return false;
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) {
                text += kCellSeparator;
            }
            // The longest column sets the row count. With columns of 3 and 5 values, rows 3 and 4
            // leave the first cell empty but still get their tab.
            if (row < columns[c].size()) {
                AppendNumber(columns[c][row], text);
            }
        }
        text += u'\n';
    }
    return true;
}

// The item that names a cell of a strip, as the region's picks name it.
SelectedItem CellItem(const RegionData& region, int strip, int cell)
{
    SelectedItem item;
    if (region.GetModelKind() == RegionData::Mesh || region.GetModelKind() == RegionData::Polar) {
        item.Set(kContourCellKind, 0, cell);
    } else if (region.GetModelKind() == RegionData::Grid) {
        // A grid cell's running index is split into row and column: with 4 columns, cell 9 gives
        // row 2, column 1. The lower bound of 1 keeps a region without columns from dividing by
        // zero.
        const int perRow = std::max(1, region.GetColumnCount());
        item.Set(kContourCellKind, 0, cell / perRow, cell % perRow);
    } else {
        item.Set(kContourCellKind, 0, strip, cell);
    }
    return item;
}

void AppendPointRow(double x, double y, double value, QString& text)
{
    AppendNumber(x, text);
    text += kCellSeparator;
    AppendNumber(y, text);
    text += kCellSeparator;
    AppendNumber(value, text);
    text += u'\n';
}

void AppendPointHeader(const QString& valueName, QString& text)
{
    StartTable(text);
    text += QStringList{QStringLiteral("x"), QStringLiteral("y"), valueName}.join(kCellSeparator) + u'\n';
}

bool AppendRegionTable(const RegionData& region, const QString& valueName, StopLooks& looks, QString& text)
{
    AppendPointHeader(valueName, text);
    for (int strip = 0; strip < region.GetStripCount(); ++strip) {
        for (int cell = 0; cell < region.GetStripCellCount(strip); ++cell) {
            if (looks.Stopped()) {
                return false;
            }
            double x = 0.0, y = 0.0, value = 0.0;
            // A cell the region gives no values for gets no line, so the table can have fewer rows
            // than the strips have cells.
            if (region.GetCell(CellItem(region, strip, cell), x, y, value)) {
                AppendPointRow(x, y, value, text);
            }
        }
    }
    return true;
}

// The values of a file as the plot hands them on, row after row.
bool AppendFileValuesTable(const VContourPlot::WholeRegion& file, const QString& valueName, StopLooks& looks,
                           QString& text)
{
    AppendPointHeader(valueName, text);
    for (qint64 row = 0; row < file.rows; ++row) {
        for (qint64 column = 0; column < file.columns; ++column) {
            if (looks.Stopped()) {
                return false;
            }
            const VContourPlot::WholeRegion::Point point = file.point(column, row);
            AppendPointRow(point.x, point.y, point.value, text);
        }
    }
    return true;
}

bool AppendContourTables(const VContourPlot& contour, const std::atomic<bool>& cancelled, StopLooks& looks,
                         QString& text)
{
    const QString valueName = contour.GetLegendText().isEmpty() ? QStringLiteral("value") : contour.GetLegendText();
    // A plot with a point function is written from it alone; its regions are not asked for.
    if (contour.GetWholeRegion().point) {
        return AppendFileValuesTable(contour.GetWholeRegion(), valueName, looks, text);
    }
    // Passed by reference for HandedOnRegions to fill, so it is declared out here to live as long
    // as the loop that reads the returned pointers.
    std::unique_ptr<RegionData> whole;
    const QList<const RegionData*> regions = contour.HandedOnRegions(whole, cancelled);
    // The flag is read directly, before the regions are used, because the call above takes it too
    // and may have ended early.
    if (cancelled) {
        return false;
    }
    for (const RegionData* region : regions) {
        if (!AppendRegionTable(*region, valueName, looks, text)) {
            return false;
        }
    }
    return true;
}

}  // namespace

GraphDataSources GraphDataSourcesOf(const VGLGraphWidget& graph)
{
    GraphDataSources sources;
    QList<int> lineSetIds;
    int linePlots = 0;
    graph.ListLinePlotDataSets(lineSetIds, linePlots);
    for (const int id : lineSetIds) {
        // An id that finds no set, or one of another type, is skipped.
        if (const auto* set = dynamic_cast<const DataSet*>(FindDataSetById(id))) {
            sources.lineSets.append(set);
        }
    }
    for (const PlotDataBase* plot : graph.GetPlots()) {
        if (const auto* contour = qobject_cast<const VContourPlot*>(plot)) {
            sources.contourPlots.append(contour);
        }
    }
    return sources;
}

QString GraphDataText(const GraphDataSources& sources, const std::atomic<bool>& cancelled)
{
    QString text;
    StopLooks looks(cancelled);
    for (const DataSet* set : sources.lineSets) {
        if (!AppendDataSetTable(*set, looks, text)) {
            // An empty text also results when there are no sources, so a caller tells the two
            // apart by the flag.
            return QString();
        }
    }
    for (const VContourPlot* contour : sources.contourPlots) {
        if (!AppendContourTables(*contour, cancelled, looks, text)) {
            return QString();
        }
    }
    return text;
}

QString GraphDataText(const VGLGraphWidget& graph)
{
    // Never set, so this overload runs to its end on the calling thread.
    const std::atomic<bool> never = false;
    return GraphDataText(GraphDataSourcesOf(graph), never);
}

qint64 GraphDataCellCount(const VGLGraphWidget& graph)
{
    qint64 cells = 0;
    for (const PlotDataBase* plot : graph.GetPlots()) {
        if (const auto* contour = qobject_cast<const VContourPlot*>(plot)) {
            cells += contour->HandedOnCellCount();
        }
    }
    return cells;
}
