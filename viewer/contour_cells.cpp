#include "viewer/contour_cells.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace {

// A row or column that is alone in its direction and whose width the file
// does not give is drawn one unit wide.
constexpr double kLoneHalfWidth = 0.5;

// The indices that put the centres in ascending order, when they are
// strictly increasing or strictly decreasing.
std::optional<std::vector<std::size_t>> AscendingOrder(const std::vector<double>& centres)
{
    bool increasing = true;
    bool decreasing = true;
    for (std::size_t i = 1; i < centres.size(); ++i) {
        increasing = increasing && centres[i] > centres[i - 1];
        decreasing = decreasing && centres[i] < centres[i - 1];
    }
    if (centres.empty() || (!increasing && !decreasing))
        return std::nullopt;
    std::vector<std::size_t> order(centres.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (!increasing)
        std::reverse(order.begin(), order.end());
    return order;
}

// Midpoints between neighbouring centres, and half a neighbour distance
// beyond the first and the last.
std::vector<double> EdgesAround(const std::vector<double>& ascending, double loneHalfWidth)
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
// value at x centre i and y centre j in the caller's order.
std::optional<CellGrid> GridOf(const std::vector<double>& xCentres, const std::vector<double>& yCentres,
                               double xLoneHalfWidth, double yLoneHalfWidth,
                               const std::function<double(std::size_t, std::size_t)>& value)
{
    const std::optional<std::vector<std::size_t>> xOrder = AscendingOrder(xCentres);
    const std::optional<std::vector<std::size_t>> yOrder = AscendingOrder(yCentres);
    if (!xOrder || !yOrder)
        return std::nullopt;
    CellGrid grid{EdgesAround(Reordered(xCentres, *xOrder), xLoneHalfWidth),
                  EdgesAround(Reordered(yCentres, *yOrder), yLoneHalfWidth),
                  {}};
    for (std::size_t j : *yOrder)
        for (std::size_t i : *xOrder)
            grid.values.push_back(value(i, j));
    return grid;
}

}  // namespace

std::vector<double> CellGrid::NodeMeans() const
{
    const std::size_t columns = Columns();
    const std::size_t rows = Rows();
    std::vector<double> means;
    means.reserve((columns + 1) * (rows + 1));
    for (std::size_t j = 0; j <= rows; ++j) {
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

std::optional<CellGrid> RectangleImageCells(const ImagePlaneFile& image, std::size_t quantity, QString* problem)
{
    const std::size_t columns = static_cast<std::size_t>(image.grid.count1);
    const std::size_t rows = static_cast<std::size_t>(image.grid.count2);
    const auto pixel = [&](std::size_t i, std::size_t j) -> const ImagePixel& { return image.pixels[i * rows + j]; };
    std::vector<double> xCentres;
    std::vector<double> yCentres;
    for (std::size_t i = 0; i < columns; ++i)
        xCentres.push_back(-pixel(i, 0).x);
    for (std::size_t j = 0; j < rows; ++j)
        yCentres.push_back(pixel(0, j).y);
    bool aligned = image.pixels.size() == columns * rows;
    for (std::size_t i = 0; aligned && i < columns; ++i)
        for (std::size_t j = 0; aligned && j < rows; ++j)
            aligned = -pixel(i, j).x == xCentres[i] && pixel(i, j).y == yCentres[j];
    std::optional<CellGrid> grid;
    if (aligned)
        grid = GridOf(xCentres, yCentres, HalfWidthOr(image.grid.spacing1), HalfWidthOr(image.grid.spacing2),
                      [&](std::size_t i, std::size_t j) { return pixel(i, j).values[quantity]; });
    if (!grid)
        *problem = QStringLiteral("The pixel positions do not form the image's grid of %1 x %2 pixels.")
                       .arg(columns)
                       .arg(rows);
    return grid;
}

std::optional<DiskProfile> DiskImageProfile(const ImagePlaneFile& image, std::size_t quantity, QString* problem)
{
    const std::size_t rings = static_cast<std::size_t>(image.grid.count1);
    const std::size_t angles = static_cast<std::size_t>(image.grid.count2);
    const std::vector<double> values = image.Values(quantity);
    // The first pixel of each ring: the centre, then one per ring.
    const auto first = [angles](std::size_t ring) -> std::size_t {
        return ring == 0 || angles == 1 ? ring : 1 + (ring - 1) * angles;
    };
    DiskProfile profile;
    profile.angles = static_cast<int>(angles);
    for (std::size_t ring = 0; ring < rings; ++ring) {
        const ImagePixel& p = image.pixels[first(ring)];
        profile.radii.push_back(std::hypot(p.x, p.y));
    }
    const bool outward =
        std::adjacent_find(profile.radii.begin(), profile.radii.end(), std::greater_equal<>()) == profile.radii.end();
    if (rings < 2 || profile.radii[0] != 0.0 || !outward) {
        *problem = QStringLiteral("The pixel positions do not form the rings of a disk image of %1 radii.").arg(rings);
        return std::nullopt;
    }
    if (angles == 1) {
        profile.values = values;
        return profile;
    }
    profile.values.assign(values.size(), 0.0);
    profile.values[0] = values[0];
    for (std::size_t m = 0; m < angles; ++m)
        for (std::size_t ring = 1; ring < rings; ++ring)
            profile.values[1 + m * (rings - 1) + (ring - 1)] = values[first(ring) + m];
    return profile;
}

std::optional<CellGrid> ResolvedSpectrumCells(const ResolvedSpectrum& spectrum, bool mirrored, QString* problem)
{
    std::vector<double> positions = spectrum.positions;
    if (mirrored)
        for (double& position : positions)
            position = -position;
    std::optional<CellGrid> grid = GridOf(spectrum.energies, positions, kLoneHalfWidth, kLoneHalfWidth,
                                          [&](std::size_t e, std::size_t p) { return spectrum.Value(e, p); });
    if (!grid)
        *problem = QStringLiteral("The photon energies or positions are not in order.");
    return grid;
}
