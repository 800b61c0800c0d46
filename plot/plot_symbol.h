#pragma once

// The marker drawn at the points of a line plot: a kind, a size in pixels, a
// colour and a fill flag. Kinds: 0 circle, 1 square, 2 triangle (apex up),
// 3 diamond, filled; 4 to 7 the same shapes outlined; 8 plus; 9 star (plus
// and diagonal cross). Other kinds draw nothing.
//
// The pixel drawers paint one shape centred on (x, y) in device pixels (y
// downwards) with the painter's pen and brush; the caller chooses the
// colour and fills kinds 0 to 3. Coordinates are rounded as v + 0.5
// truncated to an integer.

#include <QColor>
#include <QPolygon>

#include <vector>

class QDataStream;
class QPainter;

class PlotSymbol {
public:
    static constexpr int kKindCount = 10;

    // Kind 0, size 5, black, not filled.
    void SetDefaults();

    int GetKind() const { return kind_; }
    void SetKind(int kind) { kind_ = kind; }
    int GetSize() const { return size_; }
    void SetSize(int size) { size_ = size; }
    QColor GetColor() const { return color_; }
    void SetColor(const QColor& color) { color_ = color; }
    bool GetFilled() const { return filled_; }
    void SetFilled(bool filled) { filled_ = filled; }

    // Tag 0xE1E1E103, version 100, int8 kind, int size, colour, int8 filled.
    void Write(QDataStream& stream) const;

    // The symbol centred on (x, y) in a layer's normalised coordinates, in
    // the current GL colour; sx and sy are one pixel in normalised units.
    void DrawGL(double sx, double sy, double x, double y) const;
    // DrawGL at the (x, y) vertex of each listed index, drawn as one batch.
    void DrawGLAtIndices(double sx, double sy, const std::vector<int>& indices, const double* vertices) const;

    static void DrawCircleQt(double x, double y, QPainter* painter, int size);
    static void DrawSquareQt(double x, double y, QPainter* painter, int size);
    static void DrawTriangleQt(double x, double y, QPainter* painter, int size);
    static void DrawDiamondQt(double x, double y, QPainter* painter, int size);
    static void DrawPlusQt(double x, double y, QPainter* painter, int size);
    static void DrawStarQt(double x, double y, QPainter* painter, int size);
    // The drawer of the kind's shape; nothing for a kind outside 0 to 9.
    static void DrawKindQt(int kind, double x, double y, QPainter* painter, int size);

    // The corner points the triangle and diamond drawers paint.
    static QPolygon TrianglePolygon(double x, double y, int size);
    static QPolygon DiamondPolygon(double x, double y, int size);

private:
    int kind_ = 0;
    int size_ = 5;
    QColor color_ = Qt::black;
    bool filled_ = false;
};
