#pragma once
// Whether a point of a plane lies in a triangle of that plane, tested in
// the two coordinates left after dropping the projection axis (1 x, 2 y,
// 3 z). The triangle is corner0 + u * sideA + v * sideB, 0 <= u, v,
// u + v <= 1; `determinant` is the dropped-axis component of
// sideA x sideB.

#include "engine/los/ve_vector.h"

// The crossing of the line S + t (E - S) with the triangle's plane. Bounds
// widen for small or negatively oriented triangles, so that a line through
// a shared edge is not lost between two faces.
bool LineHitIsInTriangle(double t, const VEVector& start, const VEVector& end, const VEVector& corner0,
                         const VEVector& sideA, const VEVector& sideB, double determinant,
                         int projectionAxis);

// A given point, with fixed bounds -0.001 and 1.001.
bool PointIsInTriangle(const VEVector& point, const VEVector& corner0, const VEVector& sideA,
                       const VEVector& sideB, double determinant, int projectionAxis);
