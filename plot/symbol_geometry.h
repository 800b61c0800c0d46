#pragma once

// Point symbols in a layer's normalised coordinates, gathered into one
// batch of triangles per pass, drawn with one call however many symbols it
// holds: the filled shapes (kinds 0 to 3) as fans of triangles; the
// outlined shapes (4 to 7), the plus and the star (8, 9) as strokes, each a
// rectangle of the line's width about its segment reaching half the width
// past its ends (so that an outline's corners close). The rasteriser snaps
// a triangle's corners to its fixed sub-pixel steps before it covers a
// pixel, so a symbol moved by whole pixels covers the same pixels moved; a
// GL line is not drawn so: whether the pixels at its ends are covered is
// judged from where the ends fall in their pixels before any snap, and one
// symbol's outline gained or lost pixels from place to place.
//
// Shapes, for size s (pixels) and pixel size (sx, sy) in normalised units,
// centred on (x, y): circle a 60-gon of radius s/2; square of side s;
// triangle of width s and height 0.866025 s with its centroid on the
// point, apex up; diamond with half-diagonals 0.7071135624381276 s; plus of
// arm s/2; star the plus and a cross of arm 0.7071 s/2. Other kinds add
// nothing.

#include <cstdint>
#include <vector>

struct SymbolBatch {
    // (x, y) pairs, three per triangle. Single precision is ample for
    // shapes a few pixels across and halves what is moved.
    std::vector<float> triangles;

    bool IsEmpty() const { return triangles.empty(); }
    // Room for count more symbols like the last one appended.
    void ReserveLike(std::size_t count, std::size_t trianglesBefore);
};

// A symbol's kind, its size and the width of its strokes, in pixels.
struct SymbolShape {
    int kind = 0;
    int size = 0;
    float lineWidth = 1.0f;
};

void AppendSymbol(SymbolBatch& batch, const SymbolShape& shape, double sx, double sy, double x, double y);
// The symbol at the (x, y) vertex of each listed index.
void AppendSymbols(SymbolBatch& batch, const SymbolShape& shape, double sx, double sy,
                   const std::vector<int>& indices, const double* vertices);

// The context's line width: the width of the strokes of the symbols it
// draws, as of its lines. A GL context must be current.
float CurrentLineWidth();

// Draws the batch in the current colour, polygons filled whatever the
// polygon mode (which is restored). A GL context must be current.
void DrawSymbolBatch(const SymbolBatch& batch);

// The vertices the symbols appended on the calling thread have made, over
// the thread's life.
std::uint64_t SymbolVerticesMadeOnThisThread();

// One symbol's pixels, as a context drew it about a point.
struct SymbolPixels {
    int columns = 0;
    int rows = 0;
    // The pixel that holds the point the symbol was drawn about.
    int middleColumn = 0;
    int middleRow = 0;
    std::vector<unsigned char> covered;  // a byte a pixel, rows upwards: 1 where the symbol covers it

    bool operator==(const SymbolPixels&) const = default;
};

// The pixels of one symbol as the current context draws it in its
// matrices about the point (x, y), (sx, sy) being a pixel of the symbol's
// size: drawn alone into an image of its own and read about the pixel
// holding the point, the context's state left as it was. None without a
// current context, or where the symbol's pixels leave the context's.
SymbolPixels DrawnSymbolPixels(const SymbolShape& shape, double sx, double sy, double x, double y);
