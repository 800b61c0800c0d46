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

#include <cstdint>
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

// The vertices the symbols appended on the calling thread have made, over
// the thread's life.
std::uint64_t SymbolVerticesMadeOnThisThread();

// Whether the context draws a symbol of the kind with the same pixels
// wherever it lies, at the same place in a pixel: the filled shapes, whose
// corners the rasteriser snaps to its fixed steps. The ends of lines it
// rounds by where they lie, a pixel more or less.
constexpr bool SymbolStampsAlike(int kind)
{
    return kind >= 0 && kind <= 3;
}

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

// The pixels of one symbol as the current context draws it in its line
// width and matrices about the point (x, y), (sx, sy) being a pixel of the
// symbol's size: drawn alone into an image of its own and read about the
// pixel holding the point, the context's state left as it was. None
// without a current context, or where the symbol's pixels leave the
// context's.
SymbolPixels DrawnSymbolPixels(int kind, int size, double sx, double sy, double x, double y);
