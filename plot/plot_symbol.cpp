/*
 * Saves a plot symbol to a stream and draws it either through OpenGL or with a QPainter. The GL
 * methods collect geometry in a SymbolBatch from the symbol's own kind and size, then draw the
 * batch. The painter functions take kind and size as arguments and use the painter's current pen
 * and brush, so the caller sets colour and fill first. DrawKindQt selects among them by kind
 * number.
 */
#include "plot/plot_symbol.h"

#include "plot/stream_helpers.h"
#include "plot/symbol_geometry.h"

#include <QDataStream>
#include <QPainter>

namespace {

constexpr quint32 kSymbolTag = 0xE1E1E103;
constexpr qint32 kSymbolVersion = 100;

// Half the diagonal of the diamond per unit size, and a quarter of it for the
// star's cross; these exact values, not 1/sqrt(2), place the pixel corners.
constexpr double kDiamondFactor = 0.7071135624381276;
constexpr double kStarCrossFactor = 0.3535567812190638;
// Height of the equilateral triangle per unit size.
constexpr double kTriangleHeightFactor = 0.866025;

int ToPixel(double v)
{
    return static_cast<int>(v + 0.5);
}

// Only the corner is rounded, so the box keeps its exact size wherever the centre falls. Size 5 at
// (10, 10) starts at 8 and covers pixels 8 to 12.
QRect SymbolBox(double x, double y, int size)
{
    return QRect(ToPixel(x - size / 2.0), ToPixel(y - size / 2.0), size, size);
}

}  // namespace

// Assigns a newly constructed symbol, so the defaults are those of the class itself.
void PlotSymbol::SetDefaults()
{
    *this = PlotSymbol();
}

// Field order and integer widths make up the stored format; a reader must take them in the same
// sequence.
void PlotSymbol::Write(QDataStream& stream) const
{
    stream << kSymbolTag << kSymbolVersion << qint8(kind_) << qint32(size_) << color_;
    WriteFlag8(stream, filled_);
}

void PlotSymbol::DrawGL(double sx, double sy, double x, double y) const
{
    SymbolBatch batch;
    AppendSymbol(batch, SymbolShape{kind_, size_, CurrentLineWidth()}, sx, sy, x, y);
    DrawSymbolBatch(batch);
}

// Gathers the symbols of all indices into one batch, so they are drawn by a single call.
void PlotSymbol::DrawGLAtIndices(double sx, double sy, const std::vector<int>& indices, const double* vertices) const
{
    SymbolBatch batch;
    AppendSymbols(batch, SymbolShape{kind_, size_, CurrentLineWidth()}, sx, sy, indices, vertices);
    DrawSymbolBatch(batch);
}

void PlotSymbol::DrawCircleQt(double x, double y, QPainter* painter, int size)
{
    painter->drawEllipse(SymbolBox(x, y, size));
}

void PlotSymbol::DrawSquareQt(double x, double y, QPainter* painter, int size)
{
    painter->drawRect(SymbolBox(x, y, size));
}

void PlotSymbol::DrawTriangleQt(double x, double y, QPainter* painter, int size)
{
    painter->drawConvexPolygon(TrianglePolygon(x, y, size));
}

void PlotSymbol::DrawDiamondQt(double x, double y, QPainter* painter, int size)
{
    painter->drawConvexPolygon(DiamondPolygon(x, y, size));
}

void PlotSymbol::DrawPlusQt(double x, double y, QPainter* painter, int size)
{
    const double half = size / 2.0;
    painter->drawLine(ToPixel(x), ToPixel(y - half), ToPixel(x), ToPixel(y + half));
    painter->drawLine(ToPixel(x - half), ToPixel(y), ToPixel(x + half), ToPixel(y));
}

void PlotSymbol::DrawStarQt(double x, double y, QPainter* painter, int size)
{
    DrawPlusQt(x, y, painter, size);
    // Makes the diagonal arms as long as those of the plus: for size 10, e is about 3.54 and the
    // arm about 5.
    const double e = size * kStarCrossFactor;
    painter->drawLine(ToPixel(x - e), ToPixel(y - e), ToPixel(x + e), ToPixel(y + e));
    painter->drawLine(ToPixel(x + e), ToPixel(y - e), ToPixel(x - e), ToPixel(y + e));
}

// Kinds 4 to 7 repeat the outlines of 0 to 3, and an unknown kind draws nothing.
void PlotSymbol::DrawKindQt(int kind, double x, double y, QPainter* painter, int size)
{
    switch (kind) {
    case 0:
    case 4:
        DrawCircleQt(x, y, painter, size);
        break;
    case 1:
    case 5:
        DrawSquareQt(x, y, painter, size);
        break;
    case 2:
    case 6:
        DrawTriangleQt(x, y, painter, size);
        break;
    case 3:
    case 7:
        DrawDiamondQt(x, y, painter, size);
        break;
    case 8:
        DrawPlusQt(x, y, painter, size);
        break;
    case 9:
        DrawStarQt(x, y, painter, size);
        break;
    default:
        break;
    }
}

// Puts the centroid at (x, y), apex up. Size 10 at (100, 100) gives (95, 103), (100, 94) and (105,
// 103).
QPolygon PlotSymbol::TrianglePolygon(double x, double y, int size)
{
    const double half = size / 2.0;
    const double h = size * kTriangleHeightFactor;
    return QPolygon({QPoint(ToPixel(x - half), ToPixel(y + h / 3.0)), QPoint(ToPixel(x), ToPixel(y - 2.0 * h / 3.0)),
                     QPoint(ToPixel(x + half), ToPixel(y + h / 3.0))});
}

// Here size is the side, not the width: size 10 at x = 100 spans 93 to 107.
QPolygon PlotSymbol::DiamondPolygon(double x, double y, int size)
{
    const double d = size * kDiamondFactor;
    return QPolygon({QPoint(ToPixel(x), ToPixel(y - d)), QPoint(ToPixel(x - d), ToPixel(y)),
                     QPoint(ToPixel(x), ToPixel(y + d)), QPoint(ToPixel(x + d), ToPixel(y))});
}
