// The XY short characteristics: the refusals of the set-up, the exact planar
// limit of a slab row, the planar solver on thin zones, one zone, mirror
// symmetry, the thick and empty limits, a hollow mesh, and parallel photon
// energies.

#include "engine/los/grid_intersection.h"
#include "engine/radtrans/scrt_sweep_order.h"
#include "engine/radtrans/scrt_xy.h"
#include "engine/state/planck_intensity.h"
#include "tests/engine/radtrans/planar_slab_reference.h"
#include "tests/engine/radtrans/scrt_hand_set_arrays.h"
#include "tests/engine/radtrans/scrt_planar_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using scrt_planar::centre;

class ScrtXySweep : public ::testing::Test {
protected:
    void TearDown() override { scrt_planar::tear_down(); }
};

TEST_F(ScrtXySweep, SlabRowIsTheExactPlanarSolution)
{
    struct order_case {
        std::int32_t order;
        double first, fifth, last;  // the reference's zones 1, 5 and 10
    };
    for (const order_case c : {order_case{4, 1.193769147, 4.918990661, 6.829096330},
                               order_case{6, 1.207598797, 4.926140724, 6.962815386}}) {
        const mesh_2d::mesh_spec mesh = scrt_planar::slab();
        ASSERT_TRUE(scrt_planar::set_up(mesh, c.order)) << engine_error_state.trimmed_message();
        scrt_planar::fields slab(mesh, 4.0F, 0.0F, scrt_planar::zone_number);
        ASSERT_TRUE(slab.sweep()) << engine_error_state.trimmed_message();
        const std::vector<double> reference = planar_slab_reference(slab.source, 4.0, 0.125);
        for (std::size_t i = 0; i < reference.size(); ++i)
            EXPECT_NEAR(slab.mean[i], reference[i], 1e-9 * reference[i]) << "order " << c.order << " zone " << i + 1;
        EXPECT_NEAR(slab.mean[0], c.first, 1e-9 * c.first) << c.order;
        EXPECT_NEAR(slab.mean[4], c.fifth, 1e-9 * c.fifth) << c.order;
        EXPECT_NEAR(slab.mean[9], c.last, 1e-9 * c.last) << c.order;
        scrt_planar::tear_down();
    }
}

// Order 6 projected on x is the planar three-direction set; on thin zones
// (0.005 deep) the XY row matches the planar solver's centre values, zone
// 1 0.37906925 and zone 10 0.40437501 from the three-direction slab with
// nothing incident.
TEST_F(ScrtXySweep, ThinSlabRowMatchesThePlanarThreeDirectionSolution)
{
    const mesh_2d::mesh_spec mesh = scrt_planar::slab();
    ASSERT_TRUE(scrt_planar::set_up(mesh, 6)) << engine_error_state.trimmed_message();
    scrt_planar::fields thin(mesh, 0.04F, 0.0F, scrt_planar::zone_number);
    ASSERT_TRUE(thin.sweep()) << engine_error_state.trimmed_message();
    EXPECT_NEAR(thin.mean[0], 0.37906925, 1e-6 * 0.37906925);
    EXPECT_NEAR(thin.mean[9], 0.40437501, 1e-6 * 0.40437501);
    EXPECT_NEAR(thin.mean[0], 0.37906936, 1e-8);
    EXPECT_NEAR(thin.mean[9], 0.40437513, 1e-8);
}

// One 1 x 0.8 cell, S = 1, kappa = 1: every chord ends on the boundary, so
// each direction gives 1 - exp(-chord / 2) at the centre, the half chord
// reaching the nearer wall: 0.499836545, 0.506942494, 0.505708533 for
// orders 2, 4, 8.
TEST_F(ScrtXySweep, OneCellGivesTheHalfChordSolutionOfEachDirection)
{
    struct order_case {
        std::int32_t order;
        double mean;
    };
    for (const order_case c : {order_case{2, 0.499836545}, order_case{4, 0.506942494}, order_case{8, 0.505708533}}) {
        const mesh_2d::mesh_spec mesh = scrt_planar::rect();
        ASSERT_TRUE(scrt_planar::set_up(mesh, c.order)) << engine_error_state.trimmed_message();
        scrt_planar::fields cell(mesh, 1.0F, 0.0F, scrt_planar::one);
        ASSERT_TRUE(cell.sweep()) << engine_error_state.trimmed_message();
        const angle_set_2d_state& set = angle_set_2d();
        double expected = 0.0;
        for (std::int32_t a = 1; a <= set.num_angles_rr_2d_grid; ++a) {
            const double x = std::abs(set.ray_2d_cos_angle(1, a));
            const double y = set.ray_2d_cos_angle(2, a);
            const double half_chord = std::min(0.5 / x, 0.4 / y);  // centre to the nearest wall
            expected += set.ray_2d_angle_wt(a) * (1.0 - std::exp(-half_chord));
        }
        // The node 0.8 is a single-precision value.
        EXPECT_NEAR(cell.mean[0], expected, 1e-7) << c.order;
        EXPECT_NEAR(cell.mean[0], c.mean, 1e-9 * c.mean) << c.order;
        scrt_planar::tear_down();
    }
}

TEST_F(ScrtXySweep, MirrorSymmetryAndTheThickAndEmptyLimits)
{
    const mesh_2d::mesh_spec mesh = scrt_planar::sym();
    ASSERT_TRUE(scrt_planar::set_up(mesh, 4)) << engine_error_state.trimmed_message();
    scrt_planar::fields field(mesh, 1.7F, 0.0F, [](std::int32_t, centre c) { return 1.0 + std::abs(c.x) + c.y; });
    ASSERT_TRUE(field.sweep()) << engine_error_state.trimmed_message();
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 2; ++column) {
            const double left = field.mean[4 * row + column];
            const double right = field.mean[4 * row + 3 - column];
            EXPECT_NEAR(left, right, 1e-10 * right) << "row " << row << " column " << column;
        }
    for (const double xi : scrt_hand_set::stored_intensities(scrt_2dxy_work())) EXPECT_GE(xi, 0.0);

    double planck = 0.0;
    calc_planckian_intensity(1000.0, 1.0, planck);
    ASSERT_NEAR(planck, 7.57152e16, 1e-5 * 7.57152e16);
    auto uniform = [planck](std::int32_t, centre) { return planck; };
    scrt_planar::fields thick(mesh, 250.0F, 0.0F, uniform);
    ASSERT_TRUE(thick.sweep()) << engine_error_state.trimmed_message();
    for (const double j : thick.mean) EXPECT_NEAR(j / planck, 1.0, 1e-12);

    scrt_planar::fields moderate(mesh, 2.0F, 1.0F, uniform);
    ASSERT_TRUE(moderate.sweep()) << engine_error_state.trimmed_message();
    for (const double xi : scrt_hand_set::stored_intensities(scrt_2dxy_work())) {
        EXPECT_GE(xi, 0.0);
        EXPECT_LE(xi, planck * (1.0 + 1e-15));
    }

    scrt_planar::fields empty(mesh, 0.0F, 0.0F, uniform);
    ASSERT_TRUE(empty.sweep());
    for (const double j : empty.mean) EXPECT_EQ(j, 0.0);
}

// A mesh with a hole: a line that leaves the mesh into the hole ends there,
// as at the surface, so the set-up passes and the zones round the hole see
// vacuum across it.
TEST_F(ScrtXySweep, HollowMeshEndsEachLineAtItsFirstGap)
{
    const mesh_2d::mesh_spec mesh = scrt_planar::hole();
    ASSERT_TRUE(scrt_planar::set_up(mesh, 4)) << engine_error_state.trimmed_message();
    scrt_planar::fields field(mesh, 1.0F, 0.0F, scrt_planar::one);
    ASSERT_TRUE(field.sweep()) << engine_error_state.trimmed_message();
    EXPECT_NEAR(field.mean[0], 0.703655123, 1e-8);
    EXPECT_NEAR(field.mean[1], 0.702209982, 1e-8);
    // The mesh is mirror-symmetric about x = 1.5 and about y = 1.5.
    for (const auto& [a, b] : {std::pair{0, 2}, std::pair{0, 5}, std::pair{0, 7}, std::pair{1, 6}, std::pair{3, 4}})
        EXPECT_NEAR(field.mean[static_cast<std::size_t>(a)], field.mean[static_cast<std::size_t>(b)], 1e-7)
            << a + 1 << " " << b + 1;
    const scrt_work_arrays& f = scrt_2dxy_work();
    for (std::int32_t z = 1; z <= 8; ++z)
        for (std::int32_t a = 1; a <= angle_set_2d().num_angles_rr_2d_grid; ++a)
            for (std::int32_t j = 1; j <= f.num_start_int_pt(z, a); ++j) EXPECT_NE(f.indices_start_int_cell(j, z, a), 0);
}

// Sixteen photon energies on four threads, each with its own scratch, give
// what one thread gives, bit for bit.
TEST_F(ScrtXySweep, PhotonEnergiesSolvedInParallelMatchTheSerialSweep)
{
    const mesh_2d::mesh_spec mesh = scrt_planar::sym();
    ASSERT_TRUE(scrt_planar::set_up(mesh, 4)) << engine_error_state.trimmed_message();
    EXPECT_EQ(scrt_planar::energies_differing_in_parallel(mesh, scrt_2dxy_plan()), 0U);
}

}  // namespace

namespace {

class ScrtXySetup : public ::testing::Test {
protected:
    void TearDown() override
    {
        set_line_grid_intersector(nullptr);
        scrt_planar::tear_down();
    }
};

std::int32_t& traced_lines()
{
    static std::int32_t count = 0;
    return count;
}

// Counts the lines traced and passes them to the grid.
void CountingIntersection(std::int32_t& line, std::int32_t& max_points, std::int32_t& input_type,
                          std::int32_t& copies, los_point& start, los_point& end, std::int32_t& start_zone,
                          std::int32_t& count, std::int32_t* cells, std::int32_t* copy_indices, double* points)
{
    ++traced_lines();
    GetIntersectionOfLineWithGrid(line, max_points, input_type, copies, start, end, start_zone, count, cells,
                                  copy_indices, points);
}

// The refusals of the set-up, in their order: the geometry, the cell
// count, then sector copies before any line is traced. Four directions
// pass the angle checks (no interpolated directions to bound).
TEST_F(ScrtXySetup, RefusalsComeInTheirOrderBeforeAnyLineIsTraced)
{
    const std::string tracing = "Exception thrown in -scrt_2dxy_setup_ray_intsections-: ";
    struct refusal {
        const char* name;
        std::int32_t geometry, adjacent, copies;
        std::int32_t code;
        std::string message;
    };
    const refusal cases[] = {
        {"RZ geometry", 221, 3, 1, 1,
         "FATAL ERROR:  Bad value for <geometry_type>:       221   [Exception thrown in -scrt_2dxy_set_rt_angle_grid-]"},
        {"no adjacent cells", 211, 0, 2, 9999, tracing + "scrt_2dxy_num_adjacent_rt_cells <= 0"},
        {"two copies", 211, 3, 2, 9999, tracing + "num_sym_plasma_comps > 1."},
        {"four directions", 211, 3, 1, 0, ""},
    };
    set_line_grid_intersector(&CountingIntersection);
    for (const refusal& c : cases) {
        mesh_2d::mesh_spec mesh = scrt_planar::rect();
        mesh.geometry = c.geometry;
        ASSERT_TRUE(mesh_2d::load_mesh(mesh));
        kinetics_settings().rad_trans_2d_angle_model = 2;
        kinetics_settings().scrt_2dxy_num_adjacent_rt_cells = c.adjacent;
        run_control_values().num_sym_plasma_comps = c.copies;
        traced_lines() = 0;
        engine_error_state = engine_error_record{};
        scrt_2dxy_set_rt_angle_grid();
        EXPECT_EQ(engine_error_state.error_code, c.code) << c.name;
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message) << c.name;
        if (c.code != 0) {
            EXPECT_EQ(traced_lines(), 0) << c.name;
        } else {
            EXPECT_EQ(angle_set_2d().num_angles_rr_2d_grid, 4);
            EXPECT_EQ(traced_lines(), 8);
        }
        scrt_planar::tear_down();
    }
}

// A grid without zones has no rays: the pass limit is 0 and the minus
// order stops at its first pass.
TEST_F(ScrtXySetup, EmptyGridStopsTheOrderAtItsFirstPass)
{
    ASSERT_TRUE(scrt_planar::set_up(scrt_planar::rect(), 2));
    plasma_module().num_zones = 0;
    scrt_work_arrays& f = scrt_2dxy_work();
    f.num_rays = 0;
    build_scrt_sweep_plan(f, scrt_xy_rules, scrt_2dxy_plan());
    engine_error_state = engine_error_record{};
    scrt_2dxy_get_rt_index_order();
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -scrt_2dxy_get_rt_index_order-: in (-) "
                                                    "direction: loop_counter > 2 * scrt_2dxy_num_rays");
}

// Hand-set arrays: two zones, two directions, every side on the boundary
// but where a case says otherwise.
class ScrtXyIncoming : public ::testing::Test {
protected:
    void SetUp() override
    {
        scrt_hand_set::set_up_two_zones(scrt_hand_set::xy(), 3);
    }
    void TearDown() override { scrt_hand_set::tear_down(scrt_hand_set::xy()); }
    double incoming_minus(std::int32_t mzon, std::int32_t iangle)
    {
        build_scrt_sweep_plan(scrt_2dxy_work(), scrt_xy_rules, scrt_2dxy_plan());
        engine_error_state = engine_error_record{};
        double value = -7.0;
        scrt_2dxy_get_ximinus_after(kappa.data(), sigma.data(), source.data(), mzon, iangle, value);
        return value;
    }
    std::vector<double> source{2.0, 3.0};
    std::vector<float> kappa{1.0F, 0.5F};
    std::vector<float> sigma{0.0F, 0.5F};
};

// Ray (1, 1) takes its minus value from zone 2's ray in direction 1,
// entering 1.0 and leaving 3.0: a thin cell clipped by less than 0.04 of
// its chord is interpolated; a ratio of exactly 0.04, or a depth of
// exactly 1.0, takes the leaving value.
TEST_F(ScrtXyIncoming, ThinNeighbourClippedByTheRayIsInterpolated)
{
    struct clip_case {
        double tau, ratio, expected;
    };
    const clip_case cases[] = {
        {0.5, 0.02, 1.0 + 0.02 * 2.0},
        {0.5, 0.04, 3.0},
        {1.0, 0.02, 3.0},
        {1.5, 0.5, 3.0},
    };
    scrt_work_arrays& f = scrt_2dxy_work();
    f.indices_end_int_cell(1, 1, 1) = 2;
    f.ximinus_after(2, 1) = 1.0;
    f.ximinus_before(2, 1) = 3.0;
    for (const clip_case& c : cases) {
        f.tau(2, 1) = c.tau;
        f.dl_ratio_after(1, 1) = c.ratio;
        EXPECT_DOUBLE_EQ(incoming_minus(1, 1), c.expected) << "tau " << c.tau << " ratio " << c.ratio;
        EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    }
    f.dl_ratio_after(1, 1) = 0.0;
    EXPECT_EQ(incoming_minus(1, 1), -7.0);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -scrt_2dxy_get_ximinus_after-: dl_ratio_after <= 0");
}

// An end list of three points that ends at the boundary starts from 0.0
// and picks up the two recorded cells, the far one first.
TEST_F(ScrtXyIncoming, ListEndingAtTheBoundaryStartsFromVacuum)
{
    scrt_work_arrays& f = scrt_2dxy_work();
    f.num_end_int_pt(1, 2) = 3;
    f.indices_end_int_cell(1, 1, 2) = 2;
    f.indices_end_int_cell(2, 1, 2) = 1;
    f.indices_end_int_cell(3, 1, 2) = -1;
    f.dl_end_int_cell(1, 1, 2) = 0.3;  // through zone 2, extinction 1.0
    f.dl_end_int_cell(2, 1, 2) = 0.7;  // through zone 1, extinction 1.0
    const double far = 2.0 * (1.0 - std::exp(-0.7));
    const double expected = far * std::exp(-0.3) + 3.0 * (1.0 - std::exp(-0.3));
    EXPECT_NEAR(incoming_minus(1, 2), expected, 1e-15);
    // A single point on the boundary keeps the vacuum value.
    f.ximinus_after(2, 2) = 0.0;
    EXPECT_EQ(incoming_minus(2, 2), 0.0);
}

// Two rays that wait on each other: the passes stop changing with rays
// left, and the order names the shortfall.
TEST_F(ScrtXyIncoming, CycleOfRaysStopsTheOrder)
{
    scrt_work_arrays& f = scrt_2dxy_work();
    f.indices_end_int_cell(1, 1, 1) = 2;
    f.indices_end_int_cell(1, 2, 1) = 1;
    build_scrt_sweep_plan(f, scrt_xy_rules, scrt_2dxy_plan());
    scrt_2dxy_init_xi();
    scrt_2dxy_set_boundary_xi();
    engine_error_state = engine_error_record{};
    scrt_2dxy_get_rt_index_order();
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -scrt_2dxy_get_rt_index_order-: in (-) direction: ray_index <> scrt_2dxy_num_rays");
}

// The ratio of a side is the path through its last cell over that cell's
// own chord in the same direction; -1.0 at the boundary, and 1.0 (the
// leaving value) for a cell whose chord is 0.
TEST_F(ScrtXyIncoming, RatiosOfTheChordEnds)
{
    scrt_work_arrays& f = scrt_2dxy_work();
    f.indices_start_int_cell(1, 1, 1) = 2;
    f.dl_beyond_start_int_cells(1, 1) = 0.25;
    f.intsected_cell_dl(2, 1) = 0.5;
    f.indices_end_int_cell(1, 1, 2) = 2;
    f.dl_beyond_end_int_cells(1, 2) = 0.25;
    f.intsected_cell_dl(2, 2) = 0.0;
    scrt_2dxy_get_dl_ratios();
    EXPECT_EQ(f.dl_ratio_before(1, 1), 0.5);
    EXPECT_EQ(f.dl_ratio_after(1, 2), 1.0);
    EXPECT_EQ(f.dl_ratio_before(2, 1), -1.0);
    EXPECT_EQ(f.dl_ratio_after(1, 1), -1.0);
}

}  // namespace
