/*
 * Draws the line plots of a layer as a cascade: equal boxes, each shifted from the one before by a
 * fixed part of the graph. Adding, removing or resetting plots updates the data range, the
 * displayed range and the offset fractions, and then the axis ticks. Draw turns the fractions into
 * one projection per curve, and DrawCurve normalises the values with the displayed range into the
 * square that this projection maps onto the box. The plot list belongs to the layer, so the
 * fractions must be brought up to date whenever its length changes.
 */
#include "plot/cascade.h"

#include "plot/axis.h"
#include "plot/gl_feedback_printer.h"
#include "plot/graph_gl_state.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/line_plot_vertices.h"
#include "plot/missing_value.h"
#include "plot/pick_window.h"
#include "plot/plot_data.h"
#include "plot/selected_item.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// The first pick name of a curve. The curve's drawing index follows, and for a point its index in
// the data.
constexpr GLuint kLinePlotName = 3;
// A value a logarithmic axis cannot show goes outside the square.
constexpr double kOutsideSquare = -1.0;
// Colours and pen styles handed out by rounds: 15 colours, then the next
// of pen styles 1 to 5.
constexpr int kStyleColors = 15;
constexpr int kStylePens = 5;
// The flag a curve's line marker carries for the printer.
constexpr int kCurveLineFlag = 1;

// A point of the displayed range in the curve's square; false when a value
// is missing.
struct CurveFrame {
    AxisFrame x;
    AxisFrame y;

    bool Place(double xValue, double yValue, double* nx, double* ny) const
    {
        if (IsMissingValue(xValue) || IsMissingValue(yValue)) {
            return false;
        }
        *nx = Coordinate(x, xValue);
        *ny = Coordinate(y, yValue);
        return true;
    }

    static double Coordinate(const AxisFrame& frame, double value)
    {
        // A refused value still yields a vertex, so the line runs out of the square towards it and
        // is cut at the border by the clip planes. A missing value, in contrast, yields no vertex
        // at all.
        return frame.Accepts(value) ? frame.Normalize(value) : kOutsideSquare;
    }
};

// For a logarithmic axis the limits become exponents: 1 to 1000 gives 0 to 3. The limits must be
// positive for that; UpdateAxis changes the scale type when the displayed minimum is not. Without
// an axis the frame is linear.
AxisFrame FrameOf(double min, double max, const VAxis* axis)
{
    AxisFrame frame;
    frame.logarithmic = axis != nullptr && axis->GetAxisData().IsLogarithmic();
    frame.min = frame.logarithmic ? std::log10(min) : min;
    frame.max = frame.logarithmic ? std::log10(max) : max;
    return frame;
}

// A plot with a z column is no curve, and Rebuild passes it over.
bool IsCascadeCurve(const VPlotData* plot)
{
    return plot != nullptr && plot->GetZColumnId() < 0;
}

}  // namespace

// The data range starts inverted, with the minimum at kMissingValue and the maximum at its
// negative, so that the first plot's limits replace both. This relies on kMissingValue lying above
// the data.
VCascade::VCascade(VGLGraphWidget* widget, VGraphLayer* layer)
    : widget_(widget),
      layer_(layer),
      dataMin_(kMissingValue, kMissingValue, kMissingValue),
      dataMax_(-kMissingValue, -kMissingValue, -kMissingValue)
{
}

VCascade::~VCascade() = default;

// Null when no layer is active; UpdateAxis and FrameOf both accept that.
VAxis* VCascade::GetXAxis() const
{
    VGraphLayer* active = widget_->GetActiveLayer();
    return active != nullptr ? active->GetAxis(0) : nullptr;
}

VAxis* VCascade::GetYAxis() const
{
    VGraphLayer* active = widget_->GetActiveLayer();
    return active != nullptr ? active->GetAxis(1) : nullptr;
}

// Takes up a layer that already has its plots. AddPlot finds their ids in the layer and, with its
// flags off, merely widens the data range; offsets and axes follow once, after the loop, when the
// displayed range is known.
void VCascade::Rebuild()
{
    dataMin_ = layer_->GetDataMin();
    dataMax_ = layer_->GetDataMax();
    for (int id : layer_->GetPlotIds()) {
        auto* plot = qobject_cast<VPlotData*>(widget_->FindPlot(id));
        if (IsCascadeCurve(plot)) {
            AddPlot(plot, false, false, false, false);
        }
    }
    rangeMin_ = VVector3D(dataMin_.x(), dataMin_.y(), dataMin_.z());
    rangeMax_ = VVector3D(dataMax_.x(), dataMax_.y(), dataMax_.z());
    UpdateOffsetFractions();
    UpdateXAxis();
    UpdateYAxis();
}

void VCascade::AddPlot(VPlotData* plot, bool assignStyle, bool updateOffsets, bool updateX, bool updateY)
{
    if (plot == nullptr) {
        return;
    }
    // Counted before the plot joins, so for a new plot this is its own index in the cascade.
    const int b = int(layer_->GetPlotIds().size());
    if (b == 0) {
        layer_->SetLayerType(3);
    }
    QColor color = plot->GetColor();
    if (assignStyle) {
        // Plot index 17 takes colour 17 % 15 = 2 and pen style (17 / 15) % 5 + 1 = 2.
        color = VGLGraphWidget::GetDefaultColorList().at(b % kStyleColors);
        plot->SetPenStyle(VGLGraphWidget::GetDefaultPenStyleList().at((b / kStyleColors) % kStylePens + 1), true);
        plot->SetWidth(1.0f, true);
    }
    // A new plot has to join the layer before UpdateOffsetFractions below, which counts the
    // layer's plots.
    if (!layer_->ContainsPlotId(plot->GetId())) {
        layer_->AddLinePlot(plot, color, false, false, false, false);
    }
    ExtendDataRange(plot);
    if (updateOffsets) {
        UpdateOffsetFractions();
    }
    if (updateX) {
        // The range is set before the axis update, which reads the displayed minimum to decide on
        // the scale type.
        SetXRange(dataMin_.x(), dataMax_.x());
        UpdateXAxis();
    }
    if (updateY) {
        SetYRange(dataMin_.y(), dataMax_.y());
        UpdateYAxis();
    }
    if (updateOffsets) {
        widget_->update();
    }
}

// The data range is built anew, as a range cannot be shrunk by taking one plot out. The displayed
// range stays as it was, unlike in AddPlot; ResetRange or ResetAll brings it to the new data.
bool VCascade::RemovePlot(VPlotData* plot, bool updateOffsets, bool updateX, bool updateY, bool deleteFromGraph)
{
    layer_->RemovePlot(plot, false, false, false, deleteFromGraph, false, false, false);
    RecomputeDataRange();
    if (updateOffsets) {
        UpdateOffsetFractions();
    }
    if (updateX) {
        UpdateXAxis();
    }
    if (updateY) {
        UpdateYAxis();
    }
    if (updateOffsets) {
        widget_->update();
    }
    return true;
}

void VCascade::RemoveAllPlots(bool deleteFromGraph)
{
    while (!layer_->IsEmpty()) {
        const int id = layer_->GetPlotIds().first();
        auto* plot = qobject_cast<VPlotData*>(widget_->FindPlot(id));
        // Without this way out, a first plot that cannot be found or removed would come up again
        // on every pass and the loop would not end.
        if (plot == nullptr || !layer_->RemovePlot(plot, false, false, false, deleteFromGraph, false, false, false)) {
            return;
        }
        RecomputeDataRange();
    }
}

void VCascade::ResetRange(bool x, bool y)
{
    RecomputeDataRange();
    if (x) {
        SetXRange(dataMin_.x(), dataMax_.x());
        UpdateXAxis();
    }
    if (y) {
        SetYRange(dataMin_.y(), dataMax_.y());
        UpdateYAxis();
    }
}

// Shows the full data range in x, y and z, where ResetRange leaves z alone.
void VCascade::ResetAll()
{
    RecomputeDataRange();
    rangeMin_ = dataMin_;
    rangeMax_ = dataMax_;
    UpdateXAxis();
    UpdateYAxis();
}

void VCascade::SetXRange(double min, double max)
{
    rangeMin_.Set(min, rangeMin_.y(), rangeMin_.z());
    rangeMax_.Set(max, rangeMax_.y(), rangeMax_.z());
}

void VCascade::SetYRange(double min, double max)
{
    rangeMin_.Set(rangeMin_.x(), min, rangeMin_.z());
    rangeMax_.Set(rangeMax_.x(), max, rangeMax_.z());
}

// Takes the shift between neighbouring boxes in percent of the box size. On a refused value it
// returns false before anything is changed; z is stored without a check and has no effect on the
// fractions.
bool VCascade::SetOffsets(const VVector3D& percent)
{
    // A negative shift could make the boxes vanish or turn inside out.
    for (double value : {percent.x(), percent.y()}) {
        if (!std::isfinite(value) || value < 0.0) {
            return false;
        }
    }
    offsetPercent_ = VVector3D(percent.x(), percent.y(), percent.z());
    UpdateOffsetFractions();
    UpdateXAxis();
    UpdateYAxis();
    return true;
}

// Converts a shift in percent of a box into percent of the graph, so that all boxes and shifts
// together fill it. Three curves at 10 percent: 1000 / (10 * 2 + 100) = 8.33, which leaves a box
// of 100 - 2 * 8.33 = 83.33, and 8.33 is 10 percent of that.
void VCascade::UpdateOffsetFractions()
{
    const double n = double(layer_->GetPlotIds().size()) - 1.0;
    const double px = offsetPercent_.x();
    const double py = offsetPercent_.y();
    offsetFraction_.Set(px * 100.0 / (px * n + 100.0), py * 100.0 / (py * n + 100.0), 0.0);
}

void VCascade::RecomputeDataRange()
{
    dataMin_.Set(kMissingValue, kMissingValue, kMissingValue);
    dataMax_.Set(-kMissingValue, -kMissingValue, -kMissingValue);
    for (int id : layer_->GetPlotIds()) {
        if (auto* plot = qobject_cast<VPlotData*>(widget_->FindPlot(id))) {
            ExtendDataRange(plot);
        }
    }
}

void VCascade::ExtendDataRange(VPlotData* plot)
{
    const VVector3D& min = plot->GetRangeMin();
    const VVector3D& max = plot->GetRangeMax();
    dataMin_.Set(std::min(dataMin_.x(), min.x()), std::min(dataMin_.y(), min.y()), std::min(dataMin_.z(), min.z()));
    dataMax_.Set(std::max(dataMax_.x(), max.x()), std::max(dataMax_.y(), max.y()), std::max(dataMax_.z(), max.z()));
}

void VCascade::UpdateXAxis()
{
    UpdateAxis(GetXAxis(), rangeMin_.x());
}

void VCascade::UpdateYAxis()
{
    UpdateAxis(GetYAxis(), rangeMin_.y());
}

void VCascade::UpdateAxis(VAxis* axis, double displayedMin)
{
    if (axis == nullptr) {
        return;
    }
    // A logarithmic scale has no place for zero or less, and FrameOf would take the log10 of it.
    // The scale changes before the ticks are made, so that they fit it.
    if (displayedMin <= 0.0 && axis->GetAxisData().IsLogarithmic()) {
        axis->SetScaleType(0, false);
    }
    axis->SetDefaultTicks();
}

// What is left of the graph's width after curves - 1 shifts, in percent of the viewport. With
// three curves, a fraction of 8.33 and a graph 60 wide, it is 83.33 * 0.6 = 50.
double VCascade::BoxWidth(int curves) const
{
    return (100.0 - offsetFraction_.x() * (curves - 1)) * widget_->GetGraphSize().x() * 0.01;
}

double VCascade::BoxHeight(int curves) const
{
    return (100.0 - offsetFraction_.y() * (curves - 1)) * widget_->GetGraphSize().y() * 0.01;
}

// Finds the projection limits that put the square from -0.5 to 0.5 onto box i. For a box starting
// at 20 percent and 50 wide, left is -0.5 - 20 / 50 = -0.9 and right is 30 / 50 + 0.5 = 1.1: the
// viewport spans two box widths. The box sizes must be above zero, which Draw checks first.
VCascade::CurveBounds VCascade::BoundsOfCurve(int i, int curves) const
{
    const VVector3D graphSize = widget_->GetGraphSize();
    const VVector3D graphOffset = widget_->GetGraphOffset();
    const VVector3D origin = layer_->GetOrigin();
    const double w = BoxWidth(curves);
    const double h = BoxHeight(curves);
    const double x0 = (i * offsetFraction_.x() + origin.x()) * graphSize.x() * 0.01 + graphOffset.x();
    const double y0 = (i * offsetFraction_.y() + origin.y()) * graphSize.y() * 0.01 + graphOffset.y();
    return {-0.5 - x0 / w, (100.0 - x0 - w) / w + 0.5, -0.5 - y0 / h, (100.0 - y0 - h) / h + 0.5};
}

void VCascade::Draw(DrawMode mode, bool markSelected)
{
    const int curves = int(layer_->GetPlotIds().size());
    // Offsets that have not caught up with the plots could leave no box.
    if (curves == 0 || BoxWidth(curves) <= 0.0 || BoxHeight(curves) <= 0.0) {
        return;
    }
    const SelectedItem& picked = widget_->GetSelectedItem();
    const int selectedCurve =
        markSelected && layer_ == widget_->GetActiveLayer() && picked.GetKind() == 3 ? picked.GetA() : -1;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // Counts the curves drawn, not the ids: a hidden plot takes no step, while the box size still
    // allows for it. The pick names and the selected curve use this same count.
    int i = 0;
    for (int id : layer_->GetPlotIds()) {
        auto* plot = qobject_cast<VPlotData*>(widget_->FindPlot(id));
        if (plot == nullptr || !plot->IsVisible()) {
            continue;
        }
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (mode == kDrawSelect) {
            const double ratio = widget_->devicePixelRatioF();
            const QPoint pick = widget_->GetPickPoint();
            // The pick matrix must be multiplied in before glOrtho. Qt counts y from the top in
            // logical pixels, GL from the bottom in device pixels, hence the ratio and the flip.
            gluPickMatrix(pick.x() * ratio, viewport[3] - pick.y() * ratio, kPickRegionPixels, kPickRegionPixels, viewport);
            glPushName(kLinePlotName);
            glPushName(GLuint(i));
        }
        const CurveBounds bounds = BoundsOfCurve(i, curves);
        glOrtho(bounds.left, bounds.right, bounds.bottom, bounds.top, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        DrawCurve(plot, mode, markSelected && i == selectedCurve);
        if (mode == kDrawSelect) {
            glPopName();
            glPopName();
        }
        ++i;
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Places the points once and uses them for the line, the symbols and the pick targets. It expects
// the curve's projection to be loaded, and in select mode the two names pushed by Draw.
void VCascade::DrawCurve(VPlotData* plot, DrawMode mode, bool mark)
{
    const CurveFrame frame{FrameOf(rangeMin_.x(), rangeMax_.x(), GetXAxis()),
                           FrameOf(rangeMin_.y(), rangeMax_.y(), GetYAxis())};
    const DoubleArray xs = plot->GetXValues();
    const DoubleArray ys = plot->GetYValues();
    const int n = plot->GetPairCount();
    std::vector<double> points;
    std::vector<int> indices;
    for (int k = 0; k < n; ++k) {
        double nx = 0.0;
        double ny = 0.0;
        // A pair with a missing value is dropped, and the line joins its neighbours. If pair 1 of
        // four is missing, indices holds 0, 2, 3, so a pick still leads back to the right pair.
        if (frame.Place(xs[k], ys[k], &nx, &ny)) {
            points.push_back(nx);
            points.push_back(ny);
            indices.push_back(k);
        }
    }
    EnableSquareClipPlanes();
    const QColor color = plot->GetColor();
    glColor4d(color.redF(), color.greenF(), color.blueF(), color.alphaF());
    GLFeedbackPrinter* printer = widget_->GetFeedbackPrinter();
    if (mode == kDrawFeedback && printer != nullptr) {
        // GL feedback carries vertices but neither line width nor stipple, so the printer gets
        // them separately, ahead of the line's vertices.
        printer->MarkLine(plot->GetId(), plot->GetWidth(), plot->GetPenStyle(), kCurveLineFlag);
    }
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, widget_->GetStipplePattern(plot->GetPenStyle()));
    glLineWidth(plot->GetWidth());
    glBegin(GL_LINE_STRIP);
    for (std::size_t p = 0; p < points.size(); p += 2) {
        glVertex2d(points[p], points[p + 1]);
    }
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    if (plot->GetSymbolsShown()) {
        if (mode == kDrawFeedback && printer != nullptr) {
            printer->MarkPoint(plot->GetId(), int(plot->GetSymbolSize()), plot->GetSymbolKind());
        }
        glPointSize(plot->GetSymbolSize());
        glBegin(GL_POINTS);
        for (std::size_t p = 0; p < points.size(); p += 2) {
            glVertex2d(points[p], points[p + 1]);
        }
        glEnd();
        // Back to GL's default size, which the pick points below and later drawing then use.
        glPointSize(1.0f);
    }
    const SelectedItem& picked = widget_->GetSelectedItem();
    const int index = picked.GetB();
    double mx = 0.0;
    double my = 0.0;
    // The selection may be older than the data, so the index is checked against the present count
    // before xs and ys are read, and a missing value draws no cross.
    if (mark && picked.GetKind() == 3 && index >= 0 && index < n && frame.Place(xs[index], ys[index], &mx, &my)) {
        const QColor cyan(Qt::cyan);
        glColor3d(cyan.redF(), cyan.greenF(), cyan.blueF());
        DrawPickedPointCross(mx, my, widget_->width(), widget_->height());
    }
    if (mode == kDrawSelect) {
        for (std::size_t p = 0; p < indices.size(); ++p) {
            // A name cannot be changed between glBegin and glEnd, so every point gets a block of
            // its own. A hit on a point then carries three names, a hit on the line alone two.
            glPushName(GLuint(indices[p]));
            glBegin(GL_POINTS);
            glVertex2d(points[2 * p], points[2 * p + 1]);
            glEnd();
            glPopName();
        }
    }
    DisableSquareClipPlanes();
}
