/*
 * Checks a three-component vector whose copies are handles to one shared block. A Set or ReadFrom
 * through one handle shows in the others, while arithmetic and Unit return new vectors. The stream
 * tests compare written bytes as hex and then read a value back.
 */
#include "plot/vector3d.h"
#include "tests/plot/core/stream_bytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using didevod::test::Hex;
using didevod::test::StreamHex;

TEST(VVector3D, CopiesShareOneBlock)
{
    VVector3D a;
    VVector3D b = a;
    a.Set(1, 2, 3);
    EXPECT_EQ(b.x(), 1);
    EXPECT_EQ(b.y(), 2);
    EXPECT_EQ(b.z(), 3);

    VVector3D c(7, 8, 9);
    // Assignment joins c to the block that a and b share and drops its own 7, 8, 9, so the later
    // b.Set shows in c.
    c = a;
    b.Set(4, 5, 6);
    EXPECT_EQ(c.z(), 6);
}

TEST(VVector3D, ArithmeticMakesNewVectorsAndLeavesOperandsAlone)
{
    const VVector3D x(1, 0, 0);
    const VVector3D y(0, 1, 0);
    EXPECT_TRUE(x.Cross(y) == VVector3D(0, 0, 1));
    EXPECT_TRUE(VVector3D(3, 4, 0).Unit() == VVector3D(0.6, 0.8, 0));
    EXPECT_DOUBLE_EQ(VVector3D(1, 2, 2).Length(), 3.0);
    EXPECT_TRUE(x + y == VVector3D(1, 1, 0));
    EXPECT_TRUE(x - y == VVector3D(1, -1, 0));
    EXPECT_TRUE(VVector3D(1, 2, 3) * 2.0 == VVector3D(2, 4, 6));

    VVector3D sum = x + y;
    sum.Set(9, 9, 9);
    EXPECT_TRUE(x == VVector3D(1, 0, 0));
    EXPECT_TRUE(y == VVector3D(0, 1, 0));
}

TEST(VVector3D, UnitOfZeroIsNotANumber)
{
    // The length is 0 and 0/0 gives NaN, which never equals itself, so the checks use isnan.
    const VVector3D unit = VVector3D(0, 0, 0).Unit();
    EXPECT_TRUE(std::isnan(unit.x()));
    EXPECT_TRUE(std::isnan(unit.y()));
    EXPECT_TRUE(std::isnan(unit.z()));
}

TEST(VVector3D, NegativeZeroEqualsZero)
{
    EXPECT_TRUE(VVector3D(0, 0, 0) == VVector3D(-0.0, 0, 0));
    // Even 1e-300 counts as different from 0: the comparison has no tolerance.
    EXPECT_FALSE(VVector3D(0, 0, 0) == VVector3D(0, 0, 1e-300));
}

TEST(VVector3D, StreamFormIsThreeBigEndianDoubles)
{
    EXPECT_EQ(StreamHex([](QDataStream& s) { VVector3D(1, 2, 3).WriteTo(s); }),
              Hex("3FF0000000000000 4000000000000000 4008000000000000"));
    // Still 8 bytes a value when the caller set single precision.
    EXPECT_EQ(StreamHex([](QDataStream& s) { VVector3D(1, 2, 3).WriteTo(s); }, QDataStream::SinglePrecision),
              Hex("3FF0000000000000 4000000000000000 4008000000000000"));
}

TEST(VVector3D, ReadsBackWhatItWrote)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        VVector3D(-1.5, 2.25e-300, 3e300).WriteTo(out);
    }
    QDataStream in(bytes);
    VVector3D a;
    // Taken before the read, so it sees the values only if ReadFrom fills the shared block.
    VVector3D sharer = a;
    a.ReadFrom(in);
    EXPECT_TRUE(sharer == VVector3D(-1.5, 2.25e-300, 3e300));
}

}  // namespace
