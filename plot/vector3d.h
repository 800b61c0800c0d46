#pragma once

// The plotting library's vector of three doubles (graph offsets and sizes,
// layer origins, data ranges, the 3-D camera).
//
// A VVector3D is a handle on a shared block: copies share it and there is no
// copy on write, so Set and ReadFrom through any copy change what every copy
// reads. Arithmetic always returns a new block. Nothing checks its inputs:
// the unit vector of (0, 0, 0) is three NaNs.

#include <memory>

class QDataStream;

class VVector3D {
public:
    VVector3D();
    VVector3D(double x, double y, double z);

    double x() const { return block_->x; }
    double y() const { return block_->y; }
    double z() const { return block_->z; }
    // x for 0, y for 1, z for 2 (the axis index).
    double Component(int index) const { return index == 0 ? block_->x : index == 1 ? block_->y : block_->z; }

    // Writes into the shared block.
    void Set(double x, double y, double z);

    // Stream form: x, y, z as three 64-bit doubles (24 bytes).
    void WriteTo(QDataStream& stream) const;
    void ReadFrom(QDataStream& stream);

    double Length() const;
    VVector3D Cross(const VVector3D& v) const;
    VVector3D Unit() const;

    // Component-wise ==, so (0, 0, 0) equals (-0, 0, 0).
    bool operator==(const VVector3D& other) const;

private:
    struct Block {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
    };
    std::shared_ptr<Block> block_;
};

VVector3D operator+(const VVector3D& a, const VVector3D& b);
VVector3D operator-(const VVector3D& a, const VVector3D& b);
VVector3D operator*(const VVector3D& a, double s);
