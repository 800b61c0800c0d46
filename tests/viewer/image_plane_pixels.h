#pragma once
// Images made in a test, pixel by pixel, as the readers leave them.

#include "viewer/image_plane_files.h"

#include <vector>

namespace didevod::test {

// The distance between neighbouring pixels of the images made here.
inline constexpr double kSpacing = 1e-4;  // cm

// The pixel at (x, y) cm added after the image's others, with its value of
// every quantity.
inline void AddPixel(ImagePlaneFile& image, double x, double y, const std::vector<double>& values)
{
    image.x.push_back(x);
    image.y.push_back(y);
    image.values.resize(values.size());
    for (std::size_t q = 0; q < values.size(); ++q)
        image.values[q].push_back(values[q]);
}

}  // namespace didevod::test
