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
    // (x, y) pairs: three per triangle, two per segment. Single precision
    // is ample for shapes a few pixels across and halves what is moved.
    std::vector<float> triangles;
    std::vector<float> segments;

    bool IsEmpty() const { return triangles.empty() && segments.empty(); }
    // Room for count more symbols like the last one appended.
    void ReserveLike(std::size_t count, std::size_t trianglesBefore, std::size_t segmentsBefore);
};

void AppendSymbol(SymbolBatch& batch, int kind, int size, double sx, double sy, double x, double y);
// The symbol at the (x, y) vertex of each listed index.
void AppendSymbols(SymbolBatch& batch, int kind, int size, double sx, double sy, const std::vector<int>& indices,
                   const double* vertices);

// Draws the batch in the current colour, polygons filled whatever the
// polygon mode (which is restored). A GL context must be current.
void DrawSymbolBatch(const SymbolBatch& batch);
