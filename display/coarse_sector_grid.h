#pragma once

// The coarse images of the other repeating sectors of a two-dimensional XY
// target. The line-of-sight window paints the mesh of one sector in full and
// each of the other S - 1 sectors as a coarse grid of R x C cells laid over
// the target's box; the mesh and the coarse images share a budget of 30000
// painted cells. A coarse cell takes the value of the first element (in
// mesh order) that holds its centre, and the missing value where none does.
//
// An element holds a point when its vertices' bounding box, widened by
// 1e-4 of its own extent on each side, and its polygon hold it. The elements
// are found through a uniform grid of buckets over their boxes, so the cost
// grows with the number of cells and elements, not with their product.

#include <optional>
#include <span>
#include <vector>

struct HydroMesh;

// The most cells the line-of-sight window paints.
constexpr int kMaxPaintedCells = 30000;

// The sectors the views draw for a workspace's count: at most as many as the
// geometry page lets the user enter (1000, wedges of about a pixel around
// the ring in the window, more than could be told apart), at least one. A
// workspace is held to that range only in the geometries whose run repeats
// sectors; in the others (which the run takes as one sector) the count may
// be anything, 0 for an empty sectors edit, and the bound keeps the views'
// work within the range all the same.
int DrawnSectorCount(int sectors);

// The cells each coarse image may use: ceil((30000 - E) / (2S - 1)) for
// E elements and S sectors; 0 for fewer than two sectors or when the mesh
// uses the whole budget.
int CoarseCellBudget(int elementCount, int sectors);

struct CoarseGridShape {
    int rows = 0;
    int columns = 0;
};
// Rows R = floor(sqrt(B) Dy / Dx) kept within 1 .. B, columns ceil(B / R):
// about square cells within the budget. Nothing when the budget is below 1
// or an extent is not positive.
std::optional<CoarseGridShape> CoarseGridShapeFor(int budget, double dx, double dy);

struct YRange {
    double lower = 0.0;
    double upper = 0.0;
};
// For each x, the least and greatest y of the vertices of every element
// whose x range holds x; `uncovered` where no element does. `vertices`
// holds x, y, z per node of the mesh.
std::vector<YRange> FitColumnExtents(const HydroMesh& mesh, std::span<const double> vertices,
                                     std::span<const double> xs, YRange uncovered);
// For each point (x, y pairs in `points`) the first element that holds it,
// or -1.
std::vector<int> MapPointsToElements(const HydroMesh& mesh, std::span<const double> vertices,
                                     std::span<const double> points);

struct TargetPlane {
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
};

struct CoarseGrid {
    int rows = 0;
    int columns = 0;
    std::vector<double> vertices;   // (x, y, 0) per vertex, row after row, columns + 1 per row
    std::vector<int> connectivity;  // four vertex indexes per cell, counter-clockwise
    std::vector<int> cellElements;  // the element that holds each cell's centre, or -1
};
// The coarse grid of a mesh of `sectors` sectors over the target's box:
// C + 1 evenly spaced x values, and in each such column R + 1 evenly spaced
// y values between its extents. Nothing (and no qWarning: there is simply
// no coarse image) when the shape above gives nothing or the vertices do not
// cover the mesh's nodes.
std::optional<CoarseGrid> BuildCoarseGrid(const HydroMesh& mesh, std::span<const double> vertices,
                                          const TargetPlane& box, int sectors);

// The value of each coarse cell: its element's value, or the missing value
// (the largest double) for a cell in no element or an element without a value.
std::vector<double> CoarseCellValues(const CoarseGrid& grid, std::span<const double> elementValues);
