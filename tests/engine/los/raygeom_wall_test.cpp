/*
 * Checks what VEWall does regardless of a wall's shape: its state before set-up, the checks on
 * node indices, the one or two elements attached to it and the blocks it bounds. It also checks
 * that the geometric operations throw when no derived class supplies them. Most walls come from a
 * FakeDataset, whose nodes are added first because set-up checks each index against the grid.
 * Sphere walls serve where the shape does not matter, as they need a single node. Errors are
 * compared by their full text, so rewording a message in the engine breaks these tests.
 */
#include "engine/los/ve_wall.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/los/ve_wall_conical.h"
#include "engine/los/ve_wall_quad.h"
#include "engine/los/ve_wall_sphere.h"
#include "raygeom_fakes.h"

namespace {

using namespace raygeom_test;

// A wall of no kind: every geometric operation is the base one.
class BareWall : public VEWall {
public:
    // The 1 is not the number of nodes held: GetNumNodes returns 0 until the wall is set up.
    BareWall() : VEWall(1) {}
};

// A derived wall that lacks one of these operations fails with a message naming it, and does not
// go on with a made-up result.
TEST(LosRaygeomWall, BaseGeometricOperationsRefuse)
{
    BareWall wall;
    const Line line;
    const VEVector point(1, 2, 3);
    // Output arguments that the calls need in order to compile; their values are not checked.
    double a = 0;
    double b = 0;
    // The call is stored and run later inside ThrownText, which has to be the one to catch the
    // exception. The lambdas refer to the locals above, so the table must not outlive them.
    struct Case {
        std::function<void()> call;
        const char* text;
    };
    const Case cases[] = {
        {[&] { wall.FindIntersectionOfLineWithWall(line, true, a, b); },
         "Exception thrown in VEWall::FindIntersectionOfLineWithWall"},
        {[&] { wall.GetClosestOverlappingWallToPoint(point, a, b); },
         "Exception thrown in VEWall::GetClosestOverlappingWallToPoint"},
        {[&] { wall.GetDistanceToClosestPointOnWall(point); },
         "Exception thrown in VEWall::GetDistanceToClosestPointOnWall"},
        {[&] { wall.GetMaxProjectedSegmentPos(0); }, "Exception thrown in VEWall::GetMaxProjectedSegmentPos"},
        {[&] { wall.GetMinProjectedSegmentPos(0); }, "Exception thrown in VEWall::GetMinProjectedSegmentPos"},
        {[&] { wall.GetProjectionAxisIndex(); }, "Exception thrown in VEWall::GetProjectionAxisIndex"},
        {[&] { wall.HasNodesInteriorToWallBoundsOf(wall); },
         "Exception thrown in VEWall::HasNodesInteriorToWallBoundsOf"},
        {[&] { wall.IsAlongAxis(); }, "Exception thrown in VEWall::IsAlongAxis"},
        {[&] { wall.GetLineNormalToWall(point); }, "Exception thrown in VEWall::GetLineNormalToWall"},
        {[&] { wall.SetupParamsForIntersectionTest(); },
         "Exception thrown in VEWall::SetupParamsForIntersectionTest"},
        {[&] { wall.WallIsCoAligned(wall); }, "Exception thrown in VEWall::WallIsCoAligned"},
        {[&] { wall.LineIsTangentToWall(line, 0, 0.5); },
         "Exception thrown in VEWall::LineIsTangentToWall:  Improper call to parent class."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThrownText(c.call), c.text);
}

TEST(LosRaygeomWall, NewWallIsEmpty)
{
    const BareWall wall;
    // -1 marks a wall that has no place in a grid yet; 0 would be a valid index.
    EXPECT_EQ(wall.GetWallIndex(), -1);
    EXPECT_EQ(wall.GetNumNodes(), 0);
    EXPECT_EQ(wall.GetNumAttachedVolElems(), 0);
    EXPECT_EQ(wall.GetNumBlocksWallBounds(), 0);
    EXPECT_FALSE(wall.WallBoundsBlock(-1)) << "no bounded block, not even the unset entry";
    EXPECT_FALSE(wall.IntersectionParamsAreSet());
    EXPECT_TRUE(wall.GetOverlappingWalls().empty());
    EXPECT_EQ(wall.GetParentDataset(), nullptr);
}

TEST(LosRaygeomWall, NodeIndicesAreCheckedBothWays)
{
    FakeDataset grid;
    const int a = grid.AddNode(1, 0, 0);
    const int b = grid.AddNode(1, 2, 0);
    // Given in the order b, a to show that the wall keeps the caller's order and does not sort its
    // nodes.
    const VEWall_Conical& wall = grid.AddWall<VEWall_Conical>({b, a});
    EXPECT_EQ(wall.GetNodeIndex(0), b);
    EXPECT_EQ(wall.GetNodeIndex(1), a);
    const std::string badIndex = "Error detected in VEWall::GetNodeIndex:  Bad value for node index.";
    EXPECT_EQ(ThrownText([&] { (void)wall.GetNodeIndex(-1); }), badIndex);
    // The node count is the first index past the end, here 2.
    EXPECT_EQ(ThrownText([&] { (void)wall.GetNodeIndex(wall.GetNumNodes()); }), badIndex);

    // Set-up reads exactly the kind's node count, each a node of the grid.
    const std::vector<int> threeNodes = {a, b, a};
    struct Case {
        const char* what;
        std::function<void()> setup;
        const char* text;
    };
    // The grid holds nodes 0 and 1, which makes 2 the first index beyond it. The last case passes
    // node 0, valid in itself, so that only the missing grid can be at fault.
    const Case cases[] = {
        {"too many nodes", [&] { VEWall_Conical().SetupWall(0, &grid, threeNodes); },
         "Exception thrown in VEWall::SetupWall:  Bad value for number of nodes."},
        {"too few nodes", [&] { VEWall_Quad().SetupWall(0, &grid, threeNodes); },
         "Exception thrown in VEWall::SetupWall:  Bad value for number of nodes."},
        {"negative node", [&] { VEWall_Sphere().SetupWall(0, &grid, std::vector<int>{-1}); },
         "Exception thrown in VEWall::SetupWall:  Bad value for node index."},
        {"node beyond the grid", [&] { VEWall_Sphere().SetupWall(0, &grid, std::vector<int>{2}); },
         "Exception thrown in VEWall::SetupWall:  Bad value for node index."},
        {"no grid", [&] { VEWall_Sphere().SetupWall(0, nullptr, std::vector<int>{0}); },
         "Exception thrown in VEWall::SetupWall:  m_vedsParent = NULL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThrownText(c.setup), c.text) << c.what;
}

TEST(LosRaygeomWall, SameNodesInAnyOrder)
{
    FakeDataset grid;
    // One node more than the quad uses, so that node 4 exists in the grid without being on the
    // wall.
    for (int i = 0; i < 5; ++i)
        grid.AddNode(i, 0, 0);
    const VEWall_Quad& wall = grid.AddWall<VEWall_Quad>({0, 1, 2, 3});
    const std::vector<int> nodes = {0, 1, 2, 3};
    // The order is ignored, as two elements may list a shared face from different corners.
    EXPECT_TRUE(VEWall::SameNodes(nodes, std::vector<int>{3, 1, 0, 2}));
    EXPECT_FALSE(VEWall::SameNodes(nodes, std::vector<int>{0, 1, 2, 4}));
    EXPECT_FALSE(VEWall::SameNodes(nodes, std::vector<int>{0, 1, 2}));
    // A collapsed face of two of the wall's nodes is another face, either way round.
    EXPECT_FALSE(VEWall::SameNodes(nodes, std::vector<int>{1, 1, 2, 2}));
    // Each list has to be contained in the other. Every entry of {1, 1, 2, 2} occurs in the wall's
    // nodes, so a check in one direction alone would call them equal.
    EXPECT_FALSE(VEWall::SameNodes(std::vector<int>{1, 1, 2, 2}, nodes));
    // How often a node is repeated does not matter: both lists hold the nodes 1, 2 and 3.
    EXPECT_TRUE(VEWall::SameNodes(std::vector<int>{1, 1, 2, 3}, std::vector<int>{1, 2, 2, 3}));
    EXPECT_TRUE(wall.HasNode(3));
    EXPECT_FALSE(wall.HasNode(4));
}

// The order of attachment is kept, and other calls depend on it: the first element is the one
// returned when a block number matches neither side.
TEST(LosRaygeomWall, AttachesAtMostTwoElements)
{
    FakeDataset grid;
    VEWall& wall = grid.AddWall<VEWall_Sphere>({grid.AddNode(1, 0, 0)});
    FakeElement inner(0, 0);
    FakeElement outer(1, 0);
    FakeElement third(2, 0);
    EXPECT_TRUE(wall.AttachVolElem(&inner));
    EXPECT_EQ(wall.GetNumAttachedVolElems(), 1);
    EXPECT_EQ(wall.GetOtherAttachedVolElem(&inner), nullptr) << "one-sided";
    EXPECT_TRUE(wall.AttachVolElem(&outer));
    // A third element is turned away with false, not an exception, and the two already attached
    // stay as they were. A caller that ignores the result would miss it.
    EXPECT_FALSE(wall.AttachVolElem(&third));
    EXPECT_EQ(wall.GetNumAttachedVolElems(), 2);
    EXPECT_EQ(wall.GetFirstAttachedVolElem(), &inner);
    EXPECT_EQ(wall.GetSecondAttachedVolElem(), &outer);
    EXPECT_EQ(wall.GetOtherAttachedVolElem(&inner), &outer);
    EXPECT_EQ(wall.GetOtherAttachedVolElem(&outer), &inner);
}

// Finds the element on a given block's side of a wall. The block number matters only when two
// elements are attached.
TEST(LosRaygeomWall, ElementOnTheSideOfABlock)
{
    FakeDataset grid;
    const int node = grid.AddNode(1, 0, 0);
    FakeElement inBlock0(0, 0);
    FakeElement inBlock1(1, 1);
    FakeElement alsoInBlock0(2, 0);

    VEWall& oneSided = grid.AddWall<VEWall_Sphere>({node});
    oneSided.AttachVolElem(&inBlock1);
    EXPECT_EQ(oneSided.GetFirstVolElemAttachedToBoundingWall(0), &inBlock1) << "the only element, any block";

    VEWall& interface = grid.AddWall<VEWall_Sphere>({node});
    interface.AttachVolElem(&inBlock0);
    interface.AttachVolElem(&inBlock1);
    // Block 1 belongs to the element attached second, so the choice goes by block and not by
    // order.
    EXPECT_EQ(interface.GetFirstVolElemAttachedToBoundingWall(1), &inBlock1);
    EXPECT_EQ(interface.GetFirstVolElemAttachedToBoundingWall(0), &inBlock0);
    // Neither element is in block 5; the first one attached is returned, not null.
    EXPECT_EQ(interface.GetFirstVolElemAttachedToBoundingWall(5), &inBlock0);

    VEWall& interior = grid.AddWall<VEWall_Sphere>({node});
    interior.AttachVolElem(&inBlock0);
    interior.AttachVolElem(&alsoInBlock0);
    // Both elements are in block 0, so the wall lies inside the block and the question has no
    // single answer.
    EXPECT_EQ(ThrownText([&] { (void)interior.GetFirstVolElemAttachedToBoundingWall(0); }),
              "Exception thrown in VEWall::GetFirstVolElemAttachedToBoundingWall:  number of same-block volume "
              "elements attached to entranceWall <> 1");

    // No element attached gives null without a throw, so callers have to check for it.
    EXPECT_EQ(grid.AddWall<VEWall_Sphere>({node}).GetFirstVolElemAttachedToBoundingWall(0), nullptr);
}

TEST(LosRaygeomWall, BoundedBlocks)
{
    FakeDataset grid;
    VEWall& wall = grid.AddWall<VEWall_Sphere>({grid.AddNode(1, 0, 0)});
    // One block given: the second entry stays unset, and asking for -1 below must not match it.
    wall.SetBlocksWallBounds(3);
    EXPECT_EQ(wall.GetNumBlocksWallBounds(), 1);
    EXPECT_TRUE(wall.WallBoundsBlock(3));
    EXPECT_FALSE(wall.WallBoundsBlock(-1));
    // A second call replaces the earlier entries. Were they added to, the count would be 3 and not
    // 2.
    wall.SetBlocksWallBounds(3, 1);
    EXPECT_EQ(wall.GetNumBlocksWallBounds(), 2);
    EXPECT_TRUE(wall.WallBoundsBlock(1));
    EXPECT_TRUE(wall.WallBoundsBlock(3));
    EXPECT_FALSE(wall.WallBoundsBlock(0));
}

}  // namespace
