/*
 * Links a line plot to its columns by id: the data set is looked up in the registry and the column
 * in the set whenever values are wanted, so a set that has gone reads as empty arrays. Changes to
 * x and y arrive either as notices of points already replaced or through the value setters. Both
 * paths first bring the extremes up to date, then carry the cut's drawn points and breaks over to
 * the new numbering, and only then emit their signals, so that listeners meet a consistent plot.
 * Style calls are handed on to the line data.
 */
#include "plot/plot_data.h"

#include "plot/curve_point_grid.h"
#include "plot/curve_point_grid_symbols.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/formula_transform.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/pointer_check.h"
#include "plot/selected_item.h"

#include <QDataStream>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

namespace {

// Write puts this tag and the version between the base class's part and the line data, so a change
// to either changes what is stored.
constexpr quint32 kLinePlotTag = 0xE1E1E102;
constexpr qint32 kLinePlotVersion = 101;
// Width of each number in the ASCII dump.
constexpr int kAsciiFieldWidth = 16;
// Digits after the point. A number such as -1.234560e+100 takes 14 characters, which leaves two
// blanks in a field of 16.
constexpr int kAsciiDigits = 6;
// Symbol size that makes a lone point visible.
constexpr int kSinglePointSymbolSize = 5;
// New points of a curve that is cut drawn at once, at most: a change of
// more (a column's new values, many rows pasted) draws the points of the
// old cut among them until the curve is cut anew, so that no change draws
// every point of a curve of millions on the window's thread.
constexpr int kMostNewPointsDrawn = 4096;

// Rewrites all three components, two of them with their present values. An index outside 0 to 2
// changes nothing.
void SetComponent(VVector3D& vector, int index, double value)
{
    vector.Set(index == 0 ? value : vector.x(), index == 1 ? value : vector.y(), index == 2 ? value : vector.z());
}

// Ascending, with not-a-number values after all others.
bool XLess(const std::pair<double, int>& a, const std::pair<double, int>& b)
{
    // A plain < is false both ways against not-a-number, which would break the strict ordering
    // std::sort requires. Here such values are equal to each other and greater than any number:
    // {NaN, 2, 1} sorts to {1, 2, NaN}.
    if (std::isnan(a.first) || std::isnan(b.first)) {
        return !std::isnan(a.first) && std::isnan(b.first);
    }
    return a.first < b.first;
}

}  // namespace

PointRanges PointRangesOf(const DoubleArray& x, const DoubleArray& y)
{
    // Values without a partner don't count: with 5 x values and 3 y values, the last two x values
    // have no part in the ranges.
    const int count = std::min(x.size(), y.size());
    PointRanges ranges;
    ranges.x.Scan(x, count);
    ranges.y.Scan(y, count);
    return ranges;
}

VPlotData::VPlotData(const QString& name, const DoubleArray& x, const DoubleArray& y, VGLGraphWidget* widget)
    : VPlotData(name, x, y, PointRangesOf(x, y), widget)
{
}

VPlotData::VPlotData(const QString& name, const DoubleArray& x, const DoubleArray& y, const PointRanges& ranges,
                     VGLGraphWidget* widget)
{
    auto* set = new DataSet(widget, QString(), QString());
    CommonSetup(set, widget);
    auto* xColumn = new DataColumn(x, QStringLiteral("X"));
    xColumn->SetRole(0);
    auto* yColumn = new DataColumn(y, name);
    set->AddColumn(xColumn);
    set->AddColumn(yColumn);
    xColumnId_ = xColumn->GetId();
    yColumnId_ = yColumn->GetId();
    SetName(name, false);
    TakeRanges(ranges);
    // Comes after the column ids are set, since the points are counted through them.
    ShowSymbolForSinglePoint();
}

VPlotData::VPlotData(DataSet* set, DataColumn* x, DataColumn* y, VGLGraphWidget* widget)
{
    if (!TakeColumns(set, x, y, widget)) {
        return;
    }
    UpdateRange();
    ShowSymbolForSinglePoint();
}

// Takes ranges scanned beforehand, so the columns' values are not read for them again. They must
// be those of these same columns, as nothing here checks it.
VPlotData::VPlotData(DataSet* set, DataColumn* x, DataColumn* y, const PointRanges& ranges, VGLGraphWidget* widget)
{
    if (!TakeColumns(set, x, y, widget)) {
        return;
    }
    TakeRanges(ranges);
    ShowSymbolForSinglePoint();
}

bool VPlotData::TakeColumns(DataSet* set, DataColumn* x, DataColumn* y, VGLGraphWidget* widget)
{
    // Runs before the pointers are checked, so a plot that turns out invalid may already be in the
    // widget's list.
    CommonSetup(set, widget);
    if (!PLOT_POINTER_OK(set) || !PLOT_POINTER_OK(x) || !PLOT_POINTER_OK(y)) {
        SetValid(false);
        return false;
    }
    xColumnId_ = x->GetId();
    yColumnId_ = y->GetId();
    SetName(set->GetName(), false);
    return true;
}

void VPlotData::TakeRanges(const PointRanges& ranges)
{
    xExtremes_ = ranges.x;
    yExtremes_ = ranges.y;
    TakeRange(0, xExtremes_);
    TakeRange(1, yExtremes_);
}

VPlotData::~VPlotData() = default;

void VPlotData::CommonSetup(DataSet* set, VGLGraphWidget* widget)
{
    if (PLOT_POINTER_OK(widget)) {
        widget->AddPlotToList(this);
    }
    if (set != nullptr) {
        SetDataSetId(set->GetId());
    }
}

void VPlotData::ShowSymbolForSinglePoint()
{
    // A line needs two points, so a curve of one would show nothing without its symbol.
    if (GetNumPoints() == 1) {
        lineData_.SetSymbolsShown(true, true);
        lineData_.SetSymbolSize(kSinglePointSymbolSize, true);
    }
}

DataSet* VPlotData::FindDataSet() const
{
    // Null when no set has that id, or when the set found is of another type.
    return dynamic_cast<DataSet*>(FindDataSetById(GetDataSetId()));
}

DataColumn* VPlotData::GetColumn(int columnId) const
{
    const DataSet* set = FindDataSet();
    return set == nullptr ? nullptr : set->FindColumnById(columnId);
}

QString VPlotData::GetYColumnName() const
{
    const DataColumn* y = GetColumn(yColumnId_);
    return y == nullptr ? QString() : y->GetName();
}

DoubleArray VPlotData::GetXValues() const
{
    const DataColumn* column = GetColumn(xColumnId_);
    return column == nullptr ? DoubleArray() : column->Values();
}

DoubleArray VPlotData::GetYValues() const
{
    const DataColumn* column = GetColumn(yColumnId_);
    return column == nullptr ? DoubleArray() : column->Values();
}

DoubleArray VPlotData::GetZValues() const
{
    const DataColumn* column = GetColumn(zColumnId_);
    return column == nullptr ? DoubleArray() : column->Values();
}

// Counts x values alone, whereas GetPairCount stops at the shorter column: 5 x and 3 y values give
// 5 here and 3 there. Loops that read both columns need the pair count.
int VPlotData::GetNumPoints() const
{
    return GetXValues().size();
}

int VPlotData::GetPairCount() const
{
    return std::min(GetXValues().size(), GetYValues().size());
}

void VPlotData::SetDataName(const QString& name)
{
    DataSet* set = FindDataSet();
    DataColumn* y = GetColumn(yColumnId_);
    if (set != nullptr && y != nullptr) {
        // The legend reads the y column's name, so it follows this renaming.
        set->RenameColumn(y, name);
    }
}

QString VPlotData::GetLegendText() const
{
    return GetYColumnName();
}

void VPlotData::WriteAscii(QTextStream& stream, int) const
{
    const QString yName = GetYColumnName();
    const DoubleArray x = GetXValues();
    const DoubleArray y = GetYValues();
    const int n = GetPairCount();
    stream << "# Dataset: " << (yName.isEmpty() ? QStringLiteral(" ") : yName) << '\n';
    stream << "# Number of points = " << n << '\n';
    stream << "#        X                Y\n";
    stream.setRealNumberNotation(QTextStream::ScientificNotation);
    stream.setRealNumberPrecision(kAsciiDigits);
    stream.setFieldAlignment(QTextStream::AlignRight);
    // A stream that fails (its file full, or its writing cancelled) ends it.
    for (int i = 0; i < n && stream.status() == QTextStream::Ok; ++i) {
        // The field width stays set on a stream until changed, so it goes back to 0 before the
        // line break, which would otherwise be padded as well.
        stream << qSetFieldWidth(kAsciiFieldWidth) << x[i] << y[i] << qSetFieldWidth(0) << '\n';
    }
    stream << "#\n";
}

void VPlotData::DataChanged()
{
    const int count = GetPairCount();
    // Counts as all pairs replaced by as many new ones, so no index shifts. A curve of more than
    // kMostNewPointsDrawn points keeps its old cut's points until it is cut anew.
    TakeReplacedPoints(0, count, count);
}

void VPlotData::PointsReplaced(int first, int removed, int inserted)
{
    TakeReplacedPoints(first, removed, inserted);
}

// Called once the columns hold the new values: the pair count read in these steps is the one after
// the change.
void VPlotData::TakeReplacedPoints(int first, int removed, int inserted)
{
    UpdateRangesOfReplacedPoints(first, removed, inserted);
    ReplaceDrawnPoints(first, removed, inserted);
    emit PointsReplacedAt(first, removed, inserted);
    emit ValuesChanged();
}

void VPlotData::ReplaceDrawnPoints(int first, int removed, int inserted)
{
    // Where the points lay among the pixels is no longer known.
    drawnGrid_.reset();
    // An empty list already means that every point is drawn, which stays true whatever was
    // replaced.
    if (drawnPoints_.empty() || first < 0 || removed < 0 || inserted < 0) {
        return;
    }
    // Splits the drawn points into those before, among and after the replaced ones. With {0, 5, 9}
    // drawn and two points from 5 replaced by one, 0 stays, 5 is the new point, and 9 moves by -1
    // to 8, giving {0, 5, 8}.
    const auto gone = std::lower_bound(drawnPoints_.begin(), drawnPoints_.end(), first);
    const auto kept = std::lower_bound(gone, drawnPoints_.end(), first + removed);
    std::vector<int> drawn(drawnPoints_.begin(), gone);
    drawn.reserve(drawnPoints_.size() + static_cast<std::size_t>(std::min(inserted, kMostNewPointsDrawn)));
    // Bounded by the pair count because the inserted values may reach past the end of the shorter
    // column.
    const int end = std::min(first + inserted, GetPairCount());
    if (inserted <= kMostNewPointsDrawn) {
        for (int point = first; point < end; ++point) {
            drawn.push_back(point);
        }
    } else {
        // Old indices stand in for the new points where they still exist. If 10,000 points are
        // replaced from 0 by 8,000, the drawn ones below 8,000 remain.
        std::copy_if(gone, kept, std::back_inserter(drawn), [end](int point) { return point < end; });
    }
    const int shift = inserted - removed;
    std::transform(kept, drawnPoints_.end(), std::back_inserter(drawn), [shift](int point) { return point + shift; });
    // The breaks among the replaced points go with them.
    std::vector<int> breaks;
    // Shifted just as the points are, so that each break left still follows a drawn point.
    for (const int point : drawnBreaks_) {
        if (point < first) {
            breaks.push_back(point);
        } else if (point >= first + removed) {
            breaks.push_back(point + shift);
        }
    }
    // Every point of the curve, joined, is what an empty list draws.
    if (drawn.size() == static_cast<std::size_t>(GetPairCount()) && breaks.empty()) {
        drawn.clear();
    }
    drawnPoints_.swap(drawn);
    drawnBreaks_.swap(breaks);
}

void VPlotData::UpdateRangesOfReplacedPoints(int first, int removed, int inserted)
{
    // The pair count after the change, shared by x and y so that unpaired values stay out of the
    // ranges.
    const int count = GetPairCount();
    xExtremes_.Replace(GetXValues(), count, first, removed, inserted);
    TakeRange(0, xExtremes_);
    yExtremes_.Replace(GetYValues(), count, first, removed, inserted);
    TakeRange(1, yExtremes_);
    if (const DoubleArray z = GetZValues(); !z.isEmpty()) {
        zExtremes_.Replace(z, std::min(count, z.size()), first, removed, inserted);
        TakeRange(2, zExtremes_);
    }
    if (GetLayer() != nullptr) {
        GetLayer()->UpdateDataRange();
    }
}

void VPlotData::GetSelectedValue(const SelectedItem* item, double* x, double* y, double*) const
{
    // The item's GetB() is the point's index. When it lies outside the pairs, the caller's values
    // are left as they were; the z argument is not written in either case.
    if (item == nullptr || item->GetB() < 0 || item->GetB() >= GetPairCount()) {
        return;
    }
    *x = GetXValues()[item->GetB()];
    *y = GetYValues()[item->GetB()];
}

void VPlotData::Write(QDataStream& stream) const
{
    PlotDataBase::Write(stream);
    stream << kLinePlotTag << kLinePlotVersion;
    lineData_.Write(stream);
}

void VPlotData::UpdateRange()
{
    UpdateXRange();
    UpdateYRange();
    if (!GetZValues().isEmpty()) {
        UpdateZRange();
    }
}

void VPlotData::UpdateXRange()
{
    xExtremes_.Scan(GetXValues(), GetPairCount());
    TakeRange(0, xExtremes_);
}

void VPlotData::UpdateYRange()
{
    yExtremes_.Scan(GetYValues(), GetPairCount());
    TakeRange(1, yExtremes_);
}

void VPlotData::UpdateZRange()
{
    const DoubleArray z = GetZValues();
    zExtremes_.Scan(z, std::min(GetPairCount(), z.size()));
    TakeRange(2, zExtremes_);
}

void VPlotData::TakeRange(int component, const ColumnExtremes& extremes)
{
    SetComponent(GetRangeMin(), component, extremes.Min());
    // The smallest positive value is kept for x and y only.
    if (component != 2) {
        SetComponent(GetRangeMinPositive(), component, extremes.MinPositive());
    }
    SetComponent(GetRangeMax(), component, extremes.Max());
}

std::int64_t VPlotData::GetRangeValuesRead() const
{
    return xExtremes_.ValuesRead() + yExtremes_.ValuesRead() + zExtremes_.ValuesRead();
}

void VPlotData::TransformX(const QString& formula, bool sort)
{
    DoubleArray x = GetXValues();
    TransformValuesByFormula(formula, x);
    if (sort) {
        // SortByX reads the column again instead of taking x, so this branch relies on x sharing
        // the column's storage. Either branch ends in SetXValues, which updates the range and
        // emits the signals.
        SortByX();
    } else {
        SetXValues(x);
    }
}

void VPlotData::TransformY(const QString& formula)
{
    DoubleArray y = GetYValues();
    TransformValuesByFormula(formula, y);
}

void VPlotData::SortByX()
{
    DoubleArray x = GetXValues();
    DoubleArray y = GetYValues();
    const int n = GetPairCount();
    // Each x is paired with its old row, so that y can follow it. Rows of equal x may end in
    // either order, since the comparison ignores the row and std::sort is not stable.
    std::vector<std::pair<double, int>> order;
    order.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        order.emplace_back(x[i], i);
    }
    std::sort(order.begin(), order.end(), XLess);
    // The loop overwrites y while later rows still need the old values, hence a separate copy.
    const DoubleArray oldY = y.Copy();
    for (int i = 0; i < n; ++i) {
        x[i] = order[static_cast<std::size_t>(i)].first;
        y[i] = oldY[order[static_cast<std::size_t>(i)].second];
    }
    SetXValues(x);
}

void VPlotData::SetXColumn(DataColumn* column)
{
    if (PLOT_POINTER_OK(column)) {
        // The id changes first, so that SetXValues finds the new column. It then gives that column
        // its own values back, which brings the range up to date and emits the signals.
        xColumnId_ = column->GetId();
        SetXValues(column->Values());
    }
}

void VPlotData::SetYColumn(DataColumn* column)
{
    if (PLOT_POINTER_OK(column)) {
        yColumnId_ = column->GetId();
        SetYValues(column->Values());
    }
}

void VPlotData::SetZColumn(DataColumn* column)
{
    if (PLOT_POINTER_OK(column)) {
        zColumnId_ = column->GetId();
        SetZValues(column->Values());
    }
}

void VPlotData::SetDrawnPoints(std::vector<int> points, std::vector<int> breaks,
                               std::shared_ptr<const CurveImage> image, std::shared_ptr<const CurvePointGrid> grid)
{
    drawnImage_ = std::move(image);
    // A grid made for another number of points no longer matches the columns and is dropped.
    drawnGrid_ = grid != nullptr && grid->pointCount == GetPairCount() ? std::move(grid) : nullptr;
    // Points that are not those of the columns, in order, or breaks after
    // points not drawn, draw every point.
    const bool ascending = std::adjacent_find(points.begin(), points.end(), std::greater_equal<>()) == points.end();
    // The two ends vouch for all points between them once the order is known to be ascending.
    const bool inColumns = points.empty() || (points.front() >= 0 && points.back() < GetPairCount());
    const bool breaksAscending =
        std::adjacent_find(breaks.begin(), breaks.end(), std::greater_equal<>()) == breaks.end();
    // The order of the tests matters, as std::includes needs both lists sorted. It also refuses
    // breaks given with an empty list of points, so an empty drawnPoints_ goes with empty breaks.
    const bool valid = ascending && inColumns && breaksAscending &&
                       std::includes(points.begin(), points.end(), breaks.begin(), breaks.end());
    drawnPoints_ = valid ? std::move(points) : std::vector<int>{};
    drawnBreaks_ = valid ? std::move(breaks) : std::vector<int>{};
}

// The callers have already updated the extremes. Unlike TakeReplacedPoints, this does not ask the
// layer to update its own range.
void VPlotData::EveryPointReplaced(int before)
{
    const int after = GetPairCount();
    ReplaceDrawnPoints(0, before, after);
    emit PointsReplacedAt(0, before, after);
    emit ValuesChanged();
}

void VPlotData::SetXValues(const DoubleArray& values)
{
    // Taken before the column changes, since the old count cannot be had afterwards.
    const int before = GetPairCount();
    if (DataColumn* column = GetColumn(xColumnId_)) {
        column->SetValues(values);
        UpdateXRange();
    }
    EveryPointReplaced(before);
}

void VPlotData::SetYValues(const DoubleArray& values)
{
    const int before = GetPairCount();
    if (DataColumn* column = GetColumn(yColumnId_)) {
        column->SetValues(values);
        UpdateYRange();
    }
    EveryPointReplaced(before);
}

// Leaves the drawn points alone and emits no signal of the plot, unlike the x and y setters.
void VPlotData::SetZValues(const DoubleArray& values)
{
    if (DataColumn* column = GetColumn(zColumnId_)) {
        column->SetValues(values);
        UpdateZRange();
    }
}

void VPlotData::SetLineData(const LineData& style)
{
    lineData_ = style;
    // Follows the assignment, so listeners find the complete new style.
    lineData_.EmitChanged();
}

void VPlotData::SetLineShown(bool shown)
{
    lineData_.SetLineShown(shown);
}

void VPlotData::SetColor(const QColor& color, bool announce)
{
    lineData_.SetColor(color, announce);
}

void VPlotData::SetColorFlag(bool flag)
{
    lineData_.SetColorFlag(flag);
}

void VPlotData::SetWidth(float width, bool announce)
{
    lineData_.SetWidth(width, announce);
}

void VPlotData::SetStyleValue(int value, bool announce)
{
    lineData_.SetStyleValue(value, announce);
}

void VPlotData::SetPenStyle(int penStyle, bool announce)
{
    lineData_.SetPenStyle(penStyle, announce);
}

void VPlotData::SetSymbolsShown(bool shown, bool announce)
{
    lineData_.SetSymbolsShown(shown, announce);
}

void VPlotData::SetSymbolSize(float size, bool announce)
{
    // The fraction is cut off, not rounded: 4.9 becomes 4.
    lineData_.SetSymbolSize(static_cast<int>(size), announce);
}

void VPlotData::SetSymbolColor(const QColor& color, bool announce)
{
    lineData_.SetSymbolColor(color, announce);
}

void VPlotData::SetSymbolFilled(bool filled)
{
    lineData_.SetSymbolFilled(filled);
}

void VPlotData::SetSymbolKind(int kind)
{
    lineData_.SetSymbolKind(kind);
}

void VPlotData::SetSymbolInterval(int interval, bool announce)
{
    // Compared before the new interval is stored. SymbolIntervalChanged is emitted for a real
    // change even when announce is false.
    const bool changed = interval != GetSymbolInterval();
    lineData_.SetSymbolInterval(interval, announce);
    if (changed) {
        emit SymbolIntervalChanged();
    }
}
