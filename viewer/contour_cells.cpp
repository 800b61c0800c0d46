#include "viewer/contour_cells.h"

#include "plot/disk_image_pieces.h"
#include "plot/stand_out_value.h"
#include "viewer/value_room.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <span>
#include <utility>

namespace {

// A row or column that is alone in its direction and whose width the file
// does not give is drawn one unit wide.
constexpr double kLoneHalfWidth = 0.5;

// An image of at most this many cells in full (about what a view of it at
// screen resolution holds) is drawn in full; a larger one is first drawn
// whole on this many pixels of a screen, until its graph knows its own.
constexpr long long kMostCellsDrawnInFull = 1 << 15;
constexpr double kScreenPixelsAcross = 512;

// Values a cut goes through between two looks at its stop: a look costs
// next to nothing beside them, and a cut stopped ends within a few
// milliseconds.
constexpr std::size_t kValuesBetweenStopLooks = std::size_t{1} << 16;

// Whether the work at value k of a pass is to end: looked at once every
// kValuesBetweenStopLooks values.
bool StopSeenAt(const std::atomic<bool>& stop, std::size_t k)
{
    return k % kValuesBetweenStopLooks == 0 && stop.load(std::memory_order_relaxed);
}

// Which of the cells between ascending edges a view keeps, drawn `asOne`
// together from the first: the groups first .. last - 1, those that reach
// into least .. most.
struct EdgeGroups {
    std::size_t asOne = 1;
    std::size_t first = 0;
    std::size_t last = 0;

    std::size_t Count() const { return last > first ? last - first : 0; }
};

EdgeGroups GroupsInView(const std::vector<double>& edges, double pixel, double least, double most)
{
    const std::size_t cells = edges.size() - 1;
    const double meanWidth = (edges.back() - edges.front()) / static_cast<double>(cells);
    EdgeGroups groups;
    groups.asOne = static_cast<std::size_t>(PixelsDrawnAsOne(pixel, meanWidth, static_cast<int>(cells)));
    // A pixel more each way, so that rounding loses no cell at the edges.
    const auto from = std::lower_bound(edges.begin() + 1, edges.end(), least - pixel);
    const auto to = std::upper_bound(edges.begin(), edges.end() - 1, most + pixel);
    if (from == edges.end() || to == edges.begin())
        return groups;
    groups.first = static_cast<std::size_t>(from - edges.begin() - 1) / groups.asOne;
    groups.last = (static_cast<std::size_t>(to - edges.begin() - 1) / groups.asOne) + 1;
    return groups;
}

// The edges of the groups.
std::vector<double> GroupEdges(const std::vector<double>& edges, const EdgeGroups& groups)
{
    std::vector<double> grouped;
    for (std::size_t g = groups.first; g <= groups.last && groups.Count() > 0; ++g)
        grouped.push_back(edges[std::min(g * groups.asOne, edges.size() - 1)]);
    return grouped;
}

// The values of the cells of the whole grid that group `column` of the
// columns and group `row` of the rows draw as one.
StandOutValue GroupValue(const CellGrid& whole, const EdgeGroups& columns, std::size_t column, const EdgeGroups& rows,
                         std::size_t row)
{
    StandOutValue value;
    const std::size_t lastRow = std::min((row + 1) * rows.asOne, whole.Rows());
    const std::size_t lastColumn = std::min((column + 1) * columns.asOne, whole.Columns());
    for (std::size_t j = row * rows.asOne; j < lastRow; ++j)
        for (std::size_t i = column * columns.asOne; i < lastColumn; ++i)
            value.Add(whole.values[j * whole.Columns() + i]);
    return value;
}

ImagePlaneBounds ExtentOf(const CellGrid& grid)
{
    return {grid.xEdges.front(), grid.xEdges.back(), grid.yEdges.front(), grid.yEdges.back()};
}

// Whether the view draws every cell of the grid on its own.
bool EveryCellAPixelWide(const CellGrid& grid, const ImageView& view)
{
    const ImagePlaneBounds& window = view.window;
    return GroupsInView(grid.xEdges, view.pixelWidth, window.xLeast, window.xMost).asOne == 1 &&
        GroupsInView(grid.yEdges, view.pixelHeight, window.yLeast, window.yMost).asOne == 1;
}

// The index of the cell between ascending edges that holds the value;
// none outside them.
std::optional<std::size_t> CellIndexAt(const std::vector<double>& edges, double value)
{
    if (!(value >= edges.front() && value <= edges.back()))
        return std::nullopt;
    const auto above = std::upper_bound(edges.begin(), edges.end() - 1, value);
    return static_cast<std::size_t>(above - edges.begin()) - 1;
}

// Whether a grid's centres may be given more than once in a row.
enum class Repeats { Refused, Kept };

// The indices that put the centres in ascending order, when they are
// strictly increasing or strictly decreasing, or, where repeats are kept,
// never decreasing or never increasing.
std::optional<std::vector<std::size_t>> AscendingOrder(const std::vector<double>& centres, Repeats repeats)
{
    const bool equalKept = repeats == Repeats::Kept;
    bool increasing = true;
    bool decreasing = true;
    for (std::size_t i = 1; i < centres.size(); ++i) {
        const bool equal = centres[i] == centres[i - 1];
        increasing = increasing && (centres[i] > centres[i - 1] || (equalKept && equal));
        decreasing = decreasing && (centres[i] < centres[i - 1] || (equalKept && equal));
    }
    if (centres.empty() || (!increasing && !decreasing))
        return std::nullopt;
    std::vector<std::size_t> order(centres.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (!increasing)
        std::reverse(order.begin(), order.end());
    return order;
}

// The first centre (from 1) that breaks the order the first two set, a
// repeat included, of centres in no order.
std::size_t BreakOfOrder(const std::vector<double>& centres)
{
    const bool increasing = centres.size() > 1 && centres[1] > centres[0];
    for (std::size_t i = 1; i < centres.size(); ++i)
        if (increasing ? !(centres[i] > centres[i - 1]) : !(centres[i] < centres[i - 1]))
            return i;
    return 0;
}

// Midpoints between neighbouring distinct centres, and half a neighbour
// distance beyond the first and the last.
std::vector<double> EdgesAroundDistinct(const std::vector<double>& ascending, double loneHalfWidth)
{
    const std::size_t n = ascending.size();
    if (n == 1)
        return {ascending[0] - loneHalfWidth, ascending[0] + loneHalfWidth};
    std::vector<double> edges(n + 1);
    edges[0] = ascending[0] - (ascending[1] - ascending[0]) / 2;
    for (std::size_t i = 1; i < n; ++i)
        edges[i] = (ascending[i - 1] + ascending[i]) / 2;
    edges[n] = ascending[n - 1] + (ascending[n - 1] - ascending[n - 2]) / 2;
    return edges;
}

// The edges around the centres, the cell of a centre given k times in a
// row shared out in k equal cells, one for each.
std::vector<double> EdgesAround(const std::vector<double>& ascending, double loneHalfWidth)
{
    std::vector<double> distinct = ascending;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const std::vector<double> around = EdgesAroundDistinct(distinct, loneHalfWidth);
    std::vector<double> edges{around.front()};
    edges.reserve(ascending.size() + 1);
    std::size_t at = 0;
    for (std::size_t d = 0; d < distinct.size(); ++d) {
        const std::size_t first = at;
        while (at < ascending.size() && ascending[at] == distinct[d])
            ++at;
        const auto times = static_cast<double>(at - first);
        for (std::size_t k = 1; k < at - first; ++k)
            edges.push_back(around[d] + (around[d + 1] - around[d]) * static_cast<double>(k) / times);
        edges.push_back(around[d + 1]);
    }
    return edges;
}

double HalfWidthOr(double spacing)
{
    return spacing > 0.0 ? spacing / 2 : kLoneHalfWidth;
}

std::vector<double> Reordered(const std::vector<double>& values, const std::vector<std::size_t>& order)
{
    std::vector<double> result;
    for (std::size_t i : order)
        result.push_back(values[i]);
    return result;
}

// The grid of cells centred on the given positions, value(i, j) being the
// value at x centre i and y centre j in the caller's order, x centres given
// more than once in a row where they are kept; nullopt when the centres are
// in no order, or once `stop` is set.
std::optional<CellGrid> GridOf(const std::vector<double>& xCentres, const std::vector<double>& yCentres,
                               double xLoneHalfWidth, double yLoneHalfWidth,
                               const std::function<double(std::size_t, std::size_t)>& value,
                               const std::atomic<bool>& stop, Repeats xRepeats = Repeats::Refused)
{
    const std::optional<std::vector<std::size_t>> xOrder = AscendingOrder(xCentres, xRepeats);
    const std::optional<std::vector<std::size_t>> yOrder = AscendingOrder(yCentres, Repeats::Refused);
    if (!xOrder || !yOrder)
        return std::nullopt;
    CellGrid grid;
    grid.xCentres = Reordered(xCentres, *xOrder);
    grid.yCentres = Reordered(yCentres, *yOrder);
    grid.xEdges = EdgesAround(grid.xCentres, xLoneHalfWidth);
    grid.yEdges = EdgesAround(grid.yCentres, yLoneHalfWidth);
    ReserveValueRoom(grid.values, xCentres.size() * yCentres.size());
    for (std::size_t j : *yOrder) {
        if (stop.load(std::memory_order_relaxed))
            return std::nullopt;
        for (std::size_t i : *xOrder)
            grid.values.push_back(value(i, j));
    }
    return grid;
}

// The grid as a screen shows it whole (`seenWhole`): in full when it has
// few cells, or when each of them is a pixel wide then; otherwise at that
// resolution, the cells carrying the grid so that its graph draws it again
// as it is zoomed. Nullopt once `stop` is set.
std::optional<CellGrid> SeenWhole(CellGrid grid, const ImageView& seenWhole, const std::atomic<bool>& stop)
{
    if (static_cast<long long>(grid.values.size()) <= kMostCellsDrawnInFull || EveryCellAPixelWide(grid, seenWhole))
        return grid;
    CellGrid seen = RectangleImageCells(std::make_shared<const CellGrid>(std::move(grid)), seenWhole, stop);
    if (stop)
        return std::nullopt;
    return seen;
}

// A graph of two quantities fills its axes box whatever their ranges: the
// whole grid, kScreenPixelsAcross pixels along each.
ImageView FillingTheScreen(const CellGrid& grid)
{
    const ImagePlaneBounds extent = ExtentOf(grid);
    return {extent.Width() / kScreenPixelsAcross, extent.Height() / kScreenPixelsAcross, extent};
}

}  // namespace

std::vector<double> CellGrid::NodeMeans(const std::atomic<bool>& stop) const
{
    const std::size_t columns = Columns();
    const std::size_t rows = Rows();
    std::vector<double> means;
    means.reserve((columns + 1) * (rows + 1));
    for (std::size_t j = 0; j <= rows; ++j) {
        if (stop.load(std::memory_order_relaxed))
            return {};
        for (std::size_t i = 0; i <= columns; ++i) {
            double sum = 0.0;
            int count = 0;
            for (std::size_t b = (j > 0 ? j - 1 : 0); b < std::min(j + 1, rows); ++b)
                for (std::size_t a = (i > 0 ? i - 1 : 0); a < std::min(i + 1, columns); ++a, ++count)
                    sum += values[b * columns + a];
            means.push_back(sum / count);
        }
    }
    return means;
}

DetectorImageGrid LayoutGridOf(const ImagePlaneGrid& grid)
{
    return DetectorImageGrid{grid.disk, grid.count1, grid.count2, grid.spacing1, grid.spacing2};
}

std::optional<CellGrid> RectangleImageCells(const ImagePlaneFile& image, std::size_t quantity, QString* problem,
                                            const std::atomic<bool>& stop)
{
    const DetectorImageGrid layout = LayoutGridOf(image.grid);
    const std::size_t columns = static_cast<std::size_t>(std::max(layout.count1, 0));
    const std::size_t rows = static_cast<std::size_t>(std::max(layout.count2, 0));
    const auto placeOf = [&](std::size_t k) { return RectanglePlaceOf(layout, static_cast<int>(k)); };
    std::vector<double> xCentres(columns);
    std::vector<double> yCentres(rows);
    // The pixel at column i and row j: pixelAt[i * rows + j].
    std::vector<std::size_t> pixelAt(columns * rows);
    const std::vector<double>& values = image.values[quantity];
    bool aligned = image.PixelCount() == columns * rows && values.size() == columns * rows && !values.empty();
    std::optional<std::size_t> offGrid;  // the first pixel whose position breaks the grid
    for (std::size_t k = 0; aligned && k < image.PixelCount(); ++k) {
        if (StopSeenAt(stop, k))
            return std::nullopt;
        const RectanglePlace place = placeOf(k);
        pixelAt[static_cast<std::size_t>(place.column) * rows + static_cast<std::size_t>(place.row)] = k;
        if (place.row == 0)
            xCentres[static_cast<std::size_t>(place.column)] = image.x[k];
        if (place.column == 0)
            yCentres[static_cast<std::size_t>(place.row)] = image.y[k];
    }
    for (std::size_t k = 0; aligned && k < image.PixelCount(); ++k) {
        if (StopSeenAt(stop, k))
            return std::nullopt;
        const RectanglePlace place = placeOf(k);
        aligned = image.x[k] == xCentres[static_cast<std::size_t>(place.column)] &&
                  image.y[k] == yCentres[static_cast<std::size_t>(place.row)];
        if (!aligned)
            offGrid = k;
    }
    if (aligned && !AscendingOrder(xCentres, Repeats::Refused))
        offGrid = pixelAt[BreakOfOrder(xCentres) * rows];
    else if (aligned && !AscendingOrder(yCentres, Repeats::Refused))
        offGrid = pixelAt[BreakOfOrder(yCentres)];
    std::optional<CellGrid> grid;
    if (aligned)
        grid = GridOf(xCentres, yCentres, HalfWidthOr(layout.spacing1), HalfWidthOr(layout.spacing2),
                      [&](std::size_t i, std::size_t j) { return values[pixelAt[i * rows + j]]; }, stop);
    if (stop)
        return std::nullopt;
    if (!grid) {
        const QString what = QStringLiteral("The pixel positions do not form the image's grid of %1 x %2 pixels")
                                 .arg(columns)
                                 .arg(rows);
        *problem = offGrid ? image.PixelProblem(*offGrid, QStringLiteral("places its pixel at (%1, %2) cm: ")
                                                              .arg(image.x[*offGrid])
                                                              .arg(image.y[*offGrid]) +
                                                     what.at(0).toLower() + what.mid(1) + QLatin1Char('.'))
                           : what + QLatin1Char('.');
        return grid;
    }
    const ImageView seenWhole = ViewOfWhole(ExtentOf(*grid), kScreenPixelsAcross);
    return SeenWhole(std::move(*grid), seenWhole, stop);
}

CellGrid RectangleImageCells(const std::shared_ptr<const CellGrid>& image, const ImageView& view,
                             const std::atomic<bool>& stop)
{
    const CellGrid& whole = *image;
    const EdgeGroups columns = GroupsInView(whole.xEdges, view.pixelWidth, view.window.xLeast, view.window.xMost);
    const EdgeGroups rows = GroupsInView(whole.yEdges, view.pixelHeight, view.window.yLeast, view.window.yMost);
    StandOutValue all;
    for (std::size_t k = 0; k < whole.values.size(); ++k) {
        if (StopSeenAt(stop, k))
            return {};
        all.Add(whole.values[k]);
    }
    CellGrid seen{GroupEdges(whole.xEdges, columns), GroupEdges(whole.yEdges, rows), {}, image};
    seen.values.reserve(columns.Count() * rows.Count());
    for (std::size_t row = rows.first; row < rows.last; ++row) {
        if (stop.load(std::memory_order_relaxed))
            return {};
        for (std::size_t column = columns.first; column < columns.last; ++column)
            seen.values.push_back(GroupValue(whole, columns, column, rows, row).Value(all.Mean()));
    }
    return seen;
}

bool CellAt(const CellGrid& image, double x, double y, double* centreX, double* centreY, double* value)
{
    const std::optional<std::size_t> column = CellIndexAt(image.xEdges, x);
    const std::optional<std::size_t> row = CellIndexAt(image.yEdges, y);
    if (!column || !row)
        return false;
    *centreX = image.xCentres[*column];
    *centreY = image.yCentres[*row];
    *value = image.values[*row * image.Columns() + *column];
    return true;
}

bool CellLine(const CellGrid& image, double x, double y, bool horizontal, std::vector<double>* centres,
              std::vector<double>* values)
{
    const std::optional<std::size_t> line = CellIndexAt(horizontal ? image.yEdges : image.xEdges, horizontal ? y : x);
    if (!line)
        return false;
    *centres = horizontal ? image.xCentres : image.yCentres;
    const std::size_t cells = centres->size();
    values->resize(cells);
    for (std::size_t cell = 0; cell < cells; ++cell)
        (*values)[cell] = image.values[horizontal ? *line * image.Columns() + cell : cell * image.Columns() + *line];
    return true;
}

std::optional<MeshCells> DiskImageCells(const ImagePlaneFile& image, std::size_t quantity, QString* problem)
{
    std::vector<ImagePlanePoint> positions;
    positions.reserve(image.PixelCount());
    for (std::size_t k = 0; k < image.PixelCount(); ++k)
        positions.push_back({image.x[k], image.y[k]});
    const std::optional<DetectorImageGrid> fitted = FittedDiskGrid(LayoutGridOf(image.grid), positions, problem);
    if (!fitted)
        return std::nullopt;
    const auto disk =
        std::make_shared<const DiskImage>(DiskImage{*fitted, image.values[quantity], std::move(positions)});
    const bool inFull = FullDetailPieceCount(*fitted) <= kMostCellsDrawnInFull;
    std::optional<MeshCells> cells = DiskImageCells(
        disk, inFull ? ImageView{} : ViewOfWhole(NominalExtent(*fitted), kScreenPixelsAcross), problem);
    if (cells)
        cells->pixels = disk;
    return cells;
}

std::optional<MeshCells> DiskImageCells(const std::shared_ptr<const DiskImage>& disk, const ImageView& view,
                                        QString* problem)
{
    const DetectorImageCells layout = DetectorImageCells::BuildDisk(disk->grid, view, problem);
    if (layout.IsEmpty())
        return std::nullopt;
    MeshCells mesh;
    mesh.coordinates.reserve(3 * layout.Vertices().size());
    for (const ImagePlanePoint& vertex : layout.Vertices())
        mesh.coordinates.insert(mesh.coordinates.end(), {vertex.x, vertex.y, 0.0});
    for (int p = 0; p < layout.PolygonCount(); ++p) {
        const std::span<const unsigned> polygon = layout.Polygon(p);
        mesh.cornerCounts.push_back(static_cast<int>(polygon.size()));
        mesh.connectivity.insert(mesh.connectivity.end(), polygon.begin(), polygon.end());
    }
    mesh.values = layout.PolygonValues(disk->values);
    mesh.raster = layout.Raster();
    if (view.AtResolution())
        mesh.disk = disk;
    return mesh;
}

std::optional<CellGrid> ResolvedSpectrumCells(const ResolvedSpectrum& spectrum, QString* problem,
                                              const std::atomic<bool>& stop)
{
    std::optional<CellGrid> grid =
        GridOf(spectrum.energies, spectrum.positions, kLoneHalfWidth, kLoneHalfWidth,
               [&](std::size_t e, std::size_t p) { return spectrum.Value(e, p); }, stop, Repeats::Kept);
    if (stop)
        return std::nullopt;
    if (!grid) {
        *problem = QStringLiteral("The photon energies or positions are not in order.");
        return grid;
    }
    const ImageView seenWhole = FillingTheScreen(*grid);
    return SeenWhole(std::move(*grid), seenWhole, stop);
}
