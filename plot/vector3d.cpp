/*
 * Every operation goes through the block pointer: Set and ReadFrom assign to the block already
 * held, while the arithmetic reads its operands through the accessors and hands its result to the
 * constructor that makes a block.
 */
#include "plot/vector3d.h"

#include "plot/stream_helpers.h"

#include <cmath>

VVector3D::VVector3D() : block_(std::make_shared<Block>()) {}

VVector3D::VVector3D(double x, double y, double z) : block_(std::make_shared<Block>(Block{x, y, z})) {}

void VVector3D::Set(double x, double y, double z)
{
    *block_ = Block{x, y, z};
}

void VVector3D::WriteTo(QDataStream& stream) const
{
    WriteDouble64(stream, block_->x);
    WriteDouble64(stream, block_->y);
    WriteDouble64(stream, block_->z);
}

void VVector3D::ReadFrom(QDataStream& stream)
{
    // Same order as WriteTo; each component is stored as it is read, so the stream's status is for
    // the caller to test.
    block_->x = ReadDouble64(stream);
    block_->y = ReadDouble64(stream);
    block_->z = ReadDouble64(stream);
}

double VVector3D::Length() const
{
    return std::sqrt(x() * x() + y() * y() + z() * z());
}

VVector3D VVector3D::Cross(const VVector3D& v) const
{
    // (1, 0, 0) crossed with (0, 1, 0) gives (0, 0, 1); swapping the operands flips the sign.
    return VVector3D(y() * v.z() - z() * v.y(), z() * v.x() - x() * v.z(), x() * v.y() - y() * v.x());
}

VVector3D VVector3D::Unit() const
{
    const double length = Length();
    return VVector3D(x() / length, y() / length, z() / length);
}

bool VVector3D::operator==(const VVector3D& other) const
{
    // A vector holding a NaN is unequal even to itself.
    return x() == other.x() && y() == other.y() && z() == other.z();
}

VVector3D operator+(const VVector3D& a, const VVector3D& b)
{
    return VVector3D(a.x() + b.x(), a.y() + b.y(), a.z() + b.z());
}

VVector3D operator-(const VVector3D& a, const VVector3D& b)
{
    return VVector3D(a.x() - b.x(), a.y() - b.y(), a.z() - b.z());
}

VVector3D operator*(const VVector3D& a, double s)
{
    return VVector3D(s * a.x(), s * a.y(), s * a.z());
}
