#include "plot/contour_raster.h"

#include "plot/cell_texture.h"
#include "plot/cell_triangulation.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Cells filled between two looks at the stop: a millisecond's work or less.
constexpr int kCellsBetweenLooks = 4096;

struct PixelPoint {
    double x = 0.0;
    double y = 0.0;
};

// Twice the signed area of the triangle a, b, p: positive when p lies to
// the left of a to b.
double EdgeSide(const PixelPoint& a, const PixelPoint& b, const PixelPoint& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The first and past-the-last pixel whose centre lies in low .. high.
std::pair<int, int> CentresWithin(double low, double high, int pixels)
{
    const double first = std::clamp(std::ceil(low - 0.5), 0.0, double(pixels));
    const double last = std::clamp(std::floor(high - 0.5) + 1.0, 0.0, double(pixels));
    return {int(first), int(last)};
}

class RegionImage {
public:
    RegionImage(const RegionData& region, const std::vector<std::vector<float>>& colours,
                const ContourRasterFrame& frame)
        : region_(region), colours_(colours), frame_(frame)
    {
        rgba_.assign(4 * std::size_t(frame.width) * std::size_t(frame.height), 0);
    }

    // The strip's cells filled; false once `stop` ends it or a colour is
    // missing.
    bool FillStrip(int strip, const ContourWorkStop& stop)
    {
        const auto s = std::size_t(strip);
        const std::vector<double>& nodes = region_.GetNodeTables()[s];
        const int cells = region_.GetStripCellCount(strip);
        const std::size_t coloured = frame_.smooth ? nodes.size() / 3 : std::size_t(cells);
        if (s >= colours_.size() || colours_[s].size() < 4 * coloured) {
            return false;
        }
        // Each pass over the strip's millions of values looks at the stop as
        // the cells' does: a stop waits for none of them to end.
        if (!TakeColourBytes(colours_[s], coloured, stop) || !PlaceNodes(nodes, stop)) {
            return false;
        }
        std::vector<unsigned> triangles;
        for (int cell = 0; cell < cells; ++cell) {
            if (StopSeen(stop, std::size_t(cell))) {
                return false;
            }
            triangles.clear();
            TriangulateCell(nodes, CellCorners(region_, strip, cell), triangles);
            for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
                FillTriangle({triangles[t], triangles[t + 1], triangles[t + 2]}, cell);
            }
        }
        // As GL draws them, after the strip's cells.
        if (frame_.meshLines) {
            for (int cell = 0; cell < cells; ++cell) {
                if (StopSeen(stop, std::size_t(cell))) {
                    return false;
                }
                const std::vector<unsigned> corners = CellCorners(region_, strip, cell);
                for (std::size_t k = 0; k < corners.size(); ++k) {
                    DrawEdge(placed_[corners[k]], placed_[corners[(k + 1) % corners.size()]]);
                }
            }
        }
        return true;
    }

    std::vector<unsigned char> Take() { return std::move(rgba_); }

private:
    // Looks at the stop every few thousand cells (or nodes, or colours) of
    // a pass over a strip.
    static bool StopSeen(const ContourWorkStop& stop, std::size_t entry)
    {
        return stop && entry % kCellsBetweenLooks == 0 && stop(entry == 0 ? 0 : kCellsBetweenLooks);
    }

    // The nodes in pixels of the image, from the single-precision places
    // the triangle path draws them at; false once `stop` ends it.
    bool PlaceNodes(const std::vector<double>& nodes, const ContourWorkStop& stop)
    {
        const ContourAxesKey& axes = frame_.axes;
        placed_.resize(nodes.size() / 3);
        for (std::size_t n = 0; n < placed_.size(); ++n) {
            if (StopSeen(stop, n)) {
                return false;
            }
            const float x = float(VGraphLayer::DataToNormalized(nodes[3 * n], axes.xMin, axes.xMax, axes.xLog));
            const float y = float(VGraphLayer::DataToNormalized(nodes[3 * n + 1], axes.yMin, axes.yMax, axes.yLog));
            placed_[n] = {(double(x) + 0.5) * frame_.width, (double(y) + 0.5) * frame_.height};
        }
        return true;
    }

    // The colours as the bytes the triangle path draws, each made once;
    // false once `stop` ends it.
    bool TakeColourBytes(const std::vector<float>& colours, std::size_t entries, const ContourWorkStop& stop)
    {
        bytes_.resize(entries);
        for (std::size_t k = 0; k < entries; ++k) {
            if (StopSeen(stop, k)) {
                return false;
            }
            const float* at = colours.data() + 4 * k;
            bytes_[k] = {ContourColourByte(at[0]), ContourColourByte(at[1]), ContourColourByte(at[2]),
                         ContourColourByte(at[3])};
        }
        return true;
    }

    const ContourRgba& ColourAt(std::size_t entry) const { return bytes_[entry]; }

    // The pixels whose centres the triangle covers, its edges included.
    void FillTriangle(const std::array<unsigned, 3>& corners, int cell)
    {
        const PixelPoint& a = placed_[corners[0]];
        const PixelPoint& b = placed_[corners[1]];
        const PixelPoint& c = placed_[corners[2]];
        const double area = EdgeSide(a, b, c);
        if (area == 0.0 || !std::isfinite(area)) {
            return;
        }
        const auto [left, right] = CentresWithin(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), frame_.width);
        const auto [bottom, top] =
            CentresWithin(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), frame_.height);
        std::array<ContourRgba, 3> shades;
        if (frame_.smooth) {
            for (std::size_t k = 0; k < 3; ++k) {
                shades[k] = ColourAt(corners[k]);
            }
        } else {
            shades.fill(ColourAt(std::size_t(cell)));
        }
        for (int row = bottom; row < top; ++row) {
            for (int column = left; column < right; ++column) {
                const PixelPoint centre{column + 0.5, row + 0.5};
                const std::array<double, 3> weights{EdgeSide(b, c, centre) / area, EdgeSide(c, a, centre) / area,
                                                    EdgeSide(a, b, centre) / area};
                if (weights[0] >= 0.0 && weights[1] >= 0.0 && weights[2] >= 0.0) {
                    Paint(std::size_t(row) * std::size_t(frame_.width) + std::size_t(column), shades, weights);
                }
            }
        }
    }

    // The pixels a one-pixel GL line from a to b takes: along an edge that
    // runs more across than up, the pixel of each column whose centre it
    // spans, in the row whose span (top included, bottom not, as GL breaks
    // the tie) holds where the edge crosses that centre; a row each otherwise.
    void DrawEdge(const PixelPoint& a, const PixelPoint& b)
    {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        if ((dx == 0.0 && dy == 0.0) || !std::isfinite(dx) || !std::isfinite(dy)) {
            return;
        }
        const bool across = std::abs(dx) >= std::abs(dy);
        const double from = across ? a.x : a.y;
        const double span = across ? dx : dy;
        const double side = across ? a.y : a.x;
        const double slope = (across ? dy : dx) / span;
        const int majorPixels = across ? frame_.width : frame_.height;
        const int minorPixels = across ? frame_.height : frame_.width;
        const auto [first, last] = CentresWithin(std::min(from, from + span), std::max(from, from + span), majorPixels);
        for (int major = first; major < last; ++major) {
            const double minor = std::ceil(side + (major + 0.5 - from) * slope) - 1.0;
            if (minor < 0.0 || minor >= minorPixels) {
                continue;
            }
            const int column = across ? major : int(minor);
            const int row = across ? int(minor) : major;
            const ContourRgba& line = *frame_.meshLines;
            std::copy(line.begin(), line.end(),
                      rgba_.data() + 4 * (std::size_t(row) * std::size_t(frame_.width) + std::size_t(column)));
        }
    }

    // Flat: the cell's colour; smooth: the corners' colours weighed, rounded
    // to the nearest byte.
    void Paint(std::size_t pixel, const std::array<ContourRgba, 3>& shades, const std::array<double, 3>& weights)
    {
        unsigned char* to = rgba_.data() + 4 * pixel;
        if (!frame_.smooth) {
            std::copy(shades[0].begin(), shades[0].end(), to);
            return;
        }
        for (std::size_t channel = 0; channel < 4; ++channel) {
            const double mixed = weights[0] * shades[0][channel] + weights[1] * shades[1][channel] +
                                 weights[2] * shades[2][channel];
            to[channel] = static_cast<unsigned char>(std::clamp(mixed, 0.0, 255.0) + 0.5);
        }
    }

    const RegionData& region_;
    const std::vector<std::vector<float>>& colours_;  // the node (smooth) or cell (flat) colours
    const ContourRasterFrame frame_;
    std::vector<ContourRgba> bytes_;  // a node's (smooth) or a cell's (flat)
    std::vector<PixelPoint> placed_;
    std::vector<unsigned char> rgba_;
};

}  // namespace

ContourRasterTarget ContourRasterTargetOf(const VGraphLayer& layer, bool smooth, std::optional<ContourRgba> meshLines)
{
    const VGLGraphWidget* graph = layer.GetGraph();
    if (graph == nullptr) {
        return {0, 0, smooth, meshLines};
    }
    const double ratio = graph->devicePixelRatioF();
    const double width = graph->width() * ratio * graph->GetGraphSize().x() / 100.0;
    const double height = graph->height() * ratio * graph->GetGraphSize().y() / 100.0;
    return {std::max(int(std::lround(width)), 0), std::max(int(std::lround(height)), 0), smooth, meshLines};
}

ContourRasterTarget ContourRasterTargetOf(const VGraphLayer& layer)
{
    const auto* shown = qobject_cast<const VContourPlot*>(layer.GetFirstPlot());
    return ContourRasterTargetOf(layer, shown == nullptr || shown->GetShadeModel() == VContourPlot::kSmooth);
}

std::int64_t ContourCellCount(const RegionData& region)
{
    std::int64_t cells = 0;
    for (int strip = 0; strip < region.GetStripCount(); ++strip) {
        cells += region.GetStripCellCount(strip);
    }
    return cells;
}

bool ContourCellsOutnumberPixels(std::int64_t cells, const ContourRasterTarget& target)
{
    return target.width > 0 && target.height > 0 && cells > std::int64_t(target.width) * target.height;
}

std::shared_ptr<const std::vector<std::vector<float>>> RasterColours(const RegionData& region,
                                                                   const ContourRasterFrame& frame)
{
    return frame.smooth ? region.SharedNodeColors() : region.SharedCellColors();
}

std::optional<ContourRaster> RasterizeRegion(const RegionData& region, const ContourRasterFrame& frame,
                                             const ContourWorkStop& stop)
{
    return RasterizeRegion(region, *RasterColours(region, frame), frame, stop);
}

std::optional<ContourRaster> RasterizeRegion(const RegionData& region, const std::vector<std::vector<float>>& colours,
                                             const ContourRasterFrame& frame, const ContourWorkStop& stop)
{
    if (frame.width <= 0 || frame.height <= 0) {
        return std::nullopt;
    }
    RegionImage image(region, colours, frame);
    for (int strip = 0; strip < region.GetStripCount(); ++strip) {
        if (!image.FillStrip(strip, stop)) {
            return std::nullopt;
        }
    }
    return ContourRaster{frame, image.Take(), std::this_thread::get_id()};
}

void DrawContourRaster(const ContourRaster& raster, const ContourAxesKey& shown)
{
    const ContourRasterFrame& frame = raster.frame;
    const int largest = LargestTextureSide();
    if (frame.width > largest || frame.height > largest) {
        return;
    }
    const double left = VGraphLayer::DataToNormalized(frame.axes.xMin, shown.xMin, shown.xMax, shown.xLog);
    const double right = VGraphLayer::DataToNormalized(frame.axes.xMax, shown.xMin, shown.xMax, shown.xLog);
    const double bottom = VGraphLayer::DataToNormalized(frame.axes.yMin, shown.yMin, shown.yMax, shown.yLog);
    const double top = VGraphLayer::DataToNormalized(frame.axes.yMax, shown.yMin, shown.yMax, shown.yLog);
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top)) {
        return;
    }
    // Pixels where no cell lies leave what is beneath.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    DrawTexturedQuads(frame.width, frame.height, raster.rgba, {left, bottom, right, bottom, right, top, left, top},
                      {0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 1.0});
    glDisable(GL_ALPHA_TEST);
}
