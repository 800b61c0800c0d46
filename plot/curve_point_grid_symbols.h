#pragma once

// The symbols of a curve drawn from its image, a symbol a pixel where a
// point lies (plot/curve_point_grid.h), made into an image of their own:
// one symbol's pixels, as the context draws a symbol, stamped at every
// occupied pixel. Hundreds of thousands of occupied pixels then cost the
// window's thread one symbol's shape and one texture rather than a shape
// each (a filled circle alone is 174 vertices), and the memory is that of
// the picture, however many points lie in it. The stamping reads only the
// grid and the symbol's pixels, so any thread makes it.

#include "plot/background_job.h"
#include "plot/curve_image.h"
#include "plot/symbol_geometry.h"

#include <cstdint>
#include <memory>

struct CurvePointGrid;

// The image of the grid's symbols over its box (its frame and cells): each
// occupied cell's symbol, those of the margin's cells included, the
// symbol's middle pixel on the cell. Made on the calling thread, in as
// many steps as the symbol has runs of pixels times the grid's cells.
std::shared_ptr<const CurveImage> StampSymbols(const CurvePointGrid& grid, const SymbolPixels& symbol);

// How a symbol falls on the context's pixels: its shape, the width of its
// lines, the context's pixels to a pixel of its size, and where in its
// pixel the middle of a grid's cell lies (the same in every cell of a grid
// whose cells are pixels).
struct SymbolLook {
    int kind = 0;
    int size = 0;
    float lineWidth = 0.0f;
    double scaleX = 0.0;
    double scaleY = 0.0;
    double phaseX = 0.0;
    double phaseY = 0.0;

    bool operator==(const SymbolLook&) const = default;
};

// The stamping of a grid's symbols on a thread of its own: it reads only
// what it holds.
struct SymbolStampJob : BackgroundJob {
    std::uint64_t serial = 0;
    std::shared_ptr<const CurvePointGrid> grid;
    SymbolPixels symbol;

    SymbolStampJob(std::uint64_t serialNumber, std::shared_ptr<const CurvePointGrid> stamped, SymbolPixels pixels)
        : serial(serialNumber), grid(std::move(stamped)), symbol(std::move(pixels))
    {
    }
    bool Stamps(const CurvePointGrid* stamped, const SymbolPixels& pixels) const
    {
        return grid.get() == stamped && symbol == pixels;
    }
};

// A plot's stamped symbols: the symbol's pixels for the look last drawn,
// the image last stamped and what it was stamped of, the job stamping the
// next, and the jobs superseded, still ending.
struct StampedSymbols {
    SymbolLook look;
    SymbolPixels symbol;
    std::shared_ptr<const CurveImage> image;
    std::shared_ptr<const CurvePointGrid> imageGrid;
    SymbolPixels imageSymbol;
    std::unique_ptr<SymbolStampJob> job;
    std::uint64_t jobsStarted = 0;
    SupersededJobs superseded;

    ~StampedSymbols()
    {
        superseded.Supersede(std::move(job));
        superseded.JoinAll();
    }
    // Whether the image is of that grid's symbols as last drawn.
    bool ImageShows(const CurvePointGrid* grid) const
    {
        return image != nullptr && imageGrid.get() == grid && imageSymbol == symbol;
    }
};
