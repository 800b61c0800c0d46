// Lines the grid cannot answer: the engine code and text, whether a
// veds.errors report was written, and that the caller's arrays are left
// as they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "grid_fixtures.h"
#include "tests/support/file_text.h"

namespace {

using grid_test::GridMesh;
using grid_test::InTempDirectory;
using grid_test::LineQuery;


LineQuery Query(const VEVector& start, const VEVector& end, int startElement = -1, int maxPoints = 100000)
{
    LineQuery query;
    query.start = start;
    query.end = end;
    query.startElement = startElement;
    query.maxPoints = maxPoints;
    return query;
}

struct FailingLine {
    std::string name;
    std::function<GridMesh()> mesh;
    LineQuery query;
    int code;
    std::string message;
    bool reportWritten;
    int count;  // argument 8 afterwards; -7 when it is not written
};

std::vector<FailingLine> FailingLines()
{
    return {
        {"MorePointsThanTheCallerHolds", [] { return grid_test::Shells(); }, Query({-5, 0, 0}, {5, 0, 0}, -1, 5), 3,
         "Exception thrown in GetIntersectionOfLineWithGrid:  numIntersectionPts > maxNumPtsPerLOS", false, 6},
        {"ZeroLengthLine", grid_test::UnitCube, Query({.5, .5, .5}, {.5, .5, .5}), 9999,
         "Exception thrown in Line::PrepareForIntersectionTests:  Length vector defining LOS = zero.", false, -7},
        {"StartElementBeyondTheGrid", grid_test::UnitCube, Query({.5, .5, .5}, {2, .5, .5}, 2), 9999,
         "Exception thrown in VolumeElementDataset::GetPtrToVolElem:  Bad value for volElemIndex.", false, -7},
        // The start point lies in the second cube, not in the first that is
        // given: the ray finds no way out of the first.
        {"StartPointOutsideTheStartElement", [] { return grid_test::TwoCubes(false); },
         Query({1.5, .5, .5}, {2.5, .5, .5}, 1), 9999,
         "Exception thrown in VolElem_Hex::GetExitIntPoint:  nIntPtsTotal == 0", true, -7},
    };
}

TEST(LosGridFailure, FailingLinesRaiseTheirCodeAndLeaveTheArrays)
{
    for (const FailingLine& failing : FailingLines()) {
        SCOPED_TRACE(failing.name);
        InTempDirectory directory;
        ASSERT_FALSE(grid_test::Load(failing.mesh()).error.raised);
        const grid_test::TraceResult trace = grid_test::Trace(failing.query);
        EXPECT_TRUE(trace.error.raised);
        EXPECT_EQ(trace.error.code, failing.code);
        EXPECT_EQ(trace.error.message, failing.message);
        EXPECT_EQ(trace.count, failing.count);
        EXPECT_TRUE(trace.outputsUntouched);
        EXPECT_EQ(std::filesystem::exists(directory.path() / "veds.errors"), failing.reportWritten);
    }
}

// The report describes the line and the element where the walk stopped;
// each report replaces the one before.
TEST(LosGridFailure, ErrorReportHoldsOnlyTheLastFailure)
{
    InTempDirectory directory;
    ASSERT_FALSE(grid_test::Load(grid_test::TwoCubes(false)).error.raised);
    ASSERT_TRUE(grid_test::Trace(Query({1.5, .5, .5}, {2.5, .5, .5}, 1)).error.raised);
    ASSERT_TRUE(grid_test::Trace(Query({1.75, .25, .5}, {2.5, .25, .5}, 1)).error.raised);
    const std::string report = didevod::test::ReadFileText(directory.path() / "veds.errors");
    const std::vector<std::string> lines = didevod::test::SplitLines(report);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Exception thrown in VolElem_Hex::GetExitIntPoint:  nIntPtsTotal == 0");
    EXPECT_EQ(lines[1], "");
    EXPECT_NE(report.find("m_startPoint:   X= 1.75    Y= 0.25    Z= 0.5\n"), std::string::npos);
    EXPECT_EQ(report.find("X= 1.5 "), std::string::npos);
    EXPECT_NE(report.find("m_lineType = 1\n"), std::string::npos);
    // The crossing list so far: the start of the ray in element 0.
    EXPECT_NE(report.find(" count= 1   t = 0   exit wall indx    = 0   entrance wall indx= 0   high-t-val VE indx= 0"),
              std::string::npos);
    EXPECT_NE(report.find("From VolumeElement::DumpParams:  Volume Element Parameters:\n"
                          "Volume Element Parameters for Volume Element index = 0\n"
                          "   m_blockIndex   = 0\n"),
              std::string::npos);
    EXPECT_NE(report.find("   Positions of Attached Nodes:       \nNode Parameters for Node index = 0"),
              std::string::npos);
}

TEST(LosGridFailure, LinesBeforeAnyUsableGridAreRefused)
{
    GridMesh refused = grid_test::UnitCube();
    refused.elements[0][0] = 99;
    ASSERT_TRUE(grid_test::Load(refused).error.raised);
    const grid_test::TraceResult trace = grid_test::Trace({-1, .5, .5}, {2, .5, .5});
    EXPECT_EQ(trace.error.code, 9999);
    EXPECT_EQ(trace.error.message, "Exception thrown in GetIntersectionOfLineWithGrid:  no spatial grid loaded");
    EXPECT_EQ(trace.count, -7);
    EXPECT_TRUE(trace.outputsUntouched);
}

}  // namespace
