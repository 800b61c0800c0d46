#pragma once

// The detector's stored positions as points: three values read either as
// Cartesian x, y, z or as spherical R, polar angle and azimuth in degrees.

#include "plot/vector3d.h"

#include <array>

// Orientation 0 reads the values as x, y, z unchanged; any other orientation
// as (R, θ, φ), giving x = R sin θ cos φ, y = R sin θ sin φ, z = R cos θ with
// every component below 1e-9 in size set to exactly 0, so that the rounding
// of the degree factor leaves no stray component on an axis.
VVector3D DetectorPoint(int orientation, const std::array<double, 3>& values);

// The image-plane vertical axis as a unit vector: X for 0, Y for 1, Z for any other value.
VVector3D VerticalAxis(int alignment);
