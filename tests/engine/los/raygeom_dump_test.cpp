/*
 * Pins the text that walls and lines write when they dump themselves, by splitting it into lines
 * and comparing them with literal text, spacing included. Walls come from a fake grid that numbers
 * them in the order they are added, and fake elements are attached before the dump so that their
 * indices can appear in it. The parent's address, which varies from run to run, is masked before
 * the comparison.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/los/ve_wall_conical.h"
#include "engine/los/ve_wall_sphere.h"
#include "raygeom_fakes.h"
#include "tests/support/file_text.h"

namespace {

using namespace raygeom_test;
using didevod::test::SplitLines;

// The parent's address, whatever its rendering, becomes "<parent>".
std::string MaskParent(std::string line, const std::string& label)
{
    // A line that holds just the label is returned unmasked, so a parent that was not written
    // still fails the comparison with "<parent>".
    if (line.rfind(label, 0) == 0 && line.size() > label.size())
        line = label + "<parent>";
    return line;
}

TEST(LosRaygeomDump, WallRecordLineByLine)
{
    FakeDataset grid;
    grid.overlappingWalls = true;
    const int bottom = grid.AddNode(1, 0, 0);
    const int top = grid.AddNode(1, 2.5, 0);
    // Top is passed first, so the dump has to list node 1 before node 0: it follows the order
    // given here, not the index.
    VEWall_Conical& wall = grid.AddWall<VEWall_Conical>({top, bottom});
    FakeElement inside(4, 0);
    FakeElement outside(9, 1);
    inside.Attach(wall, {1, 0, 0});
    outside.Attach(wall, {-1, 0, 0});
    wall.SetBlocksWallBounds(0, 1);

    std::ostringstream out;
    wall.DumpParams(out);
    const std::string parentLabel = "   m_vedsParent                = ";
    std::vector<std::string> lines = SplitLines(out.str());
    // Ends the test on a wrong count, because lines[1] below would index past the end of a very
    // short dump.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_NE(lines[1], parentLabel) << "the parent is written";
    lines[1] = MaskParent(lines[1], parentLabel);
    const std::vector<std::string> expected = {
        "Wall Parameters for wall index = 0",
        "   m_vedsParent                = <parent>",
        "   m_wallType                  = 2",
        "   m_numBlocksWallBounds       = 2",
        "   m_intersectionParamsAreSet  = 1",
        "   Indices of Attached Volume Elements:          4   9",
        "   Number  of Overlapping Walls:    0   Indices of Overlapping Walls:    ",
        "   Indices of Attached Nodes:          1   0",
        "   Node Parameters for Node index = 1         m_nodePosition = 1   2.5   0   ",
        "   Node Parameters for Node index = 0         m_nodePosition = 1   0   0   ",
    };
    EXPECT_EQ(lines, expected);

    std::ostringstream again;
    wall.DumpParams(again);
    EXPECT_EQ(again.str(), out.str()) << "a stable rendering";
}

TEST(LosRaygeomDump, WallRecordListsOverlappingWalls)
{
    FakeDataset grid;
    grid.overlappingWalls = true;
    const int bottom = grid.AddNode(1, 0, 0);
    const int middle = grid.AddNode(1, 1, 0);
    const int top = grid.AddNode(1, 2, 0);
    VEWall_Conical& big = grid.AddWall<VEWall_Conical>({bottom, top});
    FakeElement inside(0, 0);
    FakeElement lower(1, 0);
    FakeElement upper(2, 0);
    inside.Attach(big, {1, 0, 0});
    lower.Attach(grid.AddWall<VEWall_Conical>({bottom, middle}), {-1, 0, 0});
    upper.Attach(grid.AddWall<VEWall_Conical>({middle, top}), {-1, 0, 0});
    // The dump below has to list what this search finds: wall 1 (y from 0 to 1) and wall 2 (y from
    // 1 to 2) together span wall 0.
    ASSERT_EQ(big.IdentifyOverlappingWalls(), 2);

    std::ostringstream out;
    big.DumpParams(out);
    EXPECT_EQ(SplitLines(out.str()).at(6),
              "   Number  of Overlapping Walls:    2   Indices of Overlapping Walls:       1   2");
}

TEST(LosRaygeomDump, LineBlockLineByLine)
{
    FakeDataset grid;
    std::vector<VEWall*> walls;
    // The grid holds each wall through a unique_ptr, so these pointers stay valid while its lists
    // grow; walls[i] has wall index i.
    for (int i = 0; i < 6; ++i)
        walls.push_back(&grid.AddWall<VEWall_Sphere>({grid.AddNode(i + 1, 0, 0)}));
    Line line(Line::kRay, {-1, 0.5, 0}, {3, 0.5, 0});
    line.AddIntersectionPoint(walls[3], walls[3], 0.25, 7, false);
    // A null entrance wall is printed as index 0, just as wall 0 would be. The printed X follows
    // from t: -1 + 4 * 0.75 = 2.
    line.AddIntersectionPoint(walls[5], nullptr, 0.75, -1, false);

    std::ostringstream out;
    line.DumpParams(out);
    const std::vector<std::string> expected = {
        "",
        "",
        "From Line::DumpParams:  Line Parameters:",
        "m_startPoint:   X= -1    Y= 0.5    Z= 0",
        "m_endPoint:     X= 3    Y= 0.5    Z= 0",
        "m_lineType = 1",
        "",
        "",
        "",
        "Line/Wall Intersection Points:",
        " count= 1   t = 0.25   exit wall indx    = 3   entrance wall indx= 3   high-t-val VE indx= 7   X= 0   Y= "
        "0.5   Z= 0",
        " count= 2   t = 0.75   exit wall indx    = 5   entrance wall indx= 0   high-t-val VE indx= -1   X= 2   Y= "
        "0.5   Z= 0",
        "",
    };
    EXPECT_EQ(SplitLines(out.str()), expected);
}

}  // namespace
