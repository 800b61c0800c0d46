#pragma once

// Whether the point (x, y) lies inside or on the polygon of n points
// (xs[k], ys[k]); the last edge runs back to the first point. Coordinates
// within a relative 1e-5 of an edge or a vertex count as on it.
bool IsPointInPolygon(double x, double y, const double* xs, const double* ys, int n);
