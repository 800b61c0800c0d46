#pragma once

// The numbers behind the geometry views, apart from any drawing: the size of
// the drawn target, the engine indices of the reference lines of sight, the
// computed portion of the detector and the radius of the backlighter spot.

#include "plot/vector3d.h"

#include <array>
#include <vector>

// Geometry kinds: 1 planar, 2 cylindrical, 3 spherical (one-dimensional),
// 4 Cartesian XY, 5 cylindrical RZ. The radial kinds (2, 3, 5) take the
// radius from U.x.
bool IsRadialGeometry(int kind);

// Whether the target box (upper corner U, lower L) has no extent to draw:
// radial kinds when U.x <= 0 or U.x = L.x; kinds 1 and 4 when an extent
// U - L is 0 (a box at negative coordinates is a valid target).
bool IsZeroSizeTarget(int kind, const VVector3D& upper, const VVector3D& lower);

// The relative sizes X, Y, Z (the largest 1) and the view scale s (view
// units per centimetre) of a box that has extent.
struct TargetSize {
    double x = 1.0;
    double y = 1.0;
    double z = 1.0;
    double scale = 1.0;
};
TargetSize RelativeTargetSize(int kind, const VVector3D& upper, const VVector3D& lower, bool metres);

// The engine's 1-based line-of-sight index of the reference lines 1 .. 9
// (element k - 1 for line k) on a detector of h x v pixels.
std::array<int, 9> ReferenceLineIndices(int horizontalPixels, int verticalPixels);

// The fractions of the detector that a portion code (0 whole, 1 to 8 halves
// and quarters) computes: [a0, a1] along the columns, [b0, b1] along the rows.
struct DetectorPortion {
    double a0 = 0.0;
    double a1 = 1.0;
    double b0 = 0.0;
    double b1 = 1.0;
};
DetectorPortion ComputedPortion(int portionCode);

// The radius in centimetres at which a super-Gaussian spot of radius
// `spotMicrons` and exponent n falls to a tenth: spot 1e-4 (ln 10)^(1/n);
// 0 for n <= 0, where the spot has no finite tenth radius.
double SpotTenthRadius(double spotMicrons, double exponent);

// The radius in centimetres drawn for a sphere of radius r at view scale s,
// no smaller than 1 / (minimumDivisor s): 15 for the backlighter of the
// plain view, 50 for the source of the crystal view.
double DrawnSphereRadius(double radius, double scale, double minimumDivisor);

// A camera's zoom and pan (view units, after the zoom) that show a scene.
struct FittedView {
    double zoom = 1.0;
    double panX = 0.0;
    double panY = 0.0;
};
// The largest zoom, 1 at most and no less than 1e-6, and the pan that show
// every point of a scene through a perspective camera: points in the
// camera's turned frame (z toward the camera) before the zoom; the camera
// `distance` from the scene's centre, seeing `halfHeight` up and down at
// that depth, and nothing nearer than `nearest`. The scene then fills at
// most nine tenths of the half-height. The unfitted view (zoom 1, no pan)
// for an empty scene or one no zoom fits.
FittedView FitPointsInView(const std::vector<VVector3D>& points, double distance, double halfHeight, double nearest);
