// Meshes with T-junctions (a face covered by several smaller faces of the
// cells beside it): the covering walls found by the sorted search, and
// lines through such a mesh.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/los/ve_wall.h"
#include "engine/los/volume_element_dataset.h"
#include "engine/los/volume_element_interface.h"
#include "grid_fixtures.h"

namespace {

using grid_test::GridMesh;

// What a comparison of the wall with every wall of the grid finds.
std::vector<const VEWall*> OverlappingByFullComparison(const VolumeElementDataset& grid, const VEWall& wall)
{
    std::vector<const VEWall*> found;
    const VolumeElementInterface* element = wall.GetFirstAttachedVolElem();
    const VEVector outward = element->GetOutwardUnitNormalVector(wall.GetWallIndex());
    for (const WallListItem* item = grid.GetWallList().head(); item != nullptr; item = item->next) {
        const VEWall* other = item->wall;
        if (other == &wall || other->GetNumAttachedVolElems() != 1)
            continue;
        if (other->GetFirstAttachedVolElem()->GetBlockIndex() != element->GetBlockIndex())
            continue;
        if (!wall.WallIsCoAlignedAndOpposite(*other, outward))
            continue;
        if (wall.HasNodesInteriorToWallBoundsOf(*other) || other->HasNodesInteriorToWallBoundsOf(wall))
            found.push_back(other);
    }
    return found;
}

TEST(LosGridTJunction, SortedSearchFindsWhatAFullComparisonFinds)
{
    for (const GridMesh& mesh : {grid_test::RZGridWithTJunctions(23), grid_test::RZTJunctionAcrossR(),
                                 grid_test::RZTJunctionAcrossZ()}) {
        ASSERT_FALSE(grid_test::Load(mesh).error.raised);
        const VolumeElementDataset& grid = *current_spatial_grid();
        int numOverlapping = 0;
        for (const WallListItem* item = grid.GetWallList().head(); item != nullptr; item = item->next) {
            const VEWall& wall = *item->wall;
            if (wall.GetNumAttachedVolElems() != 1)
                continue;
            SCOPED_TRACE("wall " + std::to_string(wall.GetWallIndex()));
            EXPECT_EQ(wall.GetOverlappingWalls(), OverlappingByFullComparison(grid, wall));
            numOverlapping += static_cast<int>(wall.GetOverlappingWalls().size());
        }
        EXPECT_GT(numOverlapping, 0);
    }
}

// Lines across a mesh with a split column every tenth, at random heights
// and distances from the axis: each segment lies in the cell reported for
// it, and the segments make up the chord of the mesh's cylinder.
TEST(LosGridTJunction, LinesCrossTheSplitColumnsCellByCell)
{
    const int n = 23;
    const GridMesh mesh = grid_test::RZGridWithTJunctions(n);
    ASSERT_FALSE(grid_test::Load(mesh).error.raised);
    std::mt19937 random(31);
    std::uniform_real_distribution<double> height(0.3, n - 0.3);
    std::uniform_real_distribution<double> offset(-n + 0.5, n - 0.5);
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE("line " + std::to_string(k));
        const double z0 = height(random);
        const double b = offset(random);
        const VEVector start(-3.0 * n, b, z0);
        const VEVector end(3.0 * n, b, z0);
        const grid_test::TraceResult trace = grid_test::Trace(start, end);
        ASSERT_FALSE(trace.error.raised) << trace.error.message;
        ASSERT_GE(trace.points.size(), 2u);
        for (std::size_t p = 0; p + 1 < trace.points.size(); ++p) {
            const int element = trace.points[p].element;
            ASSERT_GE(element, 1);
            const VEVector mid = (trace.points[p].position + trace.points[p + 1].position) * 0.5;
            const grid_test::RZBox box = grid_test::ElementBox(mesh, element);
            const double rho = std::sqrt(mid.x * mid.x + mid.y * mid.y);
            EXPECT_TRUE(box.rlo <= rho && rho <= box.rhi && box.zlo <= mid.z && mid.z <= box.zhi)
                << "segment " << p << " in element " << element;
        }
        EXPECT_NEAR(grid_test::SegmentSum(trace.points), 2 * std::sqrt(double(n) * n - b * b), 1e-9);
    }
}

}  // namespace
