// T-junctions: a face of one element covered by the smaller faces of its
// neighbours, and the step from one element into the next.

#include <gtest/gtest.h>

#include <vector>

#include "engine/los/ve_wall_conical.h"
#include "engine/los/ve_wall_sphere.h"
#include "raygeom_fakes.h"

namespace {

using namespace raygeom_test;

// Normals are written in node coordinates, (r, z, third), so upward is the second component. The
// points given to Line are Cartesian with z last: {1, 0, 2} there is the node r = 1, z = 2.
const VEVector kOutwardR(1, 0, 0);
const VEVector kInwardR(-1, 0, 0);
const VEVector kUpward(0, 1, 0);
const VEVector kDownward(0, -1, 0);

// Extent in z of one small face, lo below hi. A bound of exactly 0 or 2 is matched to an end of
// the big face.
struct ZRange {
    double lo;
    double hi;
};

// The cylinder r = 1: one element inside it whose face spans z in [0, 2],
// and outside it smaller elements of the same block whose faces cover
// parts of that span.
class CylinderTJunction {
public:
    // Builds the junction but does not search it: a test has to call IdentifyOverlappingWalls
    // before the lists of covering faces hold anything. All elements are in block 0, because a
    // face of another block does not count as a covering face.
    explicit CylinderTJunction(const std::vector<ZRange>& smallFaces)
    {
        // The walls read this flag from the grid; with it clear they count no open segments and
        // report no listed covering face.
        grid.overlappingWalls = true;
        const int bottom = grid.AddNode(1, 0, 0);
        const int top = grid.AddNode(1, 2, 0);
        big = &grid.AddWall<VEWall_Conical>({bottom, top});
        inside.Attach(*big, kOutwardR);
        for (const ZRange& range : smallFaces) {
            // A face that reaches an end of the big one reuses that end's node. An inner bound
            // gets a new node for each face, so {0, 1} and {1, 2} meet at z = 1 through two nodes
            // at one position. The exact comparison holds because the tests pass literal 0 and 2.
            const int lo = range.lo == 0 ? bottom : grid.AddNode(1, range.lo, 0);
            const int hi = range.hi == 2 ? top : grid.AddNode(1, range.hi, 0);
            VEWall_Conical& face = grid.AddWall<VEWall_Conical>({lo, hi});
            // The wall keeps a pointer to its element, so the elements live on the heap and stay
            // put while the vector grows. Element i + 1 sits at outside[i], behind the face
            // small[i].
            outside.push_back(std::make_unique<FakeElement>(static_cast<int>(outside.size()) + 1, 0));
            outside.back()->Attach(face, kInwardR);
            small.push_back(&face);
        }
    }

    FakeDataset grid;
    // The grid owns the walls; big and small only point at them, so they are valid as long as the
    // grid is and need walls that do not move when more are added.
    VEWall_Conical* big = nullptr;
    FakeElement inside{0, 0};
    std::vector<VEWall_Conical*> small;
    std::vector<std::unique_ptr<FakeElement>> outside;
};

// The relation is symmetric, but each wall holds its own list and has to run its own search.
TEST(LosRaygeomTjunction, CoveredFaceAndItsCoveringFacesListEachOther)
{
    CylinderTJunction junction({{0, 1}, {1, 2}});
    // Walls that must not count: a two-sided wall on the same surface, and
    // an opposite face of another block overlapping the big one.
    FakeElement upper(10, 0);
    FakeElement upperNeighbour(11, 0);
    // Starts at the big face's upper node and runs from z = 2 to 3, with an element attached on
    // either side.
    VEWall_Conical& twoSided = junction.grid.AddWall<VEWall_Conical>(
        {junction.big->GetNodeIndex(1), junction.grid.AddNode(1, 3, 0)});
    upper.Attach(twoSided, kInwardR);
    upperNeighbour.Attach(twoSided, kOutwardR);
    FakeElement otherBlock(12, 1);
    // Spans z = 0.5 to 1.5 and faces inwards like a small face, so only block 1 keeps it out of
    // the list.
    otherBlock.Attach(junction.grid.AddWall<VEWall_Conical>(
                          {junction.grid.AddNode(1, 0.5, 0), junction.grid.AddNode(1, 1.5, 0)}),
                      kInwardR);

    EXPECT_EQ(junction.big->IdentifyOverlappingWalls(), 2);
    // The list follows the order in which the walls were added to the grid.
    EXPECT_EQ(junction.big->GetOverlappingWalls(),
              (std::vector<const VEWall*>{junction.small[0], junction.small[1]}));
    for (VEWall_Conical* face : junction.small) {
        EXPECT_EQ(face->IdentifyOverlappingWalls(), 1) << "the other small face faces the same way";
        EXPECT_EQ(face->GetOverlappingWalls(), (std::vector<const VEWall*>{junction.big}));
    }
}

// An open segment is a stretch of the big face that no covering face reaches. Each case searches
// first, then counts.
TEST(LosRaygeomTjunction, OpenSegmentsLeftByTheCoveringFaces)
{
    struct Case {
        const char* what;
        std::vector<ZRange> faces;
        int open;
    };
    // Worked through for the fourth case: faces over 0.5 to 1.5 and 0.1 to 0.3 leave 0 to 0.1, 0.3
    // to 0.5 and 1.5 to 2, which makes three. The faces are given out of z order there, so the
    // count must not rely on sorted input. In the last case the gap is about 1e-6 wide and counts
    // as closed.
    const Case cases[] = {
        {"two halves meeting in the middle", {{0, 1}, {1, 2}}, 0},
        {"a gap between them", {{0, 0.9}, {1.1, 2}}, 1},
        {"one face strictly inside", {{0.5, 1.5}}, 2},
        {"then one inside the lower piece", {{0.5, 1.5}, {0.1, 0.3}}, 3},
        {"gaps within the 1e-6 slack close", {{0, 1 - 5e-7}, {1 + 5e-7, 2}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CylinderTJunction junction(c.faces);
        ASSERT_EQ(junction.big->IdentifyOverlappingWalls(), static_cast<int>(c.faces.size()));
        EXPECT_EQ(junction.big->CalcNumOpenSegmentsDueToOverlappingWalls(), c.open);
        // The list found above is still in place, so the 0 comes from the flag, which is read on
        // every call.
        junction.grid.overlappingWalls = false;
        EXPECT_EQ(junction.big->CalcNumOpenSegmentsDueToOverlappingWalls(), 0) << "flag clear";
    }
    // With no covering face the answer is 0, not 1, although the whole span is uncovered.
    CylinderTJunction bare({});
    EXPECT_EQ(bare.big->CalcNumOpenSegmentsDueToOverlappingWalls(), 0) << "no overlapping walls";
}

// With two elements attached, the element entered is the one not being left, whatever their blocks
// and whatever the last argument says. No overlap search is needed.
TEST(LosRaygeomTjunction, TwoSidedWallLeadsToTheOtherElement)
{
    FakeDataset grid;
    VEWall& wall = grid.AddWall<VEWall_Sphere>({grid.AddNode(1, 0, 0)});
    FakeElement inner(0, 0);
    FakeElement outer(1, 1);
    wall.AttachVolElem(&inner);
    wall.AttachVolElem(&outer);
    // Runs from x = 0 to x = 2, so t = 0.5 is the point x = 1 on the sphere r = 1.
    const Line line(Line::kUnboundedLine, {0, 0, 0}, {2, 0, 0});
    for (bool boundsBlock : {false, true}) {
        // A fresh record for each pass, so that the entrance wall checked below was written by
        // this pass's call.
        LineWallIntersectionPt crossing;
        crossing.m_tValue = 0.5;
        crossing.m_exitWall = &wall;
        EXPECT_EQ(wall.GetVolElemBeingEntered(&inner, line, crossing, boundsBlock), &outer);
        EXPECT_EQ(crossing.m_entranceWall, &wall);
        EXPECT_EQ(wall.GetVolElemBeingEntered(&outer, line, crossing, boundsBlock), &inner);
    }
}

// With one element attached, the last argument decides: true means the wall bounds the block and
// the line leaves it, false means the next element has to be found among the covering faces.
TEST(LosRaygeomTjunction, OneSidedWallEndsTheBlockOrRefuses)
{
    FakeDataset grid;
    const int node = grid.AddNode(1, 0, 0);
    VEWall& wall = grid.AddWall<VEWall_Sphere>({node});
    FakeElement inner(0, 0);
    FakeElement stranger(1, 0);
    wall.AttachVolElem(&inner);
    const Line line(Line::kUnboundedLine, {0, 0, 0}, {2, 0, 0});
    LineWallIntersectionPt crossing;
    crossing.m_tValue = 0.5;
    crossing.m_exitWall = &wall;

    // Null is the normal answer for leaving the block, not an error. The entrance wall is still
    // recorded and equals the exit wall.
    EXPECT_EQ(wall.GetVolElemBeingEntered(&inner, line, crossing, true), nullptr);
    EXPECT_EQ(crossing.m_entranceWall, &wall);
    // The element being left must be the attached one; stranger is in the same block but was never
    // attached.
    EXPECT_EQ(ThrownText([&] { wall.GetVolElemBeingEntered(&stranger, line, crossing, true); }),
              "Stopped in VEWall::GetVolElemBeingEntered:  pVolElemExitted != m_ptrFirstAttachedVolElem.");
    // Not a block boundary, yet no covering faces are listed, so there is nothing to enter.
    EXPECT_EQ(ThrownText([&] { wall.GetVolElemBeingEntered(&inner, line, crossing, false); }),
              "Stopped in VEWall::GetVolElemBeingEntered:  numOverlappingWalls <= 0.");
    // A wall with no element attached is refused even when it is said to bound the block.
    const VEWall& loose = grid.AddWall<VEWall_Sphere>({node});
    EXPECT_EQ(ThrownText([&] { loose.GetVolElemBeingEntered(&inner, line, crossing, true); }),
              "Stopped in VEWall::GetVolElemBeingEntered:  numAttachedVolElems should be 1 or 2");
}

TEST(LosRaygeomTjunction, CrossingATJunctionEntersTheFaceBehindIt)
{
    CylinderTJunction junction({{0, 1}, {1, 2}});
    // The search runs on every wall because the step uses the exit wall's own list, and the last
    // part of the test leaves through small[1]. The casts give the braced list a single element
    // type.
    for (VEWall* wall : {static_cast<VEWall*>(junction.big), static_cast<VEWall*>(junction.small[0]),
                         static_cast<VEWall*>(junction.small[1])})
        wall->IdentifyOverlappingWalls();
    struct Case {
        double z;
        std::size_t face;
    };
    // The height picks the face: 0.5 and 0.999 lie in the lower one, 1.5 in the upper. 0.999
    // checks that a point just short of the seam at z = 1 does not slip to its neighbour.
    for (const Case& c : {Case{0.5, 0}, Case{1.5, 1}, Case{0.999, 0}}) {
        SCOPED_TRACE(testing::Message() << "outwards at z = " << c.z);
        const Line line(Line::kRay, {0, 0, c.z}, {2, 0, c.z});
        LineWallIntersectionPt crossing;
        crossing.m_tValue = 0.5;
        crossing.m_exitWall = junction.big;
        EXPECT_EQ(junction.big->GetVolElemBeingEntered(&junction.inside, line, crossing, false),
                  junction.outside[c.face].get());
        // Entrance and exit walls differ at a T-junction: the line leaves through the big face and
        // enters through the small one at the same t.
        EXPECT_EQ(crossing.m_entranceWall, junction.small[c.face]);
        EXPECT_EQ(crossing.m_exitWall, junction.big);
    }
    // And back in through a small face, off the x axis.
    const Line inwards(Line::kRay, {0, 3, 1.5}, {0, -1, 1.5});
    // At t = 0.5 the line is at y = 3 - 0.5 * 4 = 1, so r = 1 and z = 1.5, on the upper small
    // face.
    LineWallIntersectionPt crossing;
    crossing.m_tValue = 0.5;
    crossing.m_exitWall = junction.small[1];
    EXPECT_EQ(junction.small[1]->GetVolElemBeingEntered(junction.outside[1].get(), inwards, crossing, false),
              &junction.inside);
    EXPECT_EQ(crossing.m_entranceWall, junction.big);
}

// The plane z = 3: below it one element with the annulus r in [1, 3];
// above it two elements with the given smaller annuli.
class AnnulusTJunction {
public:
    // The faces above cover r from 1 to firstOuter and from secondInner to 3; a secondInner beyond
    // firstOuter leaves a gap. Only the big face is searched, since it is the only one a line
    // leaves through here.
    AnnulusTJunction(double firstOuter, double secondInner)
    {
        grid.overlappingWalls = true;
        const int inner = grid.AddNode(1, 3, 0);
        const int outer = grid.AddNode(3, 3, 0);
        big = &grid.AddWall<VEWall_Conical>({inner, outer});
        below.Attach(*big, kUpward);
        VEWall& first = grid.AddWall<VEWall_Conical>({inner, grid.AddNode(firstOuter, 3, 0)});
        aboveInner.Attach(first, kDownward);
        VEWall& second = grid.AddWall<VEWall_Conical>({grid.AddNode(secondInner, 3, 0), outer});
        aboveOuter.Attach(second, kDownward);
        big->IdentifyOverlappingWalls();
    }

    // Enters from below through the big face at radius r.
    const VolumeElementInterface* EnterAt(double r)
    {
        // Vertical at x = r from z = 0 to 6, so t = 0.5 meets the plane z = 3 at radius r.
        const Line line(Line::kRay, {r, 0, 0}, {r, 0, 6});
        LineWallIntersectionPt crossing;
        crossing.m_tValue = 0.5;
        crossing.m_exitWall = big;
        return big->GetVolElemBeingEntered(&below, line, crossing, false);
    }

    FakeDataset grid;
    VEWall_Conical* big = nullptr;
    FakeElement below{0, 0};
    FakeElement aboveInner{1, 0};
    FakeElement aboveOuter{2, 0};
};

TEST(LosRaygeomTjunction, AnnulusFallsBackOnTheNearestCoveringFace)
{
    // The normal line of an annulus lies in its plane and meets no
    // covering face; the nearest one decides.
    AnnulusTJunction touching(2, 2);
    // Both faces must be listed first, or a wrong element below could come from the search and not
    // from the fallback.
    ASSERT_EQ(touching.big->GetOverlappingWalls().size(), 2u);
    EXPECT_EQ(touching.EnterAt(1.5), &touching.aboveInner);
    EXPECT_EQ(touching.EnterAt(2.5), &touching.aboveOuter);

    // Faces of length 0.8 with a gap of 0.4: a point within 0.05 * 0.8 of
    // a face is accepted, the middle of the gap is not.
    AnnulusTJunction gapped(1.8, 2.2);
    // The reach is 0.05 * 0.8 = 0.04. Radius 1.83 is 0.03 past the first face and 2.17 is 0.03
    // short of the second, so both are accepted; 2.0 is 0.2 from either and throws.
    EXPECT_EQ(gapped.EnterAt(1.83), &gapped.aboveInner);
    EXPECT_EQ(gapped.EnterAt(2.17), &gapped.aboveOuter);
    EXPECT_EQ(ThrownText([&] { gapped.EnterAt(2.0); }), "Exception thrown in VEWall::FindOverlappingWall:  nIntPts == 0");
}

// An annulus whose nearest-wall answer is empty yet within reach.
class AnnulusWithoutNearestWall : public VEWall_Conical {
public:
    // Distance 0 against a mean length of 1 passes the reach check, so the null wall travels on to
    // GetVolElemBeingEntered, which has its own check for it.
    const VEWall* GetClosestOverlappingWallToPoint(const VEVector&, double& distance,
                                                   double& meanSegmentLength) const override
    {
        distance = 0;
        meanSegmentLength = 1;
        return nullptr;
    }
};

TEST(LosRaygeomTjunction, NoCoveringFaceFoundIsRefused)
{
    FakeDataset grid;
    grid.overlappingWalls = true;
    VEWall& big = grid.AddWall<AnnulusWithoutNearestWall>({grid.AddNode(1, 3, 0), grid.AddNode(3, 3, 0)});
    FakeElement below(0, 0);
    FakeElement above(1, 0);
    below.Attach(big, kUpward);
    above.Attach(grid.AddWall<VEWall_Conical>({grid.AddNode(1.5, 3, 0), grid.AddNode(2.5, 3, 0)}), kDownward);
    // One covering face has to be listed, otherwise the call below would stop earlier, at the
    // check for no overlapping walls.
    ASSERT_EQ(big.IdentifyOverlappingWalls(), 1);
    const Line line(Line::kRay, {2, 0, 0}, {2, 0, 6});
    LineWallIntersectionPt crossing;
    crossing.m_tValue = 0.5;
    EXPECT_EQ(ThrownText([&] { big.GetVolElemBeingEntered(&below, line, crossing, false); }),
              "Stopped in VEWall::GetVolElemBeingEntered:  pOverlappingWallIntersected == NULL.");
}

// The distance query refuses to answer in two cases: an empty list of covering faces, and a
// covering face without length.
TEST(LosRaygeomTjunction, ClosestCoveringFaceNeedsCoveringFaces)
{
    FakeDataset grid;
    const VEWall_Conical& lone = grid.AddWall<VEWall_Conical>({grid.AddNode(1, 0, 0), grid.AddNode(1, 2, 0)});
    double distance = 0;
    double length = 0;
    EXPECT_EQ(ThrownText([&] { lone.GetClosestOverlappingWallToPoint({1, 0, 1}, distance, length); }),
              "Exception thrown in VEWall_Conical::GetClosestOverlappingWallToPoint:  numSegments = 0.");

    // A covering face of zero length has no distance.
    grid.overlappingWalls = true;
    VEWall_Conical& big = grid.AddWall<VEWall_Conical>({grid.AddNode(1, 0, 0), grid.AddNode(1, 2, 0)});
    FakeElement inside(0, 0);
    FakeElement outside(1, 0);
    inside.Attach(big, kOutwardR);
    // Using one node for both ends gives a face of length 0 at z = 1. The search still lists it;
    // only the distance query rejects it.
    const int point = grid.AddNode(1, 1, 0);
    outside.Attach(grid.AddWall<VEWall_Conical>({point, point}), kInwardR);
    ASSERT_EQ(big.IdentifyOverlappingWalls(), 1);
    EXPECT_EQ(ThrownText([&] { big.GetClosestOverlappingWallToPoint({1, 0, 1}, distance, length); }),
              "Exception thrown in VEWall_Conical::GetClosestOverlappingWallToPoint:  Segment length = 0.");
}

TEST(LosRaygeomTjunction, OverlapSearchRefusesDamagedInput)
{
    FakeDataset grid;
    grid.overlappingWalls = true;
    VEWall_Conical& big = grid.AddWall<VEWall_Conical>({grid.AddNode(1, 0, 0), grid.AddNode(1, 2, 0)});
    // Without an attached element the wall has no normal to compare with other walls, so the
    // search stops.
    EXPECT_EQ(ThrownText([&] { big.IdentifyOverlappingWalls(); }),
              "Exception thrown in VEWall::IdentifyOverlappingWalls:  pVE_1 = NULL");
    FakeElement inside(0, 0);
    // Attached now so that the search gets past the element check and reaches the missing wall.
    inside.Attach(big, kOutwardR);
    grid.AddMissingWall();
    EXPECT_EQ(ThrownText([&] { big.IdentifyOverlappingWalls(); }),
              "Exception thrown in VEWall::IdentifyOverlappingWalls:  pWall = NULL");

    // Normals that are not unit vectors.
    FakeDataset other;
    VEWall& a = other.AddWall<VEWall_Conical>({other.AddNode(1, 0, 0), other.AddNode(1, 2, 0)});
    VEWall& b = other.AddWall<VEWall_Conical>({other.AddNode(1, 0.5, 0), other.AddNode(1, 1.5, 0)});
    FakeElement left(0, 0);
    FakeElement right(1, 0);
    left.Attach(a, kOutwardR);
    // a has its element by now; the missing one is b's.
    EXPECT_EQ(ThrownText([&] { (void)a.WallIsCoAlignedAndOpposite(b, kOutwardR); }),
              "Exception thrown in VEWall::WallIsCoAlignedAndOpposite:  pVE_1 = NULL");
    // The dot product with kOutwardR is -1.01, outside the range -1 to 1 that unit vectors allow.
    right.Attach(b, VEVector(-1.01, 0, 0));
    EXPECT_EQ(ThrownText([&] { (void)a.WallIsCoAlignedAndOpposite(b, kOutwardR); }),
              "Bad value for <dotProductUnitNormals> in VEWall_Quad::WallIsCoAlignedAndOpposite");
    // Here the product is -0.99 * -1.01 = 0.9999: within range, but positive, so the faces point
    // the same way and the answer is false without a throw.
    EXPECT_FALSE(a.WallIsCoAlignedAndOpposite(b, kInwardR * 0.99)) << "same direction";
}

// Asks whether a crossing of the big face at t is already in the list as a crossing of one of its
// covering faces.
TEST(LosRaygeomTjunction, CrossingOfAListedCoveringFaceIsNotRecordedTwice)
{
    CylinderTJunction junction({{0, 1}, {1, 2}});
    junction.big->IdentifyOverlappingWalls();
    const Line line(Line::kUnboundedLine, {0, 0, 0.5}, {2, 0, 0.5});  // crosses r = 1 at t = 0.5
    // Only the exit walls are filled in. Each case passes the first count entries, so a count of 1
    // means the lower face alone.
    LineWallIntersectionPt listed[2];
    listed[0].m_exitWall = junction.small[0];
    listed[1].m_exitWall = junction.small[1];
    struct Case {
        const char* what;
        std::size_t count;
        double t;
        bool answer;
    };
    // An offset of 9e-5 in t still matches and 2e-4 does not. At t = -0.5 the line is at x = -1,
    // where it meets r = 1 a second time, again at z = 0.5 and so on the lower face.
    const Case cases[] = {
        {"lower face listed, crossed at t", 1, 0.5, true},
        {"lower face listed, nearly at t", 1, 0.5 + 9e-5, true},
        {"lower face listed, crossed elsewhere", 1, 0.5 + 2e-4, false},
        {"both faces listed, the mirror crossing", 2, -0.5, true},
        {"nothing listed", 0, 0.5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(junction.big->IntersectsListedOverlappingWallAt(line, {listed, c.count}, c.t), c.answer) << c.what;
    }
    const LineWallIntersectionPt upperOnly[1] = {listed[1]};
    EXPECT_FALSE(junction.big->IntersectsListedOverlappingWallAt(line, upperOnly, 0.5))
        << "the upper face is not crossed at z = 0.5";
    // The lower face is listed and crossed at this t, so only the cleared flag makes the answer
    // false.
    junction.grid.overlappingWalls = false;
    EXPECT_FALSE(junction.big->IntersectsListedOverlappingWallAt(line, {listed, 2}, 0.5)) << "flag clear";
}

}  // namespace
