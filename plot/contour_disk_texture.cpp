/*
 * Draws the pieces of a disk mesh as textured quads, one texture column a slice and one texture
 * row a ring of the raster. DrawDiskCellsAsTexture first checks region, axes and texture limits,
 * so that a refusal comes before anything is drawn. It then splits the rows into runs of even
 * width, has SliceQuads gather corners and texture coordinates column by column, and hands them
 * with the texels to one draw call.
 */
#include "plot/contour_disk_texture.h"

#include "plot/axis.h"
#include "plot/cell_texture.h"
#include "plot/contour_grid_texture.h"
#include "plot/disk_cell_raster.h"
#include "plot/graph_layer.h"
#include "plot/region_data.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// A linear axis as the layer's square places it: the normalised position
// of data value v is origin + scale * v.
struct AxisPlacement {
    double origin = 0.0;
    double scale = 0.0;
};

bool PlacementOf(const VAxis* axis, AxisPlacement* placement)
{
    if (axis == nullptr || axis->GetAxisData().IsLogarithmic()) {
        return false;
    }
    // Two samples fix a linear axis: if 0 lands at -0.5 and 1 at -0.4, origin is -0.5 and scale
    // 0.1, which puts 5 at 0. A logarithmic axis has no such pair and was refused above.
    placement->origin = VGraphLayer::AxisDataToNormalized(axis, 0.0);
    placement->scale = VGraphLayer::AxisDataToNormalized(axis, 1.0) - placement->origin;
    return std::isfinite(placement->origin) && std::isfinite(placement->scale);
}

// Each texel the colour of the piece the raster names there.
std::vector<unsigned char> RasterTexels(const DiskCellRaster& raster, const std::vector<unsigned char>& colours)
{
    // Texels start as zero bytes, so those that no piece covers stay fully transparent.
    std::vector<unsigned char> texels(4 * raster.pieces.size(), 0);
    for (std::size_t k = 0; k < raster.pieces.size(); ++k) {
        const int piece = raster.pieces[k];
        if (piece != DiskCellRaster::kNoPiece) {
            std::copy_n(colours.begin() + 4 * std::ptrdiff_t(piece), 4, texels.begin() + 4 * std::ptrdiff_t(k));
        }
    }
    return texels;
}

class SliceQuads {
public:
    SliceQuads(const DiskCellRaster& raster, AxisPlacement x, AxisPlacement y)
        : raster_(raster), x_(x), y_(y)
    {
    }

    // The quads of a column: one for each stretch of rows of a run that
    // pieces cover.
    void AddColumn(int column, const std::vector<int>& rowRuns)
    {
        const double from = raster_.firstAngle + column * raster_.sliceAngle;
        // The middle of the column's texel: column 3 of 8 gives 3.5 / 8 = 0.4375, as far as
        // possible from the neighbouring slices' colours.
        const double u = (column + 0.5) / raster_.columns;
        for (std::size_t r = 0; r + 1 < rowRuns.size(); ++r) {
            int start = rowRuns[r];
            // Runs one row past the run's last, so that its end closes an open stretch just as a
            // gap does. In a run of rows 0 to 4 with row 2 empty, row 2 closes the quad 0 to 2 and
            // row 5, the end, closes 3 to 5.
            for (int row = rowRuns[r]; row <= rowRuns[r + 1]; ++row) {
                if (row < rowRuns[r + 1] && raster_.PieceAt(row, column) != DiskCellRaster::kNoPiece) {
                    continue;
                }
                if (row > start) {
                    AddQuad(from, u, start, row);
                }
                start = row + 1;
            }
        }
    }

    std::vector<double> corners;
    std::vector<double> texture;

private:
    void AddQuad(double from, double u, int inner, int outer)
    {
        const double to = from + raster_.sliceAngle;
        for (const auto& [angle, row] : {std::pair(from, inner), std::pair(to, inner), std::pair(to, outer),
                                         std::pair(from, outer)}) {
            // Here a row number stands for an edge: row r lies between radii[r] and radii[r + 1],
            // so outer is the row after the last one covered.
            const double radius = raster_.radii[std::size_t(row)];
            corners.insert(corners.end(), {x_.origin + x_.scale * radius * std::cos(angle),
                                           y_.origin + y_.scale * radius * std::sin(angle)});
            texture.insert(texture.end(), {u, TexelEdge(inner, outer, row, std::size_t(raster_.Rows()))});
        }
    }

    // Held by reference: the raster must outlive this object.
    const DiskCellRaster& raster_;
    AxisPlacement x_;
    AxisPlacement y_;
};

}  // namespace

bool DrawDiskCellsAsTexture(const RegionData& region, const DiskCellRaster& raster, const VGraphLayer& layer)
{
    const int cells = region.GetModelKind() == RegionData::Mesh ? region.GetStripCellCount(0) : 0;
    // The row and column counts are tested before max_element is dereferenced. A piece number at
    // or past the cell count would read beyond the colours in RasterTexels.
    if (cells <= 0 || raster.Rows() <= 0 || raster.columns <= 0 || *std::max_element(raster.pieces.begin(),
                                                                                       raster.pieces.end()) >= cells) {
        return false;
    }
    AxisPlacement x, y;
    if (!PlacementOf(layer.GetAxis(0), &x) || !PlacementOf(layer.GetAxis(1), &y)) {
        return false;
    }
    const int largest = LargestTextureSide();
    const std::vector<unsigned char> colours = CellColourBytes(region);
    if (colours.empty() || raster.columns > largest || raster.Rows() > largest) {
        return false;
    }
    // The rows' widths on the screen, for the runs that keep each edge.
    const double screenScale = std::max(std::abs(x.scale), std::abs(y.scale));
    std::vector<double> radii(raster.radii.size());
    std::transform(raster.radii.begin(), raster.radii.end(), radii.begin(),
                   [&](double radius) { return radius * screenScale; });
    const std::vector<int> rowRuns = EvenRuns(radii);
    SliceQuads quads(raster, x, y);
    for (int column = 0; column < raster.columns; ++column) {
        quads.AddColumn(column, rowRuns);
    }
    DrawTexturedQuads(raster.columns, raster.Rows(), RasterTexels(raster, colours), quads.corners, quads.texture);
    return true;
}
