#include "plot/disk_line_pixels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The positions along the line where it crosses a circle between rings or
// the disk's rim, and a ray between sectors: the stretches between them lie
// in one pixel each.
std::vector<double> LineBreaks(const DetectorImageGrid& fitted, double across, bool horizontal, double halfChord)
{
    std::vector<double> breaks{-halfChord, halfChord};
    const double spacing = fitted.spacing1;
    for (int ring = 0; ring < fitted.count1 - 1; ++ring) {
        const double radius = (ring + 0.5) * spacing;
        if (radius > std::abs(across)) {
            const double half = std::sqrt(radius * radius - across * across);
            breaks.insert(breaks.end(), {-half, half});
        }
    }
    if (fitted.count2 > 1) {
        // Sector m spans pi/2 + 2 pi m / A either way by pi / A.
        const double step = 2 * std::numbers::pi / fitted.count2;
        for (int m = 0; m < fitted.count2; ++m) {
            const double angle = std::numbers::pi / 2 + (m + 0.5) * step;
            const double along = horizontal ? std::cos(angle) : std::sin(angle);
            const double toLine = horizontal ? std::sin(angle) : std::cos(angle);
            // The ray from the centre meets the line ahead of the centre only.
            if (toLine != 0.0 && across / toLine >= 0.0) {
                const double position = across / toLine * along;
                if (std::abs(position) < halfChord)
                    breaks.push_back(position);
            }
        }
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

}  // namespace

std::vector<DiskLinePixel> DiskPixelsAlongLine(const DetectorImageGrid& fitted, double across, bool horizontal)
{
    std::vector<DiskLinePixel> crossed;
    if (!fitted.disk || fitted.count1 < 1 || fitted.count2 < 1 || !(fitted.spacing1 > 0.0) || !std::isfinite(across))
        return crossed;
    const double rim = (fitted.count1 - 0.5) * fitted.spacing1;
    if (!(std::abs(across) < rim))
        return crossed;
    const std::vector<double> breaks = LineBreaks(fitted, across, horizontal, std::sqrt(rim * rim - across * across));
    double stretchStart = breaks.front();
    for (std::size_t k = 1; k < breaks.size(); ++k) {
        const double middle = 0.5 * (breaks[k - 1] + breaks[k]);
        const ImagePlanePoint point = horizontal ? ImagePlanePoint{middle, across} : ImagePlanePoint{across, middle};
        const int pixel = DiskPixelAt(fitted, point);
        if (pixel < 0)
            continue;
        // Breaks that part no pixels (the rays within the centre) join
        // their stretches into one.
        if (!crossed.empty() && crossed.back().pixel == pixel) {
            crossed.back().position = 0.5 * (stretchStart + breaks[k]);
            continue;
        }
        stretchStart = breaks[k - 1];
        crossed.push_back({0.5 * (stretchStart + breaks[k]), pixel});
    }
    return crossed;
}
