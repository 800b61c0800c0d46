#pragma once

// Point symbols in a layer's normalised coordinates, gathered into one
// batch per pass: the filled shapes (kinds 0 to 3) as triangles, the
// outlined shapes (4 to 7) and the plus and star (8, 9) as line segments.
// A whole batch is drawn with one call per primitive kind, however many
// symbols it holds.
//
// Shapes, for size s (pixels) and pixel size (sx, sy) in normalised units,
// centred on (x, y): circle a 60-gon of radius s/2; square of side s;
// triangle of width s and height 0.866025 s with its centroid on the
// point, apex up; diamond with half-diagonals 0.7071135624381276 s; plus of
// arm s/2; star the plus and a cross of arm 0.7071 s/2. Other kinds add
// nothing.

#include <vector>

struct SymbolBatch {
    // (x, y) pairs: three per triangle, two per segment.
    std::vector<double> triangles;
    std::vector<double> segments;

    bool IsEmpty() const { return triangles.empty() && segments.empty(); }
};

void AppendSymbol(SymbolBatch& batch, int kind, int size, double sx, double sy, double x, double y);

// Draws the batch in the current colour, polygons filled whatever the
// polygon mode (which is restored). A GL context must be current.
void DrawSymbolBatch(const SymbolBatch& batch);
