/*
 * Walks an OpenGL feedback buffer token by token and turns what it finds into calls on a
 * FeedbackSurface. Replayer keeps one read position: a handler checks that its token lies within
 * the count, draws it if its switch is on, and moves the position past it; a false return ends the
 * walk. Markers come before what they describe, so a line record changes the surface's pen and a
 * point record the symbol kind and size kept in Replayer, and both last until changed again.
 * PainterFeedbackSurface carries the calls out on a QPainter.
 */
#include "plot/feedback_replay.h"

#include "plot/plot_symbol.h"

#include <QDebug>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <GL/gl.h>

namespace {

// Marker values passed through the feedback buffer.
constexpr int kLineMarker = 1000;
constexpr int kPointMarker = 2000;
constexpr int kTextMarker = 3000;
constexpr int kTextEndMarker = 4999;
// Floats per GL_3D_COLOR vertex, and per token of each kind.
constexpr int kVertexFloats = 7;
constexpr int kPassThroughFloats = 2;
// A marker is two pass-throughs, four floats: token, marker value, token, record id.
constexpr int kMarkerFloats = 2 * kPassThroughFloats;
constexpr int kPointFloats = 1 + kVertexFloats;
constexpr int kLineFloats = 1 + 2 * kVertexFloats;
// A printed line is at least this many inches wide.
constexpr double kThinnestLineInches = 0.01;
constexpr int kLastFilledSymbol = 3;

// A float of the buffer as an integer; a value no integer holds gives -1,
// which no token, marker or count uses.
int AsInt(float value)
{
    // The range is tested before the cast, because converting a NaN or a float too large for int
    // is undefined; 2.0e9 lies just below the largest int.
    return std::isfinite(value) && std::fabs(value) < 2.0e9f ? int(value) : -1;
}

// v + 0.5 truncated.
int Rounded(double v)
{
    // The cast truncates towards zero, so 2.5 gives 3 but -2.5 gives -2.
    return int(v + 0.5);
}

}  // namespace

QPoint RoundedPagePixel(const ReplayPage& page, double windowX, double windowY)
{
    // Turns y up into y down. The height is truncated and the scaled y rounded, each before the
    // subtraction: height 1000.7, scaleY 2 and y 10.3 give 1000 - 21 = 979.
    return QPoint(Rounded(windowX * page.scaleX), int(page.height) - Rounded(windowY * page.scaleY));
}

double PrintedSymbolSize(const ReplayPage& page, double size)
{
    return (page.scaleX + page.scaleY) / 2.0 * size;
}

int PrintedLineWidth(const ReplayPage& page, float width)
{
    // Scale and width are truncated before they are multiplied: 4.7 and 2.5 give 4 * 2 = 8. A
    // scale or width below 1 gives 0, and the minimum then decides, 6 pixels at 600 dots per inch.
    return std::max(int(page.scaleX) * int(width), int(page.printerDpiX * kThinnestLineInches));
}

namespace {

// Holds references and a bare pointer to what it is given, so the buffer, records, page, switches
// and surface must outlive Run().
class Replayer {
public:
    Replayer(const float* buffer, int count, const FeedbackRecords& records, const ReplayPage& page,
             const ReplaySwitches& switches, FeedbackSurface& surface)
        : buffer_(buffer),
          count_(count),
          records_(records),
          page_(page),
          on_(switches),
          surface_(surface),
          pointSize_((page.scaleX + page.scaleY) / 2.0)
    {
    }

    void Run()
    {
        // Ends because a Step() that returns true has moved the position on by at least one float.
        while (position_ < count_) {
            if (!Step()) {
                return;
            }
        }
    }

private:
    // One token; false when it runs past the count.
    bool Step()
    {
        const float token = buffer_[position_];
        // Written as a negation so that a NaN fails it too. Only one float is skipped, since the
        // length of an unknown token can't be known; the walk picks up again at the next float
        // that looks like a token.
        if (!(token >= float(GL_PASS_THROUGH_TOKEN) && token <= float(GL_LINE_RESET_TOKEN))) {
            qDebug("Unrecognized token.");
            ++position_;
            return true;
        }
        switch (AsInt(token)) {
        case GL_PASS_THROUGH_TOKEN:
            return PassThrough();
        case GL_POINT_TOKEN:
            return Point();
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            return Line();
        case GL_POLYGON_TOKEN:
            return Polygon();
        default:
            // Bitmap, draw-pixel and copy-pixel tokens: one vertex, nothing drawn.
            return Advance(kPointFloats);
        }
    }

    // The sum is made in 64 bits, so a huge polygon size can't wrap round and seem to fit.
    bool Has(std::int64_t floats) const { return position_ + floats <= count_; }

    bool Advance(int floats)
    {
        if (!Has(floats)) {
            return false;
        }
        position_ += floats;
        return true;
    }

    const float* Vertex(int offset) const { return buffer_ + position_ + offset; }

    // Keeps fractions of a pixel, for symbol centres; lines and text anchors use the rounded form
    // below.
    QPointF PagePoint(const float* vertex) const
    {
        return QPointF(vertex[0] * page_.scaleX, page_.height - vertex[1] * page_.scaleY);
    }

    QPoint RoundedPagePoint(const float* vertex) const { return RoundedPagePixel(page_, vertex[0], vertex[1]); }

    static QColor ColorOf(const float* vertex)
    {
        // Channels of 0 to 1 become 0 to 255, truncated (0.5 gives 127); the vertex's alpha is not
        // used.
        return QColor(int(vertex[3] * 255), int(vertex[4] * 255), int(vertex[5] * 255));
    }

    void TakePenColor(const QColor& color)
    {
        // Starts from the surface's current pen, so the width and style set by the last line
        // record survive a change of colour.
        QPen pen = surface_.GetPen();
        if (pen.color() != color) {
            pen.setColor(color);
            surface_.SetPen(pen);
        }
    }

    bool PassThrough()
    {
        if (!Has(kPassThroughFloats)) {
            return false;
        }
        const int value = AsInt(buffer_[position_ + 1]);
        switch (value) {
        case kLineMarker:
        case kPointMarker:
        case kTextMarker:
            return Marker(value);
        case kTextEndMarker:
            // Nothing to do at the end of a text: Text() has already consumed the anchor.
            position_ += kPassThroughFloats;
            return true;
        default:
            qDebug("Unrecognized token.");
            position_ += kPassThroughFloats;
            return true;
        }
    }

    bool Marker(int value)
    {
        if (!Has(kMarkerFloats)) {
            return false;
        }
        const int id = AsInt(buffer_[position_ + 3]);
        // Moved on before the record is applied, because Text() looks for its anchor at the token
        // after the marker.
        position_ += kMarkerFloats;
        if (value == kLineMarker) {
            ApplyLineRecord(id);
        } else if (value == kPointMarker) {
            ApplyPointRecord(id);
        } else {
            return Text(id);
        }
        return true;
    }

    void ApplyLineRecord(int id)
    {
        const auto found = records_.lines.constFind(id);
        if (!on_.lines || found == records_.lines.constEnd()) {
            return;
        }
        QPen pen = surface_.GetPen();
        // Black only until a line or text is drawn, as both set the pen's colour from their
        // vertex.
        pen.setColor(Qt::black);
        pen.setStyle(Qt::PenStyle(found->penStyle));
        pen.setWidth(PrintedLineWidth(page_, found->width));
        surface_.SetPen(pen);
    }

    void ApplyPointRecord(int id)
    {
        const auto found = records_.points.constFind(id);
        if (!on_.points || found == records_.points.constEnd()) {
            return;
        }
        pointKind_ = found->kind;
        pointSize_ = PrintedSymbolSize(page_, found->size);
    }

    // The text of the record at the anchor point that follows, if any. The
    // anchor belongs to the text whether or not the text is drawn.
    bool Text(int id)
    {
        const auto found = records_.texts.constFind(id);
        const bool draw = on_.text && found != records_.texts.constEnd();
        if (draw) {
            QFont font = found->font;
            // A font sized in pixels reports a point size of -1 and is left unscaled.
            if (font.pointSizeF() > 0) {
                font.setPointSizeF(font.pointSizeF() * page_.fontScale);
            }
            surface_.SetFont(font);
        }
        // The anchor was clipped away. The token found here belongs to something else, so it stays
        // unread for Step().
        if (position_ >= count_ || buffer_[position_] != float(GL_POINT_TOKEN)) {
            return true;
        }
        if (!Has(kPointFloats)) {
            return false;
        }
        if (draw) {
            const float* anchor = Vertex(1);
            TakePenColor(ColorOf(anchor));
            surface_.DrawText(RoundedPagePoint(anchor), found->text);
        }
        // Consumed even when the text isn't drawn; otherwise Step() would take the anchor for a
        // point and draw a symbol there.
        position_ += kPointFloats;
        return true;
    }

    bool Point()
    {
        if (!Has(kPointFloats)) {
            return false;
        }
        if (on_.points) {
            const float* vertex = Vertex(1);
            // The size is truncated to whole pixels: a mean scale of 4.5 and a record size of 3
            // make 13.5, drawn as 13.
            surface_.DrawSymbol(pointKind_, int(pointSize_), PagePoint(vertex), ColorOf(vertex));
        }
        position_ += kPointFloats;
        return true;
    }

    bool Line()
    {
        if (!Has(kLineFloats)) {
            return false;
        }
        if (on_.lines) {
            const float* from = Vertex(1);
            const float* to = Vertex(1 + kVertexFloats);
            // The whole line takes the colour of its first vertex.
            TakePenColor(ColorOf(from));
            surface_.DrawLine(RoundedPagePoint(from), RoundedPagePoint(to));
        }
        position_ += kLineFloats;
        return true;
    }

    bool Polygon()
    {
        if (!Has(2)) {
            return false;
        }
        const int n = AsInt(buffer_[position_ + 1]);
        // Also catches a count that AsInt() could not convert. Token and count are passed over,
        // and the walk goes on behind them.
        if (n < 0) {
            qDebug("Unrecognized token.");
            position_ += 2;
            return true;
        }
        // Token and count, then seven floats a vertex: a triangle takes 2 + 21 = 23.
        const std::int64_t floats = 2 + std::int64_t(kVertexFloats) * n;
        if (!Has(floats)) {
            return false;
        }
        // Filled in one flat colour, the mean of the vertices, alpha included: reds of 1, 1, 0 and
        // 0 give 127. A polygon of no vertices is skipped, which also avoids dividing by zero.
        if (on_.polygons && n > 0) {
            QPolygon polygon(n);
            double sums[4] = {0.0, 0.0, 0.0, 0.0};
            for (int k = 0; k < n; ++k) {
                const float* vertex = Vertex(2 + kVertexFloats * k);
                // Corners are truncated where line ends are rounded: x 10.3 at scale 2 gives 20
                // here and 21 in a line.
                polygon[k] = QPoint(int(vertex[0] * page_.scaleX), int(page_.height - vertex[1] * page_.scaleY));
                for (int channel = 0; channel < 4; ++channel) {
                    sums[channel] += vertex[3 + channel];
                }
            }
            surface_.FillPolygon(polygon, QColor(int(sums[0] / n * 255), int(sums[1] / n * 255),
                                                 int(sums[2] / n * 255), int(sums[3] / n * 255)));
        }
        // The cast loses nothing, since Has() found the length to be within an int count.
        position_ += int(floats);
        return true;
    }

    const float* buffer_;
    const int count_;
    const FeedbackRecords& records_;
    const ReplayPage& page_;
    const ReplaySwitches& on_;
    FeedbackSurface& surface_;
    int position_ = 0;
    int pointKind_ = 1;
    double pointSize_;
};

}  // namespace

QPen PainterFeedbackSurface::GetPen() const
{
    return painter_.pen();
}

void PainterFeedbackSurface::SetPen(const QPen& pen)
{
    painter_.setPen(pen);
}

void PainterFeedbackSurface::SetFont(const QFont& font)
{
    painter_.setFont(font);
}

void PainterFeedbackSurface::DrawLine(const QPoint& from, const QPoint& to)
{
    painter_.drawLine(from, to);
}

void PainterFeedbackSurface::FillPolygon(const QPolygon& polygon, const QColor& color)
{
    // Saved and restored so that the pen set by the last line record is still there for the next
    // line.
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    painter_.drawPolygon(polygon);
    painter_.restore();
}

void PainterFeedbackSurface::DrawSymbol(int kind, int size, const QPointF& centre, const QColor& color)
{
    painter_.save();
    // Kinds 0 to 3 are filled without an outline; higher ones are outlined and left hollow.
    if (kind > kLastFilledSymbol) {
        painter_.setPen(QPen(color, kPrintedOutlineWidth));
        painter_.setBrush(Qt::NoBrush);
    } else {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(color);
    }
    PlotSymbol::DrawKindQt(kind, centre.x(), centre.y(), &painter_, size);
    painter_.restore();
}

void PainterFeedbackSurface::DrawText(const QPoint& baseline, const QString& text)
{
    painter_.drawText(baseline, text);
}

void ReplayFeedback(const float* buffer, int count, const FeedbackRecords& records, const ReplayPage& page,
                    const ReplaySwitches& switches, FeedbackSurface& surface)
{
    // glRenderMode returns a negative count when the feedback buffer overflowed; such a pass draws
    // nothing.
    if (buffer == nullptr || count <= 0) {
        return;
    }
    Replayer(buffer, count, records, page, switches, surface).Run();
}
