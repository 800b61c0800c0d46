#pragma once

// The part of a layer's normalised square that a select pass can hit: the
// clip volume of the current projection and model-view matrices (a pick
// matrix narrows it to the few pixels round the pointer, or to the strip of
// a line through the cross-hair), taken back to the coordinates the plots
// draw in. A select pass that names only what lies in it finds the same
// hits as one that names everything, at the cost of what it names: a pick
// over an image of a million cells names a handful.

#include <optional>

// Side of the region round the pointer a pick sees, in pixels.
inline constexpr double kPickRegionPixels = 4.0;
// A window is widened by this share of its coordinates' size, so that
// vertices that OpenGL takes in single precision on its very edge still
// count as within it.
inline constexpr double kSinglePrecisionMargin = 1e-6;

struct PickWindow {
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;

    // Whether the box from (x0, y0) to (x1, y1), in either order, meets the
    // window (touching counts).
    bool Meets(double x0, double x1, double y0, double y1) const;
};

// The window of the current matrices (z = 0); none when they rotate, shear
// or project in perspective, where every cell is to be named.
std::optional<PickWindow> CurrentPickWindow();
