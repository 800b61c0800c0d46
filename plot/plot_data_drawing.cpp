#include "plot/plot_data.h"

#include "plot/axis.h"
#include "plot/curve_image.h"
#include "plot/gl_feedback_printer.h"
#include "plot/graph_gl_state.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/line_plot_vertices.h"
#include "plot/missing_value.h"
#include "plot/selected_item.h"

#include <GL/gl.h>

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

bool VPlotData::BuildVertices(PlotVertices& vertices) const
{
    const VGraphLayer* layer = GetLayer();
    const VAxis* xAxis = layer != nullptr ? layer->GetAxis(0) : nullptr;
    const VAxis* yAxis = layer != nullptr ? layer->GetAxis(1) : nullptr;
    if (xAxis == nullptr || yAxis == nullptr) {
        return false;
    }
    const DoubleArray x = GetXValues();
    const DoubleArray y = GetYValues();
    if (!DrawsCut()) {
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
    if (drawnImage_ != nullptr) {
        return 0;
    }
    return DrawsCut() ? static_cast<int>(drawnPoints_.size()) : GetPairCount();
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
    // An image of the curve's segments draws its line; its points are
    // gone through only for symbols.
    const bool fromImage = drawnImage_ != nullptr;
    PlotVertices vertices;
    if ((!fromImage || GetSymbolsShown() || GetKeepVertices()) && !BuildVertices(vertices)) {
        return;
    }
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
    if (fromImage) {
        DrawImage(highlight ? widget->palette().color(QPalette::Highlight) : GetColor());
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
        lineData_.DrawSymbolsGL(sx, sy, SymbolIndices(vertices.drawable, GetSymbolInterval()), vertices.xy.data());
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    if (GetKeepVertices()) {
        KeepVertices(vertices);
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

void VPlotData::DrawSelect(VGLGraphWidget* widget)
{
    PlotVertices vertices;
    if (widget == nullptr || widget->GetActiveLayer() != GetLayer() || !BuildVertices(vertices)) {
        return;
    }
    const std::vector<int> points = PointsOfVertices();
    EnableClipPlanes();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_DOUBLE, 0, vertices.xy.data());
    DrawRuns(vertices);
    glDisableClientState(GL_VERTEX_ARRAY);
    for (int i = 0; i < vertices.Count(); ++i) {
        if (!vertices.drawable[std::size_t(i)]) {
            continue;
        }
        glPushName(GLuint(points.empty() ? i : points[std::size_t(i)]));
        glBegin(GL_POINTS);
        glVertex3d(vertices.xy[std::size_t(2 * i)], vertices.xy[std::size_t(2 * i + 1)], 0.0);
        glEnd();
        glPopName();
    }
    DisableClipPlanes();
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
        glPointSize(GetSymbolSize());
        SetGLColor(GetColor(), GetColor().alphaF());
        if (printer != nullptr) {
            printer->MarkPoint(GetId(), int(GetSymbolSize()), GetSymbolKind());
        }
        glBegin(GL_POINTS);
        for (int i = 0; i < n; ++i) {
            if (drawable(i)) {
                vertex(i);
            }
        }
        glEnd();
        glPointSize(1.0f);
    }
    DisableClipPlanes();
}
