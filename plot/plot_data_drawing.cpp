#include "plot/plot_data.h"

#include "plot/axis.h"
#include "plot/curve_image.h"
#include "plot/curve_point_grid.h"
#include "plot/curve_point_grid_symbols.h"
#include "plot/gl_feedback_printer.h"
#include "plot/gl_projection.h"
#include "plot/graph_gl_state.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/line_plot_vertices.h"
#include "plot/missing_value.h"
#include "plot/pick_window.h"
#include "plot/selected_item.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

// Extra width of a highlighted curve, in pixels.
constexpr float kHighlightExtraWidth = 2.0f;
// A picked value the axis cannot show goes outside the square.
constexpr double kOutsideSquare = -1.0;

void SetGLColor(const QColor& color, double alpha)
{
    glColor4d(color.redF(), color.greenF(), color.blueF(), alpha);
}

// Runs of drawable points between breaks: a lone point as a point, longer
// runs as line strips (the vertex array set).
void DrawRuns(const PlotVertices& vertices)
{
    int start = 0;
    for (int end : vertices.breaks) {
        const int length = end - start;
        if (length == 1) {
            glDrawArrays(GL_POINTS, start, 1);
        } else if (length >= 2) {
            glDrawArrays(GL_LINE_STRIP, start, length);
        }
        start = end + 1;
    }
}

// A point under its index as a further name: a hit where it lies within
// the pick.
void NamePoint(int index, double x, double y)
{
    glPushName(GLuint(index));
    glBegin(GL_POINTS);
    glVertex3d(x, y, 0.0);
    glEnd();
    glPopName();
}

bool InWindow(const PickWindow& window, double x, double y)
{
    return x >= window.xMin && x <= window.xMax && y >= window.yMin && y <= window.yMax;
}

// Along one axis, the pixels of the image's box (from ... to in the axes'
// square, `count` pixels) whose middles the window (low ... high) and the
// square hold: the first and the last, none when there are none.
std::optional<std::pair<int, int>> ImagePixelsWithin(double from, double to, int count, double low, double high)
{
    low = std::max(low, -0.5);
    high = std::min(high, 0.5);
    if (!(to > from) || !(low <= high))
        return std::nullopt;
    const double first = std::max(std::ceil((low - from) / (to - from) * count - 0.5), 0.0);
    const double last = std::min(std::floor((high - from) / (to - from) * count - 0.5), count - 1.0);
    if (!(first <= last))
        return std::nullopt;
    return std::pair{int(first), int(last)};
}

double PixelMiddle(double from, double to, int count, int pixel)
{
    return from + (pixel + 0.5) * (to - from) / count;
}

// Where an image's box lies in the axes' square; none where the axes
// cannot show its edges.
struct ImageBoxInSquare {
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    int columns = 0;
    int rows = 0;

    double ColumnMiddle(int column) const { return PixelMiddle(left, right, columns, column); }
    double RowMiddle(int row) const { return PixelMiddle(bottom, top, rows, row); }
};

std::optional<ImageBoxInSquare> ImageBoxOn(const CurveImageFrame& frame, const AxisFrame& xAxis,
                                           const AxisFrame& yAxis)
{
    if (!xAxis.Accepts(frame.xLeast) || !xAxis.Accepts(frame.xMost) || !yAxis.Accepts(frame.yLeast) ||
        !yAxis.Accepts(frame.yMost))
        return std::nullopt;
    return ImageBoxInSquare{xAxis.Normalize(frame.xLeast), xAxis.Normalize(frame.xMost),
                            yAxis.Normalize(frame.yLeast), yAxis.Normalize(frame.yMost),
                            frame.columns,                 frame.rows};
}

// A curve drawn from its image is hit where a pixel its segments cover has
// its middle within the window, as a point there would be: a point is
// drawn at the first such middle, for the select pass to take as the
// curve's hit.
void SelectImagePixels(const CurveImage& image, const PickWindow& window, const AxisFrame& xAxis,
                       const AxisFrame& yAxis)
{
    const std::optional<ImageBoxInSquare> box = ImageBoxOn(image.frame, xAxis, yAxis);
    if (!box)
        return;
    const auto columns = ImagePixelsWithin(box->left, box->right, box->columns, window.xMin, window.xMax);
    const auto rows = ImagePixelsWithin(box->bottom, box->top, box->rows, window.yMin, window.yMax);
    if (!columns || !rows)
        return;
    for (int column = columns->first; column <= columns->second; ++column) {
        for (int row = rows->first; row <= rows->second; ++row) {
            if (image.Covers(column, row)) {
                glBegin(GL_POINTS);
                glVertex3d(box->ColumnMiddle(column), box->RowMiddle(row), 0.0);
                glEnd();
                return;
            }
        }
    }
}

// Where the context puts a point of the square: its window co-ordinates.
std::optional<std::pair<double, double>> WindowPoint(double x, double y)
{
    double windowX = 0.0;
    double windowY = 0.0;
    double depth = 0.0;
    if (!ProjectToWindow(&windowX, &windowY, &depth, x, y, 0.0)) {
        return std::nullopt;
    }
    return std::pair{windowX, windowY};
}

// The middle of the grid's middle cell, in the axes' square: where its
// symbol is drawn to be stamped.
std::pair<double, double> MiddleCellMiddle(const CurvePointGrid& grid, const AxisFrame& xAxis, const AxisFrame& yAxis)
{
    return CellMiddle(grid, grid.columns / 2, grid.rows / 2, xAxis, yAxis);
}

// How the symbols of the grid's cells fall on the context's pixels; none
// where the context shows them turned or mirrored.
std::optional<SymbolLook> GridSymbolLook(const CurvePointGrid& grid, const AxisFrame& xAxis, const AxisFrame& yAxis,
                                         const LineData& style, double sx, double sy)
{
    const auto [x, y] = MiddleCellMiddle(grid, xAxis, yAxis);
    const auto middle = WindowPoint(x, y);
    const auto pixelOn = WindowPoint(x + sx, y + sy);
    if (!middle || !pixelOn) {
        return std::nullopt;
    }
    GLfloat lineWidth = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    SymbolLook look{style.GetSymbolKind(),
                    int(style.GetSymbolSize()),
                    lineWidth,
                    pixelOn->first - middle->first,
                    pixelOn->second - middle->second,
                    middle->first - std::floor(middle->first),
                    middle->second - std::floor(middle->second)};
    if (!(look.scaleX > 0.0 && look.scaleY > 0.0 && std::isfinite(look.phaseX) && std::isfinite(look.phaseY))) {
        return std::nullopt;
    }
    return look;
}

// A symbol whose pixels cannot be drawn alone to be stamped (a graph
// turned, or smaller than the symbol): its shape at every occupied cell.
void DrawSymbolsAtCells(const CurvePointGrid& grid, const std::pair<AxisFrame, AxisFrame>& frames,
                        const LineData& style, double sx, double sy)
{
    const std::vector<double> middles = SymbolMiddles(grid, frames.first, frames.second);
    std::vector<int> indices(middles.size() / 2);
    std::iota(indices.begin(), indices.end(), 0);
    style.DrawSymbolsGL(sx, sy, indices, middles.data());
}

}  // namespace

void VPlotData::Draw(VGLGraphWidget* widget, DrawMode mode, bool markSelected, bool highlight)
{
    switch (mode) {
    case kDrawRender:
        DrawRender(widget, markSelected, highlight);
        break;
    case kDrawSelect:
        DrawSelect(widget);
        break;
    case kDrawFeedback:
        DrawFeedback(widget, markSelected);
        break;
    default:
        break;
    }
}

void VPlotData::EnableClipPlanes() const
{
    EnableSquareClipPlanes();
}

void VPlotData::DisableClipPlanes() const
{
    DisableSquareClipPlanes();
}

bool VPlotData::BuildVertices(PlotVertices& vertices, bool everyPoint) const
{
    const VGraphLayer* layer = GetLayer();
    const VAxis* xAxis = layer != nullptr ? layer->GetAxis(0) : nullptr;
    const VAxis* yAxis = layer != nullptr ? layer->GetAxis(1) : nullptr;
    if (xAxis == nullptr || yAxis == nullptr) {
        return false;
    }
    const DoubleArray x = GetXValues();
    const DoubleArray y = GetYValues();
    if (everyPoint || !DrawsCut()) {
        vertices = NormalizePlotPoints(x, y, GetPairCount(), AxisFrame::Of(*xAxis), AxisFrame::Of(*yAxis));
        return true;
    }
    const std::vector<int> points = PointsOfVertices();
    DoubleArray drawnX(static_cast<int>(points.size()));
    DoubleArray drawnY(static_cast<int>(points.size()));
    for (int i = 0; i < drawnX.size(); ++i) {
        const int point = points[std::size_t(i)];
        drawnX[i] = point < 0 ? kMissingValue : x[point];
        drawnY[i] = point < 0 ? kMissingValue : y[point];
    }
    vertices = NormalizePlotPoints(drawnX, drawnY, drawnX.size(), AxisFrame::Of(*xAxis), AxisFrame::Of(*yAxis));
    return true;
}

bool VPlotData::DrawsCut() const
{
    // Points drawn of columns that have since lost them draw every point.
    return !drawnPoints_.empty() && drawnPoints_.back() < GetPairCount();
}

int VPlotData::GetPointsADrawingReads() const
{
    const int ofTheLine =
        drawnImage_ != nullptr ? 0 : (DrawsCut() ? static_cast<int>(drawnPoints_.size()) : GetPairCount());
    return ofTheLine + (SymbolsOfEveryPointApart() ? GetPairCount() : 0);
}

bool VPlotData::SymbolsOfEveryPointApart() const
{
    if (!GetSymbolsShown() || (drawnImage_ == nullptr && !DrawsCut())) {
        return false;
    }
    const auto frames = AxisFrames();
    return !(frames && SymbolGrid(frames->first, frames->second) != nullptr);
}

std::vector<int> VPlotData::PointsOfVertices() const
{
    if (!DrawsCut()) {
        return {};
    }
    std::vector<int> points;
    points.reserve(drawnPoints_.size() + drawnBreaks_.size());
    auto nextBreak = drawnBreaks_.begin();
    for (const int point : drawnPoints_) {
        points.push_back(point);
        if (nextBreak != drawnBreaks_.end() && *nextBreak == point) {
            points.push_back(-1);
            ++nextBreak;
        }
    }
    return points;
}

void VPlotData::DrawRender(VGLGraphWidget* widget, bool markSelected, bool highlight)
{
    if (widget == nullptr) {
        return;
    }
    // An image of the curve's segments draws its line, a cut its line
    // through the points it keeps; the symbols of either go by the grid of
    // where the points lie, their points gone through only when the grid
    // cannot tell.
    const bool fromImage = drawnImage_ != nullptr;
    const auto frames = AxisFrames();
    const CurvePointGrid* symbolGrid =
        GetSymbolsShown() && frames ? SymbolGrid(frames->first, frames->second) : nullptr;
    PlotVertices vertices;
    if (!fromImage && !BuildVertices(vertices)) {
        return;
    }
    PlotVertices everyPoint;
    const bool symbolsApart = SymbolsOfEveryPointApart();
    if (symbolsApart && !BuildVertices(everyPoint, true)) {
        return;
    }
    const PlotVertices& symbolVertices = symbolsApart ? everyPoint : vertices;
    pointsLastPaintRead_ = vertices.Count() + everyPoint.Count();
    EnableClipPlanes();
    if (highlight) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        SetGLColor(widget->palette().color(QPalette::Highlight), 1.0);
        glLineWidth(GetWidth() + kHighlightExtraWidth);
    } else {
        SetGLColor(GetColor(), GetColor().alphaF());
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, widget->GetStipplePattern(GetPenStyle()));
        glLineWidth(GetWidth());
    }
    const QColor colour = highlight ? widget->palette().color(QPalette::Highlight) : GetColor();
    if (fromImage) {
        DrawImage(colour);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_DOUBLE, 0, vertices.xy.data());
    if (!fromImage) {
        DrawRuns(vertices);
    }
    glDisable(GL_LINE_STIPPLE);
    if (GetSymbolsShown()) {
        const VVector3D graphSize = widget->GetGraphSize();
        const double sx = 1.0 / (graphSize.x() * widget->width() * 0.01);
        const double sy = 1.0 / (graphSize.y() * widget->height() * 0.01);
        if (symbolGrid != nullptr) {
            DrawGridSymbols(*symbolGrid, colour, sx, sy);
        } else {
            lineData_.DrawSymbolsGL(sx, sy, SymbolIndices(symbolVertices.drawable, GetSymbolInterval()),
                                    symbolVertices.xy.data());
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    if (GetKeepVertices()) {
        if (fromImage) {
            KeepImageOutline();
        } else {
            KeepVertices(vertices);
        }
    }
    if (highlight) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (markSelected) {
        MarkSelectedPoint(widget);
    }
    DisableClipPlanes();
}

void VPlotData::DrawImage(const QColor& colour) const
{
    const VGraphLayer* layer = GetLayer();
    const VAxis* xAxis = layer != nullptr ? layer->GetAxis(0) : nullptr;
    const VAxis* yAxis = layer != nullptr ? layer->GetAxis(1) : nullptr;
    if (xAxis != nullptr && yAxis != nullptr) {
        DrawCurveImage(*drawnImage_, colour, AxisFrame::Of(*xAxis), AxisFrame::Of(*yAxis));
    }
}

void VPlotData::KeepImageOutline()
{
    keptVertices_.clear();
    const auto frames = AxisFrames();
    const std::optional<ImageBoxInSquare> box =
        frames ? ImageBoxOn(drawnImage_->frame, frames->first, frames->second) : std::nullopt;
    if (!box) {
        return;
    }
    for (const CoveredColumnRows& column : CoveredRowsOfEachColumn(*drawnImage_)) {
        const double x = box->ColumnMiddle(column.column);
        keptVertices_.push_back(x);
        keptVertices_.push_back(box->RowMiddle(column.lowest));
        if (column.highest != column.lowest) {
            keptVertices_.push_back(x);
            keptVertices_.push_back(box->RowMiddle(column.highest));
        }
    }
}

void VPlotData::KeepVertices(const PlotVertices& vertices)
{
    keptVertices_.clear();
    for (int i = 0; i < vertices.Count(); ++i) {
        if (vertices.drawable[std::size_t(i)]) {
            keptVertices_.push_back(vertices.xy[std::size_t(2 * i)]);
            keptVertices_.push_back(vertices.xy[std::size_t(2 * i + 1)]);
        }
    }
}

void VPlotData::MarkSelectedPoint(VGLGraphWidget* widget) const
{
    // The pick may be older than the data: its point must exist now.
    const SelectedItem& item = widget->GetSelectedItem();
    const int index = item.GetB();
    if (item.GetKind() != 3 || item.GetA() != GetId() || index < 0 || index >= GetPairCount()) {
        return;
    }
    const double xValue = GetXValues()[index];
    const double yValue = GetYValues()[index];
    const VGraphLayer* layer = GetLayer();
    if (IsMissingValue(xValue) || IsMissingValue(yValue) || layer == nullptr) {
        return;
    }
    const AxisFrame xFrame = AxisFrame::Of(*layer->GetAxis(0));
    const AxisFrame yFrame = AxisFrame::Of(*layer->GetAxis(1));
    const double x = xFrame.Accepts(xValue) ? xFrame.Normalize(xValue) : kOutsideSquare;
    const double y = yFrame.Accepts(yValue) ? yFrame.Normalize(yValue) : kOutsideSquare;
    SetGLColor(widget->palette().color(QPalette::Highlight), 1.0);
    DrawPickedPointCross(x, y, widget->width(), widget->height());
}

std::optional<std::pair<AxisFrame, AxisFrame>> VPlotData::AxisFrames() const
{
    const VGraphLayer* layer = GetLayer();
    const VAxis* xAxis = layer != nullptr ? layer->GetAxis(0) : nullptr;
    const VAxis* yAxis = layer != nullptr ? layer->GetAxis(1) : nullptr;
    if (xAxis == nullptr || yAxis == nullptr) {
        return std::nullopt;
    }
    return std::pair{AxisFrame::Of(*xAxis), AxisFrame::Of(*yAxis)};
}

const CurvePointGrid* VPlotData::FittingGrid(const AxisFrame& xAxis, const AxisFrame& yAxis) const
{
    return drawnGrid_ != nullptr && GridFitsPlot(*drawnGrid_, GetPairCount(), xAxis, yAxis) ? drawnGrid_.get()
                                                                                             : nullptr;
}

const CurvePointGrid* VPlotData::SymbolGrid(const AxisFrame& xAxis, const AxisFrame& yAxis) const
{
    // The grid places the symbols of the interval it was made for, those
    // of points a cut leaves out of its line as well; a point with a symbol
    // left out of the grid, beyond its margin, could show a part of a large
    // one.
    const CurvePointGrid* grid = FittingGrid(xAxis, yAxis);
    if (grid == nullptr || grid->symbolInterval != SymbolCount::SymbolStep(GetSymbolInterval()) ||
        (!grid->everySymbolInACell && GetSymbolSize() > kGridMargin)) {
        return nullptr;
    }
    return grid;
}

std::shared_ptr<const CurveImage> VPlotData::GetStampedSymbols() const
{
    return stampedSymbols_ != nullptr ? stampedSymbols_->image : nullptr;
}

bool VPlotData::StampingSymbols() const
{
    return stampedSymbols_ != nullptr && stampedSymbols_->job != nullptr;
}

void VPlotData::DrawGridSymbols(const CurvePointGrid& grid, const QColor& colour, double sx, double sy)
{
    const auto frames = AxisFrames();
    if (!frames) {
        return;
    }
    const std::optional<SymbolLook> look = GridSymbolLook(grid, frames->first, frames->second, lineData_, sx, sy);
    if (!look) {
        DrawSymbolsAtCells(grid, *frames, lineData_, sx, sy);
        return;
    }
    if (stampedSymbols_ == nullptr) {
        stampedSymbols_ = std::make_unique<StampedSymbols>();
    }
    StampedSymbols& stamped = *stampedSymbols_;
    // The symbol is drawn once for a look, the rest stamped.
    if (!(stamped.look == *look) || stamped.symbol.covered.empty()) {
        const auto [x, y] = MiddleCellMiddle(grid, frames->first, frames->second);
        stamped.symbol = DrawnSymbolPixels(SymbolShape{look->kind, look->size, look->lineWidth}, sx, sy, x, y);
        stamped.look = *look;
    }
    if (stamped.symbol.covered.empty()) {
        DrawSymbolsAtCells(grid, *frames, lineData_, sx, sy);
        return;
    }
    if (!stamped.ImageShows(&grid)) {
        StartStampingSymbols();
    }
    // Until its stamping ends, a new image's symbols are not drawn.
    if (stamped.ImageShows(&grid)) {
        DrawCurveImage(*stamped.image, colour, frames->first, frames->second);
    }
}

void VPlotData::StartStampingSymbols()
{
    StampedSymbols& stamped = *stampedSymbols_;
    if (stamped.job != nullptr && stamped.job->Stamps(drawnGrid_.get(), stamped.symbol)) {
        return;
    }
    stamped.superseded.Supersede(std::move(stamped.job));
    auto job = std::make_unique<SymbolStampJob>(++stamped.jobsStarted, drawnGrid_, stamped.symbol);
    SymbolStampJob* running = job.get();
    const auto stamp = [this, running] {
        std::shared_ptr<const CurveImage> image = StampSymbols(*running->grid, running->symbol);
        QueueHandedOver(this, [this, serial = running->serial, image] { TakeStampedSymbols(serial, image); });
    };
    if (StartBackgroundJob(*job, this, stamp, [this] { stampedSymbols_->superseded.JoinEnded(); })) {
        stamped.job = std::move(job);
        return;
    }
    // No thread: the stamping costs no more than the picture's pixels.
    stamped.image = StampSymbols(*drawnGrid_, stamped.symbol);
    stamped.imageGrid = drawnGrid_;
    stamped.imageSymbol = stamped.symbol;
}

void VPlotData::TakeStampedSymbols(std::uint64_t serial, std::shared_ptr<const CurveImage> image)
{
    StampedSymbols& stamped = *stampedSymbols_;
    if (stamped.job == nullptr || stamped.job->serial != serial) {
        return;
    }
    stamped.image = std::move(image);
    stamped.imageGrid = stamped.job->grid;
    stamped.imageSymbol = stamped.job->symbol;
    // Its thread has handed the image over and is ending.
    stamped.superseded.Supersede(std::move(stamped.job));
    if (GetLayer() != nullptr && GetLayer()->GetGraph() != nullptr) {
        GetLayer()->GetGraph()->update();
    }
}

void VPlotData::DrawSelect(VGLGraphWidget* widget)
{
    const auto frames = AxisFrames();
    if (widget == nullptr || widget->GetActiveLayer() != GetLayer() || !frames) {
        return;
    }
    // Only the points within the pick are named: the others make no hit.
    const std::optional<PickWindow> window = CurrentPickWindow();
    EnableClipPlanes();
    if (!(drawnImage_ != nullptr && window && SelectImageCurve(*window, frames->first, frames->second))) {
        SelectVertices(window);
    }
    DisableClipPlanes();
}

bool VPlotData::SelectImageCurve(const PickWindow& window, const AxisFrame& xAxis, const AxisFrame& yAxis)
{
    const CurvePointGrid* grid = FittingGrid(xAxis, yAxis);
    if (grid == nullptr) {
        return false;
    }
    bool complete = false;
    const std::vector<int> points =
        PointsAbout(*grid, xAxis, yAxis, window.xMin, window.xMax, window.yMin, window.yMax, &complete);
    if (!complete) {
        return false;
    }
    SelectImagePixels(*drawnImage_, window, xAxis, yAxis);
    const DoubleArray x = GetXValues();
    const DoubleArray y = GetYValues();
    for (const int point : points) {
        NamePoint(point, xAxis.Normalize(x[point]), yAxis.Normalize(y[point]));
    }
    pointsLastPickRead_ = std::int64_t(points.size());
    return true;
}

void VPlotData::SelectVertices(const std::optional<PickWindow>& window)
{
    PlotVertices vertices;
    if (!BuildVertices(vertices)) {
        return;
    }
    pointsLastPickRead_ = vertices.Count();
    const std::vector<int> points = PointsOfVertices();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_DOUBLE, 0, vertices.xy.data());
    DrawRuns(vertices);
    glDisableClientState(GL_VERTEX_ARRAY);
    for (int i = 0; i < vertices.Count(); ++i) {
        const double x = vertices.xy[std::size_t(2 * i)];
        const double y = vertices.xy[std::size_t(2 * i + 1)];
        if (vertices.drawable[std::size_t(i)] && (!window || InWindow(*window, x, y))) {
            NamePoint(points.empty() ? i : points[std::size_t(i)], x, y);
        }
    }
}

void VPlotData::DrawFeedback(VGLGraphWidget* widget, bool)
{
    PlotVertices vertices;
    if (widget == nullptr || !BuildVertices(vertices)) {
        return;
    }
    GLFeedbackPrinter* printer = widget->GetFeedbackPrinter();
    EnableClipPlanes();
    SetGLColor(GetColor(), GetColor().alphaF());
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, widget->GetStipplePattern(GetPenStyle()));
    glLineWidth(GetWidth());
    if (printer != nullptr) {
        printer->MarkLine(GetId(), GetWidth(), GetPenStyle(), true);
    }
    const int n = vertices.Count();
    auto vertex = [&vertices](int i) {
        glVertex2d(vertices.xy[std::size_t(2 * i)], vertices.xy[std::size_t(2 * i + 1)]);
    };
    auto drawable = [&vertices, n](int i) { return i >= 0 && i < n && vertices.drawable[std::size_t(i)]; };
    for (int i = 0; i < n; ++i) {
        if (!drawable(i)) {
            continue;
        }
        if (drawable(i + 1)) {
            glBegin(GL_LINES);
            vertex(i);
            vertex(i + 1);
            glEnd();
        } else if (!drawable(i - 1)) {
            glBegin(GL_POINTS);
            vertex(i);
            glEnd();
        }
    }
    glDisable(GL_LINE_STIPPLE);
    if (GetSymbolsShown()) {
        // The symbols the screen draws: at the interval, of every point,
        // those a cut leaves out of its line as well.
        PlotVertices everyPoint;
        const PlotVertices& symbolVertices = DrawsCut() && BuildVertices(everyPoint, true) ? everyPoint : vertices;
        glPointSize(GetSymbolSize());
        SetGLColor(GetColor(), GetColor().alphaF());
        if (printer != nullptr) {
            printer->MarkPoint(GetId(), int(GetSymbolSize()), GetSymbolKind());
        }
        glBegin(GL_POINTS);
        for (const int i : SymbolIndices(symbolVertices.drawable, GetSymbolInterval())) {
            glVertex2d(symbolVertices.xy[std::size_t(2 * i)], symbolVertices.xy[std::size_t(2 * i + 1)]);
        }
        glEnd();
        glPointSize(1.0f);
    }
    DisableClipPlanes();
}
