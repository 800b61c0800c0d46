#pragma once

// A disk's drawn pieces (plot/disk_image_pieces.h) as a polar raster, for a
// drawing that lays them on as one texture instead of filling every piece:
// rows of rings between radii, outwards, and columns of equal angular
// slices, anticlockwise, each cell naming the piece that covers it. A
// piece spans whole slices and rows, so each takes the texels of its own
// place and no other.

#include <cstddef>
#include <vector>

struct DiskCellRaster {
    std::vector<double> radii;  // the rows' edges, outwards; the first 0 for a row holding the centre
    double firstAngle = 0.0;    // radians anticlockwise from the x axis where the first column starts
    double sliceAngle = 0.0;    // radians a column spans
    int columns = 0;
    std::vector<int> pieces;    // row after row, a column after another: the piece there; kNoPiece none

    static constexpr int kNoPiece = -1;

    int Rows() const { return radii.empty() ? 0 : static_cast<int>(radii.size()) - 1; }
    int PieceAt(int row, int column) const
    {
        return pieces[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(column)];
    }
};
