#pragma once

// The pixels of a disk image (plot/detector_image_layout.h) that a
// horizontal or vertical line across it crosses, as the disk's file gives
// them, whatever a drawing of it cut for the screen draws: what a line-out
// through the disk hands on.

#include "plot/detector_image_layout.h"

#include <vector>

struct DiskLinePixel {
    double position = 0.0;  // cm along the line: the middle of its stretch in the pixel
    int pixel = 0;          // in the disk's pixel order
};

// Along the line y = `across` (horizontal) or x = `across`, from the least
// position to the greatest: a point for each stretch of the line within
// one pixel, so a pixel the line leaves and enters again has two. Nothing
// when the line misses the disk. `fitted` is the grid FittedDiskGrid gave.
std::vector<DiskLinePixel> DiskPixelsAlongLine(const DetectorImageGrid& fitted, double across, bool horizontal);
