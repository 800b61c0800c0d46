#pragma once

// Cutting a contour cell into triangles. A convex cell is a fan from its
// first corner; a concave one (a distorted quadrilateral of a hydrodynamic
// mesh, an L-shaped cell of an unstructured one) goes through the GLU
// polygon tessellator, since a fan would cover area outside it.

#include <vector>

// Whether the polygon through the corners (node numbers into `nodes`,
// x, y, z per node) turns the same way at every corner. Collinear corners
// do not count against it.
bool IsConvexCell(const std::vector<double>& nodes, const std::vector<unsigned>& corners);

// Appends the cell's triangles, three node numbers each, to `triangles`
// and returns how many were appended.
int TriangulateCell(const std::vector<double>& nodes, const std::vector<unsigned>& corners,
                    std::vector<unsigned>& triangles);
