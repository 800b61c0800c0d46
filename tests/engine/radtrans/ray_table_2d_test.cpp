// The RZ ray table built on small meshes through the ray geometry: its
// shape, its reach across the body, its rebuild and its refusals.

#include "engine/los/grid_intersection.h"
#include "engine/radtrans/angle_grid_1d.h"
#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/ray_table_2d.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_rays_2d.h"
#include "tests/engine/radtrans/clear_engine_error.h"
#include "tests/engine/radtrans/mesh_2d_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>

namespace {

// Builds the RZ ray table on fixture meshes and checks the shared module state the set-up leaves
// behind. A test loads a mesh, sets the angle order, clears the error record and runs the set-up,
// in that order, then reads the angle set, the ray geometry and the zone-to-ray table. Segment
// lengths are compared with chords worked out analytically from the same directions, so the check
// does not lean on the intersection code. Other tests rebuild over an earlier table or provoke a
// refusal, and look for leftovers.
void BuildTable(const mesh_2d::mesh_spec& spec, std::int32_t order)
{
    ASSERT_TRUE(mesh_2d::load_mesh(spec));
    kinetics_settings().rad_trans_2d_angle_model = order;
    ClearError();
    set_rt_angle_grid_2D();
}

// The angle set is indexed from 1 in both subscripts; the result is an ordinary zero-based x, y, z
// array.
std::array<double, 3> Direction(std::int32_t angle)
{
    const angle_set_2d_state& set = angle_set_2d();
    return {set.ray_2d_cos_angle(1, angle), set.ray_2d_cos_angle(2, angle), set.ray_2d_cos_angle(3, angle)};
}

// The midpoint serves only as a known point on the ray's line. Moving it along the line shifts
// both ends of the chord interval equally, so the chord length stays the same.
std::array<double, 3> RayCentre(std::int32_t k)
{
    const module_rays_2d& rays = rays_2d_module();
    return {0.5 * (rays.ray_2d_r_start(1, k) + rays.ray_2d_r_end(1, k)),
            0.5 * (rays.ray_2d_r_start(2, k) + rays.ray_2d_r_end(2, k)),
            0.5 * (rays.ray_2d_r_start(3, k) + rays.ray_2d_r_end(3, k))};
}

// Parameter interval of the infinite line c + t d inside the cylinder
// r <= radius, z_lo <= z <= z_hi; empty (lo >= hi) when it misses.
std::pair<double, double> ChordInCylinder(const std::array<double, 3>& c, const std::array<double, 3>& d,
                                          double radius, double z_lo, double z_hi)
{
    // Solves a t^2 + 2 b t + q = 0 for the cylinder wall. With c = (5, 0, 10), d = (0.6, 0, 0.8),
    // radius 20 and z from 0 to 20: a = 0.36, b = 3, q = -375, disc = 144, so the wall gives -41.7
    // to 25; the z faces then cut this to -12.5 to 12.5. The length is 25 because d is a unit
    // vector.
    const double a = d[0] * d[0] + d[1] * d[1];
    const double b = c[0] * d[0] + c[1] * d[1];
    const double q = c[0] * c[0] + c[1] * c[1] - radius * radius;
    const double disc = b * b - a * q;
    // This return also keeps a line parallel to the axis, where a is 0, away from the divisions by
    // a.
    if (disc <= 0) return {0, 0};
    double lo = (-b - std::sqrt(disc)) / a;
    double hi = (-b + std::sqrt(disc)) / a;
    const double t1 = (z_lo - c[2]) / d[2];
    const double t2 = (z_hi - c[2]) / d[2];
    // A direction with negative z meets z_hi before z_lo, hence the min and max of the two face
    // parameters.
    lo = std::max(lo, std::min(t1, t2));
    hi = std::min(hi, std::max(t1, t2));
    return {lo, hi};
}

TEST(RaytableSetup, GridOfSixteenZonesHasTwelveRaysPerZoneFarthestZoneFirst)
{
    BuildTable(mesh_2d::grid4(), 4);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const module_rays_2d& rays = rays_2d_module();
    const ray_table_2d_state& table = ray_table_2d();
    ASSERT_EQ(rays.num_rays_2d, 192);
    // Zone 16 (centre r = z = 0.875) is farthest from the origin.
    for (std::int32_t a = 1; a <= 12; ++a) {
        EXPECT_EQ(table.ray_2d_intsect_ray_index(16, a), a);
        EXPECT_EQ(rays.ray_2d_angle_index_for_ray(a), a);
    }
    std::set<std::int32_t> seeds;
    std::int32_t longest = 0;
    for (std::int32_t z = 1; z <= 16; ++z)
        for (std::int32_t a = 1; a <= 12; ++a) {
            const std::int32_t k = table.ray_2d_intsect_ray_index(z, a);
            // A set drops repeats, so 192 entries at the end mean that no two pairs of zone and
            // angle share a ray.
            seeds.insert(k);
            EXPECT_EQ(rays.ray_2d_angle_index_for_ray(k), a);
            EXPECT_GE(table.num_ray_2d_intsects_by_angle(z, a), 1) << "zone " << z << " angle " << a;
        }
    EXPECT_EQ(seeds.size(), 192U);
    for (std::int32_t k = 1; k <= rays.num_rays_2d; ++k) {
        longest = std::max(longest, rays.ray_2d_num_cells_intsected(k));
        EXPECT_EQ(rays.ray_2d_rr_spec_intens_front(k), 0.0);
        EXPECT_EQ(rays.ray_2d_rr_spec_intens_back(k), 0.0);
    }
    // The cell lists are sized to the longest ray exactly, with no spare slot.
    EXPECT_EQ(rays.max_cells_per_ray_2d, longest);
    EXPECT_EQ(rays.ray_2d_intsected_cell_index.extent(1), longest);
}

TEST(RaytableSetup, OuterRingIsCrossedTwiceByItsOwnRayAlongX)
{
    BuildTable(mesh_2d::tall4(), 4);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    // Angle 9 runs mostly along x (0.908, 0.296, 0.296): through the ring,
    // across the inner zones and through the ring again.
    EXPECT_EQ(ray_table_2d().num_ray_2d_intsects_by_angle(4, 9), 2);
}

// Each ray's segments add up to its chord through r <= 20, 0 <= z <= 20.
void ExpectRaysCrossTheBigCylinder()
{
    const module_rays_2d& rays = rays_2d_module();
    for (std::int32_t k = 1; k <= rays.num_rays_2d; ++k) {
        double sum = 0;
        for (std::int32_t j = 1; j <= rays.ray_2d_num_cells_intsected(k); ++j) {
            EXPECT_GE(rays.ray_2d_intsected_cell_index(j, k), 1) << "ray " << k;
            sum += rays.ray_2d_intsected_cell_dl(j, k);
        }
        const auto [lo, hi] =
            ChordInCylinder(RayCentre(k), Direction(rays.ray_2d_angle_index_for_ray(k)), 20.0, 0.0, 20.0);
        // The tolerance is relative: a chord of 20 may be off by 2e-4.
        EXPECT_NEAR(sum, hi - lo, 1e-5 * (hi - lo)) << "ray " << k;
    }
}

// The grid's crossings of a line cut to the segment between its two
// points: what an intersection that bounds the line would return.
void SegmentBoundedIntersection(std::int32_t& line, std::int32_t& max_points, std::int32_t& input_type,
                                std::int32_t& copies, los_point& start, los_point& end, std::int32_t& start_zone,
                                std::int32_t& count, std::int32_t* cells, std::int32_t* copy_indices, double* points)
{
    // The unbounded crossings land in the caller's buffers, which are then rewritten in place with
    // the clipped ones.
    GetIntersectionOfLineWithGrid(line, max_points, input_type, copies, start, end, start_zone, count, cells,
                                  copy_indices, points);
    if (engine_error_state.error_flag || count < 2) return;
    // Projects point i on the line from start to end, giving 0 at start and 1 at end, whatever the
    // distance between them.
    auto parameter = [&](std::int32_t i) {
        double along = 0, length = 0;
        for (std::size_t d = 0; d < 3; ++d) {
            along += (points[3 * i + d] - start[d]) * (end[d] - start[d]);
            length += (end[d] - start[d]) * (end[d] - start[d]);
        }
        return along / length;
    };
    std::vector<double> t(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) t[static_cast<std::size_t>(i)] = parameter(i);
    // Cells and parameters are copied first because put overwrites the buffers they come from.
    const std::vector<std::int32_t> cell(cells, cells + count);
    std::int32_t kept = 0;
    auto put = [&](double at, std::int32_t c) {
        for (std::size_t d = 0; d < 3; ++d) points[3 * kept + d] = start[d] + at * (end[d] - start[d]);
        cells[kept] = c;
        copy_indices[kept++] = 1;
    };
    // Point i opens the interval lying in cell[i]. Crossings at t = -0.5, 0.3 and 1.4 with cells
    // 1, 2, 0 become 0, 0.3 and 1 with the same cells. Each kept interval writes one point and the
    // last adds a closing one, so the result never outgrows the original count.
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        const double lo = std::max(t[i], 0.0), hi = std::min(t[i + 1], 1.0);
        if (lo >= hi) continue;
        put(lo, cell[i]);
        // The closing point carries cell 0. Once an interval reaches t = 1, later ones have lo >=
        // hi and are skipped, so it is written once.
        if (i + 2 == t.size() || t[i + 1] >= 1.0) put(hi, 0);
    }
    count = kept;
}

// With rays cut at 2 cm from the zone centre, most rays of this mesh
// would end inside it: rays must cross the body whether the intersection
// takes the line as unbounded (as it does) or as the segment between the
// ray's two points.
TEST(RaytableSetup, EveryRayCrossesTheWholeBody)
{
    for (const line_grid_intersector intersector : {&GetIntersectionOfLineWithGrid, &SegmentBoundedIntersection}) {
        set_line_grid_intersector(intersector);
        BuildTable(mesh_2d::big20(), 4);
        // Cleared before the assertion, which returns from the test on failure and would otherwise
        // leave the replacement installed for later tests.
        set_line_grid_intersector(nullptr);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        ExpectRaysCrossTheBigCylinder();
    }
}

TEST(RaytableSetup, EachSetUpRebuildsTheTableForTheCurrentMesh)
{
    BuildTable(mesh_2d::grid4(), 4);
    ASSERT_FALSE(engine_error_state.error_flag);
    BuildTable(mesh_2d::big20(), 8);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const module_rays_2d& rays = rays_2d_module();
    EXPECT_EQ(rays.num_rays_2d, 16 * 40);
    EXPECT_EQ(rays.ray_2d_angle_index_for_ray.extent(1), 16 * 40);
    EXPECT_EQ(ray_table_2d().ray_2d_intsect_ray_index.extent(2), 40);
    // The lengths are those of the larger body.
    double longest = 0;
    for (std::int32_t k = 1; k <= rays.num_rays_2d; ++k) {
        double sum = 0;
        for (std::int32_t j = 1; j <= rays.ray_2d_num_cells_intsected(k); ++j)
            sum += rays.ray_2d_intsected_cell_dl(j, k);
        longest = std::max(longest, sum);
    }
    // A chord above 20 fits the larger body, whose longest possible one is sqrt(40^2 + 20^2),
    // about 44.7.
    EXPECT_GT(longest, 20.0);
    // Now the table shrinks, from 640 rays to one zone times 4 angles. The reference taken earlier
    // still sees the rebuilt state.
    BuildTable(mesh_2d::cell1(), 2);
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(rays.num_rays_2d, 4);
    EXPECT_EQ(ray_table_2d().num_ray_2d_intsects_by_angle.extent(1), 1);
}

struct RefusalCase {
    std::int32_t geometry;
    std::int32_t order;
    std::string message;
};

TEST(RaytableSetup, RefusalsLeaveNoAngleSetAndNoTable)
{
    const RefusalCase cases[] = {
        {221, 3,
         "FATAL ERROR:  Bad value for <rad_trans_2d_angle_model>:         3   "
         "[Exception thrown in -set_2d_radtrans_angles-]"},
        {211, 4,
         "FATAL ERROR:  Bad value for <geometry_type>:       211   [Exception thrown in -set_rt_angle_grid_2D-]"},
    };
    for (const RefusalCase& c : cases) {
        // Each case starts from a complete table, so the empty state checked below comes from a
        // release and not from arrays that were never filled.
        BuildTable(mesh_2d::grid4(), 4);
        ASSERT_FALSE(engine_error_state.error_flag);
        // Changed only after the mesh is loaded and the first table built, so the refusal comes
        // from the second set-up.
        hydro_input_settings().grid.geometry_type = c.geometry;
        kinetics_settings().rad_trans_2d_angle_model = c.order;
        set_rt_angle_grid_2D();
        EXPECT_EQ(engine_error_state.error_code, 1) << c.message;
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
        EXPECT_EQ(angle_set_2d().num_angles_rr_2d_grid, 0);
        EXPECT_FALSE(angle_set_2d().ray_2d_angle_wt.allocated());
        EXPECT_FALSE(ray_table_2d().ray_2d_intsect_ray_index.allocated());
        EXPECT_FALSE(ray_table_2d().num_ray_2d_intsects_by_angle.allocated());
        EXPECT_EQ(rays_2d_module().num_rays_2d, 0);
        EXPECT_FALSE(rays_2d_module().ray_2d_intsected_cell_index.allocated());
    }
    ClearError();
}

// Allocation hook that picks out one array by name; the others are let through, so the failure
// strikes within the set-up of the table.
bool FailRayLengths(std::string_view array_name)
{
    return array_name == "ray_2d_intsected_cell_dl";
}

// Rays beyond the 32-bit count and a table the memory cannot hold are
// allocation failures that leave nothing behind.
TEST(RaytableSetup, TablesThatCannotBeAllocatedFailAsAllocationErrors)
{
    for (const bool too_many_zones : {true, false}) {
        BuildTable(mesh_2d::grid4(), 8);
        ASSERT_FALSE(engine_error_state.error_flag);
        if (too_many_zones)
            plasma_module().num_zones = 60'000'000;  // x 40 angles
        else
            set_engine_allocation_failure_hook(&FailRayLengths);
        set_rt_angle_grid_2D();
        set_engine_allocation_failure_hook(nullptr);
        EXPECT_EQ(engine_error_state.error_code, 9000) << too_many_zones;
        EXPECT_FALSE(ray_table_2d().ray_2d_intsect_ray_index.allocated()) << too_many_zones;
        EXPECT_FALSE(rays_2d_module().ray_2d_angle_index_for_ray.allocated()) << too_many_zones;
        EXPECT_EQ(angle_set_2d().num_angles_rr_2d_grid, 0) << too_many_zones;
    }
    // The loaded mesh still has 16 zones; the inflated count must not outlive the test.
    plasma_module().num_zones = 16;
    ClearError();
}

// The transfer set-up of the non-local rates builds the table for an RZ
// mesh when short characteristics are off.
TEST(RaytableSetup, TransferSetUpOfAnRZMeshWithoutShortCharacteristicsFillsTheTable)
{
    ASSERT_TRUE(mesh_2d::load_mesh(mesh_2d::grid4()));
    kinetics_settings().rad_trans_2d_angle_model = 4;
    kinetics_settings().use_scrt_2drz = false;
    ClearError();
    setup_rad_rate_rt_angles();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const module_rays_2d& rays = rays_2d_module();
    EXPECT_EQ(rays.num_rays_2d, 192);
    EXPECT_EQ(ray_table_2d().ray_2d_intsect_ray_index(16, 1), 1);
    for (std::int32_t k = 1; k <= rays.num_rays_2d; ++k) EXPECT_GE(rays.ray_2d_num_cells_intsected(k), 1);
}

}  // namespace
