#include "display/coarse_sector_grid.h"

#include "display/hydro_mesh.h"
#include "plot/missing_value.h"
#include "plot/point_in_polygon.h"
#include "workspace/count_limits.h"

#include <algorithm>
#include <cmath>

namespace {

// How far beyond its vertices an element's box reaches, relative to its extent.
constexpr double kBoxTolerance = 1e-4;
constexpr int kMaxBucketsPerAxis = 1024;

struct ElementBox {
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;  // the vertices' own y range, without widening
    double xlow = 0.0;
    double xhigh = 0.0;
    double ylow = 0.0;
    double yhigh = 0.0;  // the widened box

    bool IsEmpty() const { return xmin > xmax; }  // an element without corners
};

std::size_t Index(int value)
{
    return static_cast<std::size_t>(value);
}

bool VerticesCoverNodes(const HydroMesh& mesh, std::span<const double> vertices)
{
    return vertices.size() >= 3 * Index(std::max(mesh.numNodes, 0));
}

std::vector<ElementBox> ElementBoxes(const HydroMesh& mesh, std::span<const double> vertices)
{
    std::vector<ElementBox> boxes(Index(mesh.ElementCount()));
    for (int e = 0; e < mesh.ElementCount(); ++e) {
        ElementBox& box = boxes[Index(e)];
        box.xmin = box.ymin = kMissingValue;
        box.xmax = box.ymax = -kMissingValue;
        for (int k = 0; k < mesh.nodesPerElement[Index(e)]; ++k) {
            const std::size_t node = Index(mesh.connectivity[Index(mesh.elementStart[Index(e)] + k)]);
            box.xmin = std::min(box.xmin, vertices[3 * node]);
            box.xmax = std::max(box.xmax, vertices[3 * node]);
            box.ymin = std::min(box.ymin, vertices[3 * node + 1]);
            box.ymax = std::max(box.ymax, vertices[3 * node + 1]);
        }
        const double dx = kBoxTolerance * (box.xmax - box.xmin);
        const double dy = kBoxTolerance * (box.ymax - box.ymin);
        box.xlow = box.xmin - dx;
        box.xhigh = box.xmax + dx;
        box.ylow = box.ymin - dy;
        box.yhigh = box.ymax + dy;
    }
    return boxes;
}

// Equal buckets over [low, high]; a value maps to the bucket that holds it,
// values outside to the nearest end, so an interval and every value in it
// meet in at least one bucket.
struct Buckets {
    double low = 0.0;
    double width = 1.0;
    int count = 1;

    Buckets(double lowest, double highest, int wanted)
        : low(lowest), count(std::clamp(wanted, 1, kMaxBucketsPerAxis))
    {
        width = highest > lowest ? (highest - lowest) / count : 1.0;
    }
    int Of(double value) const
    {
        const double position = std::floor((value - low) / width);
        return static_cast<int>(std::clamp(position, 0.0, static_cast<double>(count - 1)));
    }
};

// The elements by bucket of a grid over their widened boxes, each bucket's
// list in mesh order; with one row the grid indexes x alone.
class ElementIndex {
public:
    ElementIndex(const std::vector<ElementBox>& boxes, bool byY)
        : x_(Range(boxes, &ElementBox::xlow, &ElementBox::xhigh, byY)),
          y_(byY ? Range(boxes, &ElementBox::ylow, &ElementBox::yhigh, byY) : Buckets(0.0, 1.0, 1)),
          cells_(Index(x_.count * y_.count))
    {
        for (std::size_t e = 0; e < boxes.size(); ++e) {
            const ElementBox& box = boxes[e];
            if (box.IsEmpty())
                continue;
            const int rowFirst = y_.count > 1 ? y_.Of(box.ylow) : 0;
            const int rowLast = y_.count > 1 ? y_.Of(box.yhigh) : 0;
            for (int row = rowFirst; row <= rowLast; ++row) {
                for (int column = x_.Of(box.xlow); column <= x_.Of(box.xhigh); ++column)
                    cells_[Index(row * x_.count + column)].push_back(static_cast<int>(e));
            }
        }
    }

    const std::vector<int>& Candidates(double x, double y) const
    {
        const int row = y_.count > 1 ? y_.Of(y) : 0;
        return cells_[Index(row * x_.count + x_.Of(x))];
    }

private:
    static Buckets Range(const std::vector<ElementBox>& boxes, double ElementBox::*low, double ElementBox::*high,
                         bool square)
    {
        double lowest = kMissingValue;
        double highest = -kMissingValue;
        for (const ElementBox& box : boxes) {
            if (box.IsEmpty())
                continue;
            lowest = std::min(lowest, box.*low);
            highest = std::max(highest, box.*high);
        }
        const double n = static_cast<double>(boxes.size());
        const int wanted = static_cast<int>(std::ceil(square ? std::sqrt(n) : n));
        return lowest <= highest ? Buckets(lowest, highest, wanted) : Buckets(0.0, 1.0, 1);
    }

    Buckets x_;
    Buckets y_;
    std::vector<std::vector<int>> cells_;
};

bool ElementPolygonHolds(const HydroMesh& mesh, std::span<const double> vertices, int element, double x, double y)
{
    const int corners = mesh.nodesPerElement[Index(element)];
    std::vector<double> xs(Index(corners));
    std::vector<double> ys(Index(corners));
    for (int k = 0; k < corners; ++k) {
        const std::size_t node = Index(mesh.connectivity[Index(mesh.elementStart[Index(element)] + k)]);
        xs[Index(k)] = vertices[3 * node];
        ys[Index(k)] = vertices[3 * node + 1];
    }
    return IsPointInPolygon(x, y, xs.data(), ys.data(), corners);
}

}  // namespace

int DrawnSectorCount(int sectors)
{
    return std::clamp(sectors, count_limits::kRepeatingSectors.min, count_limits::kRepeatingSectors.max);
}

int CoarseCellBudget(int elementCount, int sectors)
{
    if (sectors < 2 || elementCount >= kMaxPaintedCells)
        return 0;
    const int share = 2 * sectors - 1;
    return (kMaxPaintedCells - std::max(elementCount, 0) + share - 1) / share;
}

std::optional<CoarseGridShape> CoarseGridShapeFor(int budget, double dx, double dy)
{
    if (budget < 1 || !(dx > 0.0) || !(dy > 0.0))
        return std::nullopt;
    const double rows = std::floor(std::sqrt(static_cast<double>(budget)) * dy / dx);
    CoarseGridShape shape;
    shape.rows = static_cast<int>(std::clamp(rows, 1.0, static_cast<double>(budget)));
    shape.columns = (budget + shape.rows - 1) / shape.rows;
    return shape;
}

std::vector<YRange> FitColumnExtents(const HydroMesh& mesh, std::span<const double> vertices,
                                     std::span<const double> xs, YRange uncovered)
{
    std::vector<YRange> extents(xs.size(), uncovered);
    if (!VerticesCoverNodes(mesh, vertices))
        return extents;
    const std::vector<ElementBox> boxes = ElementBoxes(mesh, vertices);
    const ElementIndex index(boxes, false);
    for (std::size_t j = 0; j < xs.size(); ++j) {
        YRange range{kMissingValue, -kMissingValue};
        for (const int e : index.Candidates(xs[j], 0.0)) {
            const ElementBox& box = boxes[Index(e)];
            if (xs[j] < box.xlow || xs[j] > box.xhigh)
                continue;
            range.lower = std::min(range.lower, box.ymin);
            range.upper = std::max(range.upper, box.ymax);
        }
        if (range.lower <= range.upper)
            extents[j] = range;
    }
    return extents;
}

std::vector<int> MapPointsToElements(const HydroMesh& mesh, std::span<const double> vertices,
                                     std::span<const double> points)
{
    std::vector<int> elements(points.size() / 2, -1);
    if (!VerticesCoverNodes(mesh, vertices))
        return elements;
    const std::vector<ElementBox> boxes = ElementBoxes(mesh, vertices);
    const ElementIndex index(boxes, true);
    for (std::size_t p = 0; p < elements.size(); ++p) {
        const double x = points[2 * p];
        const double y = points[2 * p + 1];
        for (const int e : index.Candidates(x, y)) {
            const ElementBox& box = boxes[Index(e)];
            if (x >= box.xlow && x <= box.xhigh && y >= box.ylow && y <= box.yhigh &&
                ElementPolygonHolds(mesh, vertices, e, x, y)) {
                elements[p] = e;
                break;
            }
        }
    }
    return elements;
}

std::optional<CoarseGrid> BuildCoarseGrid(const HydroMesh& mesh, std::span<const double> vertices,
                                          const TargetPlane& box, int sectors)
{
    const std::optional<CoarseGridShape> shape = CoarseGridShapeFor(
        CoarseCellBudget(mesh.ElementCount(), sectors), box.xmax - box.xmin, box.ymax - box.ymin);
    if (!shape || !VerticesCoverNodes(mesh, vertices))
        return std::nullopt;
    CoarseGrid grid;
    grid.rows = shape->rows;
    grid.columns = shape->columns;
    const int perRow = grid.columns + 1;
    std::vector<double> xs(Index(perRow));
    for (int j = 0; j < perRow; ++j)
        xs[Index(j)] = j == grid.columns ? box.xmax : box.xmin + (box.xmax - box.xmin) * j / grid.columns;
    const std::vector<YRange> extents = FitColumnExtents(mesh, vertices, xs, {box.ymin, box.ymax});

    grid.vertices.reserve(3 * Index(perRow * (grid.rows + 1)));
    for (int i = 0; i <= grid.rows; ++i) {
        for (int j = 0; j < perRow; ++j) {
            const YRange& column = extents[Index(j)];
            grid.vertices.insert(grid.vertices.end(),
                                 {xs[Index(j)], column.lower + (column.upper - column.lower) * i / grid.rows, 0.0});
        }
    }
    std::vector<double> centres;
    centres.reserve(2 * Index(grid.rows * grid.columns));
    grid.connectivity.reserve(4 * Index(grid.rows * grid.columns));
    for (int i = 0; i < grid.rows; ++i) {
        for (int j = 0; j < grid.columns; ++j) {
            const int cell[4] = {i * perRow + j, i * perRow + j + 1, (i + 1) * perRow + j + 1, (i + 1) * perRow + j};
            double cx = 0.0;
            double cy = 0.0;
            for (const int vertex : cell) {
                grid.connectivity.push_back(vertex);
                cx += grid.vertices[3 * Index(vertex)] / 4.0;
                cy += grid.vertices[3 * Index(vertex) + 1] / 4.0;
            }
            centres.insert(centres.end(), {cx, cy});
        }
    }
    grid.cellElements = MapPointsToElements(mesh, vertices, centres);
    return grid;
}

std::vector<double> CoarseCellValues(const CoarseGrid& grid, std::span<const double> elementValues)
{
    std::vector<double> values;
    values.reserve(grid.cellElements.size());
    for (const int element : grid.cellElements) {
        const bool known = element >= 0 && Index(element) < elementValues.size();
        values.push_back(known ? elementValues[Index(element)] : kMissingValue);
    }
    return values;
}
