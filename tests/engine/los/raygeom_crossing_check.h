/*
 * ExpectCrossings builds the line from a LineSpec, queries the wall once, and checks the count
 * before the parameters. Each parameter is then turned back into a point, so an error in either
 * shows up.
 */
#pragma once
// Checks a wall's answer for one line against expected parameters and the
// points they must reproduce.

#include <gtest/gtest.h>

#include "engine/los/line.h"
#include "engine/los/ve_wall.h"

namespace raygeom_test {

struct LineSpec {
    int type;
    VEVector start;
    VEVector end;
};

// Fields beyond count may be left out: {0} describes a miss.
struct ExpectedCrossings {
    int count;
    double t1 = 0;
    VEVector p1 = {};
    double t2 = 0;
    VEVector p2 = {};
};

inline void ExpectPointNear(const VEVector& actual, const VEVector& expected, double tolerance)
{
    EXPECT_LE((actual - expected).Length(), tolerance)
        << "at (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

inline void ExpectCrossings(const VEWall& wall, const LineSpec& spec, bool unrestricted,
                            const ExpectedCrossings& expected, double tolerance = 1e-12)
{
    const Line line(spec.type, spec.start, spec.end);
    double t1 = 0;
    double t2 = 0;
    // A wrong count ends this check only; the caller goes on with its next case.
    ASSERT_EQ(wall.FindIntersectionOfLineWithWall(line, unrestricted, t1, t2), expected.count)
        << (unrestricted ? "unrestricted" : "restricted");
    if (expected.count >= 1) {
        EXPECT_NEAR(t1, expected.t1, tolerance);
        ExpectPointNear(line.GetPointAtParameter(t1), expected.p1, tolerance);
    }
    if (expected.count == 2) {
        EXPECT_NEAR(t2, expected.t2, tolerance);
        ExpectPointNear(line.GetPointAtParameter(t2), expected.p2, tolerance);
    } else if (expected.count == 1) {
        // Compared exactly, since this is a fixed marker and not a computed parameter.
        EXPECT_EQ(t2, -1e30) << "second parameter left unset";
    }
}

}  // namespace raygeom_test
