#pragma once
// The ray geometry's three-component vector of doubles: a plain value,
// copied by value, with the few operations the walls and lines need.

#include <cmath>

struct VEVector {
    double x = 0;
    double y = 0;
    double z = 0;

    VEVector() = default;
    VEVector(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    VEVector operator+(const VEVector& b) const { return {x + b.x, y + b.y, z + b.z}; }
    VEVector operator-(const VEVector& b) const { return {x - b.x, y - b.y, z - b.z}; }
    VEVector operator*(double s) const { return {x * s, y * s, z * s}; }
    VEVector operator/(double s) const { return {x / s, y / s, z / s}; }

    double Dot(const VEVector& b) const { return x * b.x + y * b.y + z * b.z; }
    double Length() const { return std::sqrt(x * x + y * y + z * z); }

    VEVector Cross(const VEVector& b) const
    {
        return {y * b.z - b.y * z, b.x * z - x * b.z, b.y * x - y * b.x};
    }

    // Rotated about the z axis by `angle` radians (counter-clockwise seen
    // from +z).
    VEVector RotatedAboutZ(double angle) const
    {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        return {x * c - y * s, y * c + x * s, z};
    }

    // Component by 1-based axis: 1 x, 2 y, 3 z.
    double Component(int axis) const { return axis == 1 ? x : (axis == 2 ? y : z); }
};
