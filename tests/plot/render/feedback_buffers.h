/*
 * Encodes drawing primitives as the flat float stream that OpenGL feedback mode yields, and keeps
 * the drawing calls made on a surface for later comparison. Builder calls chain, and their order
 * is the order of tokens in the stream. The recorder files calls by kind, so order survives within
 * a kind but not between, say, a line and a polygon.
 */
#pragma once

// Hand-built OpenGL feedback buffers (GL_3D_COLOR: x, y, z, r, g, b, a per
// vertex) and a surface that records what a replay draws.

#include "plot/feedback_replay.h"

#include <GL/gl.h>

#include <QString>

#include <vector>

namespace didevod::test {

struct FeedbackVertex {
    float x;
    float y;
    QColor color;
};

class FeedbackBuffer {
public:
    FeedbackBuffer& PassThrough(float value) { return Add({float(GL_PASS_THROUGH_TOKEN), value}); }
    // Two pass-through tokens in a row, the marker and then its id, so Marker(m, 7) adds four
    // floats: token, m, token, 7.
    FeedbackBuffer& Marker(float marker, int id) { return PassThrough(marker).PassThrough(float(id)); }
    FeedbackBuffer& Point(const FeedbackVertex& v) { return Add({float(GL_POINT_TOKEN)}).Vertex(v); }
    FeedbackBuffer& Line(const FeedbackVertex& from, const FeedbackVertex& to)
    {
        return Add({float(GL_LINE_TOKEN)}).Vertex(from).Vertex(to);
    }
    FeedbackBuffer& Polygon(const std::vector<FeedbackVertex>& vertices)
    {
        // The vertex count must precede the vertices, as a polygon's length varies: a triangle
        // takes 2 + 3 * 7 = 23 floats.
        Add({float(GL_POLYGON_TOKEN), float(vertices.size())});
        for (const FeedbackVertex& v : vertices) {
            Vertex(v);
        }
        return *this;
    }
    FeedbackBuffer& Add(std::initializer_list<float> values)
    {
        floats.insert(floats.end(), values);
        return *this;
    }
    FeedbackBuffer& Vertex(const FeedbackVertex& v)
    {
        // Depth is fixed at zero; colour channels are written as fractions from 0 to 1, not as 0
        // to 255.
        return Add({v.x, v.y, 0.0f, float(v.color.redF()), float(v.color.greenF()), float(v.color.blueF()),
                    float(v.color.alphaF())});
    }

    // Counts floats, not vertices or tokens: a single Point gives 8.
    int Count() const { return int(floats.size()); }

    std::vector<float> floats;
};

// Every call of a replay, with the pen and font in force.
class RecordingSurface : public FeedbackSurface {
public:
    struct Line {
        QPoint from;
        QPoint to;
        QPen pen;
    };
    struct Polygon {
        QPolygon points;
        QColor color;
    };
    struct Symbol {
        int kind;
        int size;
        QPointF centre;
        QColor color;
    };
    struct Text {
        QPoint baseline;
        QString text;
        QFont font;
        QColor color;
    };

    QPen GetPen() const override { return pen_; }
    void SetPen(const QPen& pen) override { pen_ = pen; }
    void SetFont(const QFont& font) override { font_ = font; }
    void DrawLine(const QPoint& from, const QPoint& to) override { lines.push_back({from, to, pen_}); }
    void FillPolygon(const QPolygon& polygon, const QColor& color) override { polygons.push_back({polygon, color}); }
    void DrawSymbol(int kind, int size, const QPointF& centre, const QColor& color) override
    {
        symbols.push_back({kind, size, centre, color});
    }
    void DrawText(const QPoint& baseline, const QString& text) override
    {
        // The call carries no colour, so the text takes that of the pen last set, or the default
        // pen's black if none was.
        texts.push_back({baseline, text, font_, pen_.color()});
    }

    std::vector<Line> lines;
    std::vector<Polygon> polygons;
    std::vector<Symbol> symbols;
    std::vector<Text> texts;

private:
    QPen pen_;
    QFont font_;
};

}  // namespace didevod::test
