#pragma once

// A line plot: one Y column of a table data set drawn against the set's X
// column (and an optional third column), with the look of a LineData.
//
// The plot refers to its columns by id in its data set, found through the
// registry; when the set is gone the columns are null and the value arrays
// empty. Every loop over the points uses the pair count, the shorter of the
// X and Y arrays, so arrays of unequal length are never read beyond their
// ends.

#include "plot/column_extremes.h"
#include "plot/double_array.h"
#include "plot/line_data.h"
#include "plot/missing_value.h"
#include "plot/plot_data_base.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DataColumn;
class DataSet;
struct AxisFrame;
struct CurveImage;
struct CurvePointGrid;
struct PickWindow;
struct PlotVertices;
struct StampedSymbols;

// The x and y ranges of a curve's points (the shorter of its arrays), as
// its plot keeps them: made where the values of a curve of millions of
// points are made, off the window's thread, they let the window's thread
// make its plot without a look at every point.
struct PointRanges {
    ColumnExtremes x;
    ColumnExtremes y;
};
PointRanges PointRangesOf(const DoubleArray& x, const DoubleArray& y);

class VPlotData : public PlotDataBase {
    Q_OBJECT

public:
    // A plot on a new data set of the widget (empty text and file name) with
    // a column "X" (role 0) sharing x and a column named name (role 1)
    // sharing y; the plot's name is name. Registered with the widget.
    VPlotData(const QString& name, const DoubleArray& x, const DoubleArray& y, VGLGraphWidget* widget);
    // The same, with the ranges of x and y as PointRangesOf made them.
    VPlotData(const QString& name, const DoubleArray& x, const DoubleArray& y, const PointRanges& ranges,
              VGLGraphWidget* widget);
    // A plot of the given columns of set; its name is the set's name.
    // Registered with the widget. Not valid when set, x or y is null.
    VPlotData(DataSet* set, DataColumn* x, DataColumn* y, VGLGraphWidget* widget);
    // The same, with the ranges of the columns' points as another plot of
    // them keeps them (KeptRanges), without a look at any point.
    VPlotData(DataSet* set, DataColumn* x, DataColumn* y, const PointRanges& ranges, VGLGraphWidget* widget);
    ~VPlotData() override;

    // The x and y ranges of the plot's points as it keeps them through
    // every change of its columns.
    PointRanges KeptRanges() const { return {xExtremes_, yExtremes_}; }

    // One pass of the plot in the layer's normalised square (the widget's
    // context current, the layer's projection loaded): DrawRender,
    // DrawSelect or DrawFeedback by the mode; nothing for another mode.
    void Draw(VGLGraphWidget* widget, DrawMode mode, bool markSelected, bool highlight) override;
    // Renames the Y column (made unique within its set); the plot's own name
    // is unchanged.
    void SetDataName(const QString& name) override;
    // The Y column's name.
    QString GetLegendText() const override;
    // The dump of the plot-data file: a header, then "x y" per point in
    // scientific notation, 16 characters each, and a closing "#" line. The
    // format argument is not used.
    void WriteAscii(QTextStream& stream, int format) const override;
    // Any value of the columns changed (a data table's change of whole
    // columns): PointsReplaced of every point by as many.
    void DataChanged() override;
    // Points first ... first + removed - 1 gave way to `inserted` new ones
    // (a data table's rows: as many as removed when their values changed,
    // none removed when rows were inserted, none inserted when deleted):
    // UpdateRange and the layer's data range; the points drawn stay, moved
    // with their rows, and the new ones join them (of many new ones, those
    // of the old cut among them), so that the curve shows the new values
    // without every point drawn; then PointsReplacedAt and ValuesChanged,
    // for whoever cut them to cut them anew.
    virtual void PointsReplaced(int first, int removed, int inserted);
    // x and y of the picked point; unchanged when its index is not a point.
    void GetSelectedValue(const SelectedItem* item, double* x, double* y, double* z) const override;
    // The base block, tag 0xE1E1E102, version 101, the LineData block.
    void Write(QDataStream& stream) const override;
    // Ranges of the points whose values are not missing, of every point.
    void UpdateRange() override;
    // The values gone through to keep the ranges, from the plot's making.
    std::int64_t GetRangeValuesRead() const;

    // The column of that id in the plot's data set; null when the set is gone.
    DataColumn* GetColumn(int columnId) const;

    // The values become the formula at each value; with sort the points are
    // then ordered by x. The x range is recomputed, the y range is not (see
    // DataChanged).
    void TransformX(const QString& formula, bool sort);
    void TransformY(const QString& formula);

    // Take the column's id, then share its values as Set*Values does.
    void SetXColumn(DataColumn* column);
    void SetYColumn(DataColumn* column);
    void SetZColumn(DataColumn* column);
    // The column shares the array and its range is recomputed (for z only
    // the minimum and maximum).
    void SetXValues(const DoubleArray& values);
    void SetYValues(const DoubleArray& values);
    void SetZValues(const DoubleArray& values);

    // The points drawn, by index, ascending, the line going from each to
    // the next but after those of `breaks`: a curve of many more points
    // than its graph has pixels across draws only those that make what each
    // pixel column shows, while its data set (which the data table, export
    // and copy hand on) keeps every point. Empty: every point is drawn. New
    // values of the columns keep the points drawn (PointsReplaced), and
    // ValuesChanged tells whoever cut them to cut them anew. A curve whose
    // segments join most pairs of pixels is drawn from `image` instead (see
    // plot/curve_image.h), which new values keep until the next is set.
    // The symbols and picks go by `grid` (plot/curve_point_grid.h) while it
    // is of the plot's points, until new values.
    void SetDrawnPoints(std::vector<int> points, std::vector<int> breaks = {},
                        std::shared_ptr<const CurveImage> image = nullptr,
                        std::shared_ptr<const CurvePointGrid> grid = nullptr);
    const std::vector<int>& GetDrawnPoints() const { return drawnPoints_; }
    const std::vector<int>& GetDrawnBreaks() const { return drawnBreaks_; }
    const std::shared_ptr<const CurveImage>& GetDrawnImage() const { return drawnImage_; }
    const std::shared_ptr<const CurvePointGrid>& GetDrawnGrid() const { return drawnGrid_; }
    // The points each drawing pass reads of the columns, on the window's
    // thread: those drawn, or every point.
    int GetPointsADrawingReads() const;
    // The points the last render pass, and the last select pass, read of
    // the columns on the window's thread, symbols and names included.
    std::int64_t GetPointsLastPaintRead() const { return pointsLastPaintRead_; }
    std::int64_t GetPointsLastPickRead() const { return pointsLastPickRead_; }
    // The image of the symbols a curve drawn from its image draws, a symbol
    // a pixel where a point lies, when one has been stamped
    // (plot/curve_point_grid_symbols.h); null otherwise.
    std::shared_ptr<const CurveImage> GetStampedSymbols() const;
    // Whether the symbols' image is being stamped anew.
    bool StampingSymbols() const;

    void SetKeepVertices(bool keep) { keepVertices_ = keep; }
    // Shares the given style, then announces the change.
    void SetLineData(const LineData& style);
    void SetTag(int tag) { tag_ = tag; }

    virtual void SetLineShown(bool shown);
    virtual void SetColor(const QColor& color, bool announce);
    virtual void SetColorFlag(bool flag);
    virtual void SetWidth(float width, bool announce);
    virtual void SetStyleValue(int value, bool announce);
    virtual void SetPenStyle(int penStyle, bool announce);
    virtual void SetSymbolsShown(bool shown, bool announce);
    // Truncated to whole pixels.
    virtual void SetSymbolSize(float size, bool announce);
    virtual void SetSymbolColor(const QColor& color, bool announce);
    virtual void SetSymbolFilled(bool filled);
    virtual void SetSymbolKind(int kind);
    // A change says SymbolIntervalChanged, announced or not.
    virtual void SetSymbolInterval(int interval, bool announce);

    int GetXColumnId() const { return xColumnId_; }
    int GetYColumnId() const { return yColumnId_; }
    int GetZColumnId() const { return zColumnId_; }
    // Handles sharing the column arrays; empty for a missing column.
    DoubleArray GetXValues() const;
    DoubleArray GetYValues() const;
    DoubleArray GetZValues() const;
    bool GetKeepVertices() const { return keepVertices_; }
    // (x, y) pairs of the valid vertices of the last render pass (of a
    // curve drawn from its image, its picture's outline: KeepImageOutline).
    const std::vector<double>& GetKeptVertices() const { return keptVertices_; }
    int GetKeptVertexCount() const { return static_cast<int>(keptVertices_.size() / 2); }
    // The number of x values.
    int GetNumPoints() const;
    // The number of (x, y) points: the shorter of the two arrays.
    int GetPairCount() const;
    // A copy sharing the plot's style.
    LineData GetLineData() const { return lineData_; }
    // The plot's own style object, whose LinePropertyChanged a layer connects.
    LineData* GetLineDataObject() { return &lineData_; }
    int GetTag() const { return tag_; }

    virtual bool GetLineShown() const { return lineData_.GetLineShown(); }
    virtual QColor GetColor() const { return lineData_.GetColor(); }
    virtual bool GetColorFlag() const { return lineData_.GetColorFlag(); }
    virtual float GetWidth() const { return lineData_.GetWidth(); }
    virtual int GetStyleValue() const { return lineData_.GetStyleValue(); }
    virtual int GetPenStyle() const { return lineData_.GetPenStyle(); }
    virtual bool GetSymbolsShown() const { return lineData_.GetSymbolsShown(); }
    virtual float GetSymbolSize() const { return lineData_.GetSymbolSize(); }
    virtual QColor GetSymbolColor() const { return lineData_.GetSymbolColor(); }
    virtual bool GetSymbolFilled() const { return lineData_.GetSymbolFilled(); }
    virtual int GetSymbolKind() const { return lineData_.GetSymbolKind(); }
    virtual int GetSymbolInterval() const { return lineData_.GetSymbolInterval(); }

    // Orders the (x, y) points by ascending x (not-a-number values last),
    // then SetXValues.
    void SortByX();

    // Four GL clip planes keep x and y within the layer's square.
    void EnableClipPlanes() const;
    void DisableClipPlanes() const;
    // The curve in its colour, width and pen style (a stipple pattern), runs
    // of drawable points as line strips and lone points as points, then the
    // symbols. highlight draws it two pixels wider, unstippled and blended,
    // in the widget's highlight colour; markSelected marks the
    // picked point of this plot with a small cross.
    void DrawRender(VGLGraphWidget* widget, bool markSelected, bool highlight);
    // Only in the widget's active layer: the curve (a hit names the plot),
    // then every drawable point under its index as a further name.
    void DrawSelect(VGLGraphWidget* widget);
    // The print pass: the printer is told the line style, every segment is
    // a separate line, and the symbols are points at every drawable point.
    void DrawFeedback(VGLGraphWidget* widget, bool markSelected);

signals:
    // The values of the columns changed, through DataChanged or new arrays.
    void ValuesChanged();
    // Of PointsReplaced and of new arrays, just before their ValuesChanged:
    // whoever keeps a copy of the points need replace only those.
    void PointsReplacedAt(int first, int removed, int inserted);
    // The points that get a symbol are others: whoever cuts the curve with
    // the grid of its symbols cuts it again.
    void SymbolIntervalChanged();

private:
    void CommonSetup(DataSet* set, VGLGraphWidget* widget);
    // What PointsReplaced does, for DataChanged too.
    void TakeReplacedPoints(int first, int removed, int inserted);
    // The points drawn after PointsReplaced (see there).
    void ReplaceDrawnPoints(int first, int removed, int inserted);
    // New arrays: every one of the `before` points gave way to the new
    // ones, as PointsReplaced without the ranges.
    void EveryPointReplaced(int before);
    // The ranges and the layer's data range after PointsReplaced, of the
    // replaced points unless a point that held an end was replaced.
    void UpdateRangesOfReplacedPoints(int first, int removed, int inserted);
    // The component's range, 0 for x to 2 for z (which has no smallest
    // positive), from the extremes.
    void TakeRange(int component, const ColumnExtremes& extremes);
    // The x and y extremes and ranges from those given.
    void TakeRanges(const PointRanges& ranges);
    // The plot of the set's columns, registered with the widget; false,
    // the plot not valid, when set, x or y is null.
    bool TakeColumns(DataSet* set, DataColumn* x, DataColumn* y, VGLGraphWidget* widget);
    // The points drawn (those of its cut, or every point), or every point
    // when `everyPoint`, in the layer's square; false when the plot is in
    // no layer with x and y axes.
    bool BuildVertices(PlotVertices& vertices, bool everyPoint = false) const;
    // Whether the symbols are drawn through every point apart from the
    // line: a cut or an image whose grid cannot tell where they go.
    bool SymbolsOfEveryPointApart() const;
    // The kept vertices: the line's valid vertices; of a curve drawn from
    // its image, the outline of its picture, the lowest and highest pixel
    // its image covers in each pixel column, left to right, as many as the
    // picture has columns whatever the points.
    void KeepVertices(const PlotVertices& vertices);
    void KeepImageOutline();
    // The frames of the layer's x and y axes; none outside a layer with both.
    std::optional<std::pair<AxisFrame, AxisFrame>> AxisFrames() const;
    // The grid of the points drawn when it is of the plot's points on such
    // axes; null otherwise.
    const CurvePointGrid* FittingGrid(const AxisFrame& xAxis, const AxisFrame& yAxis) const;
    // The fitting grid when it tells where every symbol goes.
    const CurvePointGrid* SymbolGrid(const AxisFrame& xAxis, const AxisFrame& yAxis) const;
    // The symbols of the grid, a symbol a pixel, from their stamped image
    // in that colour; the image is stamped anew, off the window's thread,
    // when the grid or the symbol's look has changed, and drawn once
    // stamped. One pixel of the symbol's size is (sx, sy) in the square.
    void DrawGridSymbols(const CurvePointGrid& grid, const QColor& colour, double sx, double sy);
    // Starts the stamping of the grid's symbols as last drawn, unless it
    // is under way; stamps them here when no thread starts.
    void StartStampingSymbols();
    // The image of a stamping job, unless a newer one has started since.
    void TakeStampedSymbols(std::uint64_t serial, std::shared_ptr<const CurveImage> image);
    // The select pass of a curve drawn from its image, by the grid: the
    // image's pixels and the points listed about the window; false, nothing
    // drawn, when the grid cannot tell of every point within it.
    bool SelectImageCurve(const PickWindow& window, const AxisFrame& xAxis, const AxisFrame& yAxis);
    // The select pass through the points drawn: their line, then the points
    // within the window under their indices (every point without one).
    void SelectVertices(const std::optional<PickWindow>& window);
    // The line from the image of the curve's segments, in that colour.
    void DrawImage(const QColor& colour) const;
    // Whether the points drawn are a cut of the columns' points.
    bool DrawsCut() const;
    // The index in the columns of each vertex drawn, -1 for a break; empty
    // when every point is drawn, vertex i at point i.
    std::vector<int> PointsOfVertices() const;
    void MarkSelectedPoint(VGLGraphWidget* widget) const;
    DataSet* FindDataSet() const;
    QString GetYColumnName() const;
    void ShowSymbolForSinglePoint();
    void UpdateXRange();
    void UpdateYRange();
    void UpdateZRange();
    // Component 0 (x), 1 (y) or 2 (z) of the ranges.

    int xColumnId_ = -1;
    int yColumnId_ = -1;
    int zColumnId_ = -1;
    bool keepVertices_ = false;
    std::vector<double> keptVertices_;
    std::vector<int> drawnPoints_;
    std::vector<int> drawnBreaks_;  // of drawnPoints_
    std::shared_ptr<const CurveImage> drawnImage_;  // drawn instead of the points when set
    std::shared_ptr<const CurvePointGrid> drawnGrid_;
    std::unique_ptr<StampedSymbols> stampedSymbols_;
    std::int64_t pointsLastPaintRead_ = 0;
    std::int64_t pointsLastPickRead_ = 0;
    ColumnExtremes xExtremes_;
    ColumnExtremes yExtremes_;
    ColumnExtremes zExtremes_;
    LineData lineData_;
    int tag_ = 0;
};
