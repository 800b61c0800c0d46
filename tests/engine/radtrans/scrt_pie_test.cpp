// The pie-slice short characteristics: long characteristics on a square of
// four slices, the set-up's invariants and capacity, the refusals, the
// interpolation rule at an inner side, wedge cells, a ring of slices round
// an empty middle, the limits, and parallel photon energies.

#include "engine/los/grid_intersection.h"
#include "engine/radtrans/scrt_pie.h"
#include "engine/radtrans/scrt_sweep_order.h"
#include "engine/radtrans/angle_grid_1d.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/planck_intensity.h"
#include "tests/engine/radtrans/scrt_planar_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using scrt_planar::centre;

class ScrtPieSweep : public ::testing::Test {
protected:
    void TearDown() override { scrt_planar::tear_down(); }
};

// Slice 1 = [0, 1]^2 cut at x = x_cut and y = y_cut; four slices tile
// [-1, 1]^2.
mesh_2d::mesh_spec square_slice(double x_cut, double y_cut)
{
    return scrt_planar::pie(scrt_planar::xy_mesh({0, x_cut, 1}, {0, y_cut, 1}), 4);
}

// The zone (1..4) of the square of four slices at a point inside it.
std::int32_t square_zone(double x, double y, double x_cut, double y_cut)
{
    // Turn the point back into slice 1 by quarter turns.
    while (!(x >= 0.0 && y >= 0.0)) {
        const double turned_x = y;
        y = -x;
        x = turned_x;
    }
    return (x < x_cut ? 1 : 2) + (y < y_cut ? 0 : 2);
}

// The formal solution from the edge of the square to a zone centre along
// one half-line (direction sign * Omega), uniform extinction kappa: the
// exact long characteristic, cut wherever the line crosses any wall of any
// slice.
double long_characteristic(centre c, const double omega[3], double sign, double kappa,
                           const std::vector<double>& source, double x_cut, double y_cut)
{
    const double dx = sign * omega[0];
    const double dy = sign * omega[1];
    std::vector<double> breaks = {0.0};
    const double exit_x = dx > 0 ? (1.0 - c.x) / dx : dx < 0 ? (-1.0 - c.x) / dx : 1e30;
    const double exit_y = dy > 0 ? (1.0 - c.y) / dy : dy < 0 ? (-1.0 - c.y) / dy : 1e30;
    const double exit = std::min(exit_x, exit_y);
    for (const double wall : {x_cut, y_cut}) {
        for (const double line : {wall, -wall}) {
            if (dx != 0) breaks.push_back((line - c.x) / dx);
            if (dy != 0) breaks.push_back((line - c.y) / dy);
        }
    }
    if (dx != 0) breaks.push_back(-c.x / dx);
    if (dy != 0) breaks.push_back(-c.y / dy);
    breaks.push_back(exit);
    std::sort(breaks.begin(), breaks.end());
    double intensity = 0.0;
    double depth = 0.0;
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        const double t0 = std::max(breaks[i], 0.0);
        const double t1 = std::min(breaks[i + 1], exit);
        if (t1 <= t0) continue;
        const double middle = 0.5 * (t0 + t1);
        const double s = source[static_cast<std::size_t>(square_zone(c.x + middle * dx, c.y + middle * dy, x_cut, y_cut) - 1)];
        intensity += s * std::exp(-kappa * depth) * (1.0 - std::exp(-kappa * (t1 - t0)));
        depth += t1 - t0;
    }
    return intensity;
}

std::vector<double> long_characteristics_mean(const std::vector<double>& source, double kappa, double x_cut, double y_cut)
{
    const angle_set_2d_state& set = angle_set_2d();
    std::vector<double> mean;
    for (std::int32_t z = 1; z <= 4; ++z) {
        const centre c{z % 2 == 1 ? 0.5 * x_cut : 0.5 * (1.0 + x_cut), z <= 2 ? 0.5 * y_cut : 0.5 * (1.0 + y_cut)};
        double j = 0.0;
        for (std::int32_t a = 1; a <= set.num_angles_rr_2d_grid; ++a) {
            const double omega[3] = {set.ray_2d_cos_angle(1, a), set.ray_2d_cos_angle(2, a), set.ray_2d_cos_angle(3, a)};
            j += set.ray_2d_angle_wt(a) * 0.5 *
                 (long_characteristic(c, omega, -1.0, kappa, source, x_cut, y_cut) +
                  long_characteristic(c, omega, 1.0, kappa, source, x_cut, y_cut));
        }
        mean.push_back(j);
    }
    return mean;
}

// K = 5 is more than any half-line crosses in slice 1, so every side is a
// boundary side: every ray is placed in the first pass of each sense, in
// zone-major order, and J is the exact formal solution along each whole
// line to the edge of the square. The cuts keep every line clear of the
// grid's wall slack near the corners, which on the 0.45 x 0.6 cut lets some
// lines that leave through one wall re-enter through the plane of the next.
TEST_F(ScrtPieSweep, SquareOfFourSlicesGivesTheLongCharacteristics)
{
    constexpr double x_cut = 0.5;
    constexpr double y_cut = 0.75;
    const mesh_2d::mesh_spec mesh = square_slice(x_cut, y_cut);
    ASSERT_TRUE(scrt_planar::set_up(mesh, 4, 5)) << engine_error_state.trimmed_message();
    const scrt_sweep_plan& plan = scrt_2dpi_plan();
    const scrt_work_arrays& f = scrt_2dpi_work();
    for (std::int32_t r = 1; r <= plan.num_rays(); ++r) {
        const std::int32_t zone = (r - 1) / 12 + 1;
        const std::int32_t angle = (r - 1) % 12 + 1;
        EXPECT_EQ(f.mzon_minus_index(r), zone);
        EXPECT_EQ(f.iangle_minus_index(r), angle);
        EXPECT_EQ(f.mzon_plus_index(r), zone);
        EXPECT_EQ(f.iangle_plus_index(r), angle);
    }
    for (const std::vector<double>& source : {std::vector<double>{1, 1, 1, 1}, std::vector<double>{1, 2, 3, 4}}) {
        scrt_planar::fields field(mesh, 2.0F, 0.0F, [&source](std::int32_t z, centre) { return source[z - 1]; });
        ASSERT_TRUE(field.sweep()) << engine_error_state.trimmed_message();
        const std::vector<double> reference = long_characteristics_mean(source, 2.0, x_cut, y_cut);
        for (std::size_t z = 0; z < 4; ++z)
            EXPECT_NEAR(field.mean[z], reference[z], 1e-7 * reference[z]) << "zone " << z + 1;
    }
}

// What a successful set-up leaves on every side of every ray, on a mesh of
// inner and boundary sides.
TEST_F(ScrtPieSweep, SetUpKeepsItsInvariantsAndTheExactCapacity)
{
    const mesh_2d::mesh_spec mesh = square_slice(0.4, 0.7);
    ASSERT_TRUE(scrt_planar::set_up(mesh, 4, 1)) << engine_error_state.trimmed_message();
    const scrt_work_arrays& f = scrt_2dpi_work();
    const std::int32_t p = f.num_points;
    std::int32_t largest = 0;
    std::int32_t inner = 0;
    for (const bool start : {true, false})
        for (std::int32_t z = 1; z <= 4; ++z)
            for (std::int32_t a = 1; a <= 12; ++a) {
                const std::int32_t s = start ? f.num_start_short_rt_cells(z, a) : f.num_end_short_rt_cells(z, a);
                const std::int32_t m = start ? f.num_start_int_pt_slice_1(z, a) : f.num_end_int_pt_slice_1(z, a);
                const std::int32_t q = start ? f.num_start_int_pt_slice_n(z, a) : f.num_end_int_pt_slice_n(z, a);
                const auto& cells = start ? f.indices_start_int_cell : f.indices_end_int_cell;
                const auto& slices = start ? f.indices_start_int_pieslice : f.indices_end_int_pieslice;
                EXPECT_TRUE(s >= 0 && s <= 1 && s <= m && q >= 0 && m + q + 1 <= p);
                largest = std::max(largest, m + q + 1);
                inner += s;
                for (std::int32_t k = 1; k <= m + q; ++k) {
                    EXPECT_TRUE(cells(k, z, a) >= 1 && cells(k, z, a) <= 4);
                    EXPECT_TRUE(slices(k, z, a) >= 1 && slices(k, z, a) <= 4);
                    EXPECT_EQ(slices(k, z, a) == 1, k <= m) << z << " " << a << " " << k;
                    if (k <= m) {
                        EXPECT_NE(cells(k, z, a), z);
                    }
                }
                EXPECT_EQ(cells(m + q + 1, z, a), -1);
                EXPECT_EQ(slices(m + q + 1, z, a), -1);
            }
    EXPECT_EQ(largest, p);
    EXPECT_GT(inner, 0);
}

// The refusals: the driver's geometry, one slice, and a sweep whose zones
// differ from the transfer zones, before J is touched.
TEST_F(ScrtPieSweep, RefusalsNameTheirRoutine)
{
    mesh_2d::mesh_spec xy = scrt_planar::square();
    xy.geometry = 211;
    ASSERT_TRUE(mesh_2d::load_mesh(xy));
    kinetics_settings().use_scrt_2dpi = true;
    engine_error_state = engine_error_record{};
    scrt_2dpi_set_rt_angle_grid();
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Bad value for <geometry_type>:       211   [Exception thrown in -scrt_2dpi_set_rt_angle_grid-]");
    scrt_planar::tear_down();

    EXPECT_FALSE(scrt_planar::set_up(scrt_planar::pie(scrt_planar::rect(), 1), 4));
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -scrt_2dpi_get_max_num_rt_cells-: scrt_2dpi_num_pieslices <= 1");
    scrt_planar::tear_down();

    const mesh_2d::mesh_spec mesh = scrt_planar::ring();
    ASSERT_TRUE(scrt_planar::set_up(mesh, 4, 1)) << engine_error_state.trimmed_message();
    photon_grid_module().num_rad_trans_zones = 2;
    scrt_planar::fields field(mesh, 1.0F, 0.0F, scrt_planar::one);
    EXPECT_FALSE(field.sweep());
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -scrt_2dpi_ang_averaged-: num_zones /= num_rad_trans_zones");
    EXPECT_EQ(field.mean[0], -7.0);
}

// A ring of four copies round an empty middle: a line that leaves the cell
// crosses the gap before any copy, so the gap ends it and J is that of an
// isolated 1 x 0.8 cell (the XY one-cell value, 0.506942494 at order 4).
TEST_F(ScrtPieSweep, RingOfSlicesEndsEachLineAtTheEmptyMiddle)
{
    const mesh_2d::mesh_spec mesh = scrt_planar::ring();
    ASSERT_TRUE(scrt_planar::set_up(mesh, 4, 1)) << engine_error_state.trimmed_message();
    scrt_planar::fields field(mesh, 1.0F, 0.0F, scrt_planar::one);
    ASSERT_TRUE(field.sweep()) << engine_error_state.trimmed_message();
    EXPECT_NEAR(field.mean[0], 0.506942494, 1e-9);
}

// Wedge cells: the start side of ray (zone 2, angle 5) is inner, its short
// cell zone 1, and its path through zone 1 is 1.1781 times zone 1's own
// chord (tau 0.5055 < 1). The literal rule would extrapolate past the value
// leaving zone 1; the incoming value is that leaving value. Angle 7 alike.
TEST_F(ScrtPieSweep, RayThroughTheWidePartOfAWedgeTakesTheLeavingValue)
{
    const mesh_2d::mesh_spec mesh = scrt_planar::wedge();
    ASSERT_TRUE(scrt_planar::set_up(mesh, 4, 1)) << engine_error_state.trimmed_message();
    scrt_planar::fields field(mesh, 1.0F, 0.0F, scrt_planar::one);
    ASSERT_TRUE(field.sweep()) << engine_error_state.trimmed_message();
    const scrt_work_arrays& f = scrt_2dpi_work();
    for (const std::int32_t a : {5, 7}) {
        EXPECT_EQ(f.num_start_short_rt_cells(2, a), 1);
        EXPECT_EQ(f.indices_start_int_cell(1, 2, a), 1);
        EXPECT_NEAR(f.dl_ratio_before(2, a), 1.1781, 1e-4);
        EXPECT_NEAR(f.tau(1, a), 0.5055, 1e-4);
        EXPECT_NEAR(f.xiplus_before(2, a), f.xiplus_after(1, a), 1e-14 * f.xiplus_after(1, a)) << a;
    }
}

TEST_F(ScrtPieSweep, ThickAndEmptyLimits)
{
    const mesh_2d::mesh_spec mesh = square_slice(0.4, 0.7);
    ASSERT_TRUE(scrt_planar::set_up(mesh, 4)) << engine_error_state.trimmed_message();
    double planck = 0.0;
    calc_planckian_intensity(1000.0, 1.0, planck);
    auto uniform = [planck](std::int32_t, centre) { return planck; };
    scrt_planar::fields thick(mesh, 250.0F, 0.0F, uniform);
    ASSERT_TRUE(thick.sweep()) << engine_error_state.trimmed_message();
    for (const double j : thick.mean) EXPECT_NEAR(j / planck, 1.0, 1e-12);
    scrt_planar::fields empty(mesh, 0.0F, 0.0F, uniform);
    ASSERT_TRUE(empty.sweep());
    for (const double j : empty.mean) EXPECT_EQ(j, 0.0);
}

// Sixteen photon energies on four threads, each with its own scratch, give
// what one thread gives, bit for bit.
TEST_F(ScrtPieSweep, PhotonEnergiesSolvedInParallelMatchTheSerialSweep)
{
    const mesh_2d::mesh_spec mesh = square_slice(0.4, 0.7);
    ASSERT_TRUE(scrt_planar::set_up(mesh, 4, 1)) << engine_error_state.trimmed_message();
    EXPECT_EQ(scrt_planar::energies_differing_in_parallel(mesh, scrt_2dpi_plan()), 0U);
}

// Hand-set arrays: two zones, one direction, K = 1; the plus value of ray
// (2, 1) comes from zone 1's ray, entering y and leaving x.
class ScrtPieIncoming : public ::testing::Test {
protected:
    void SetUp() override
    {
        angle_set_2d_state& set = angle_set_2d();
        allocate_r8_2d(set.ray_2d_cos_angle, "ray_2d_cos_angle", "test", 3, 1, 0.0);
        allocate_r8_1d(set.ray_2d_angle_wt, "ray_2d_angle_wt", "test", 1, 1.0);
        set.num_angles_rr_2d_grid = 1;
        set.ray_2d_cos_angle(1, 1) = 1.0;
        plasma_module().num_zones = 2;
        kinetics_settings().scrt_2dpi_num_adjacent_rt_cells = 1;
        scrt_work_arrays& f = scrt_2dpi_work();
        f.num_rays = 2;
        f.num_points = 2;
        alloc_scrt_2dpi();
        for (std::int32_t z = 1; z <= 2; ++z) {
            f.indices_start_int_cell(1, z, 1) = -1;
            f.indices_end_int_cell(1, z, 1) = -1;
        }
        f.num_start_short_rt_cells(2, 1) = 1;
        f.num_start_int_pt_slice_1(2, 1) = 1;
        f.indices_start_int_cell(1, 2, 1) = 1;
        f.indices_start_int_cell(2, 2, 1) = -1;
    }
    void TearDown() override
    {
        dealloc_scrt_2dpi();
        release_2d_radtrans_angles();
        plasma_module().num_zones = 0;
        kinetics_settings().scrt_2dpi_num_adjacent_rt_cells = 3;
        engine_error_state = engine_error_record{};
    }
    std::vector<double> source{0.0, 0.0};
    std::vector<float> kappa{1.0F, 1.0F};
    std::vector<float> sigma{0.0F, 0.0F};
};

// A thin cell or a clipped one is interpolated (either suffices), and never
// past the value leaving it: a ratio above 1, where the ray crosses a wide
// part of the cell, gives that leaving value.
TEST_F(ScrtPieIncoming, InterpolationAlongTheUpwindChordStopsAtItsEnd)
{
    struct rule_case {
        double tau, ratio, leaving, entering, expected;
    };
    const rule_case cases[] = {
        {0.5, 0.9, 1.0, 0.2, 0.2 + 0.9 * 0.8},
        {1.0, 0.04, 1.0, 0.2, 1.0},
        {0.999, 0.04, 1.0, 0.2, 0.2 + 0.04 * 0.8},
        {1.5, 0.03, 1.0, 0.2, 0.2 + 0.03 * 0.8},
        {1.5, 0.5, 1.0, 0.2, 1.0},
        {0.9, 1.72, 0.2, 1.0, 0.2},  // the literal rule: -0.376 and an error
        {0.9, 1.72, 1.0, 0.2, 1.0},  // the literal rule: 1.576
    };
    scrt_work_arrays& f = scrt_2dpi_work();
    for (const rule_case& c : cases) {
        f.tau(1, 1) = c.tau;
        f.dl_ratio_before(2, 1) = c.ratio;
        f.xiplus_after(1, 1) = c.leaving;
        f.xiplus_before(1, 1) = c.entering;
        build_scrt_sweep_plan(f, scrt_pie_rules, scrt_2dpi_plan());
        engine_error_state = engine_error_record{};
        double value = -7.0;
        scrt_2dpi_get_xiplus_before(kappa.data(), sigma.data(), source.data(), 2, 1, value);
        EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_NEAR(value, c.expected, 1e-15) << "tau " << c.tau << " ratio " << c.ratio;
    }
    f.dl_ratio_before(2, 1) = -0.5;
    build_scrt_sweep_plan(f, scrt_pie_rules, scrt_2dpi_plan());
    double value = -7.0;
    scrt_2dpi_get_xiplus_before(kappa.data(), sigma.data(), source.data(), 2, 1, value);
    EXPECT_EQ(value, -7.0);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -scrt_2dpi_get_xiplus_before-: at short-rt boundary: dl_ratio_before < 0");
}

}  // namespace

namespace {

// Lines traced so far; the first 2R (the capacity pass) leave the ring's
// cell at once, the later ones cross two more cells.
std::int32_t& lines_traced()
{
    static std::int32_t count = 0;
    return count;
}

void GrowingIntersection(std::int32_t& /*line*/, std::int32_t& /*max_points*/, std::int32_t& /*input_type*/,
                         std::int32_t& /*copies*/, los_point& start, los_point& /*end*/, std::int32_t& start_zone,
                         std::int32_t& count, std::int32_t* cells, std::int32_t* copy_indices, double* points)
{
    const bool capacity_pass = ++lines_traced() <= 2 * angle_set_2d().num_angles_rr_2d_grid;
    count = capacity_pass ? 2 : 4;
    for (std::int32_t k = 0; k < count; ++k) {
        cells[k] = k + 1 < count ? start_zone : 0;
        copy_indices[k] = 1 + (k > 1 ? 1 : 0);
        for (std::size_t d = 0; d < 3; ++d) points[3 * k + d] = start[d] + 0.1 * k;
    }
}

// The tracing pass writes no more kept points than the capacity pass
// found room for, whatever the intersection returns the second time.
TEST(ScrtPieTracing, MoreKeptPointsThanTheCapacityAreRefusedBeforeAnyWrite)
{
    ASSERT_TRUE(mesh_2d::load_mesh(scrt_planar::ring()));
    kinetics_settings().rad_trans_2d_angle_model = 4;
    kinetics_settings().scrt_2dpi_num_adjacent_rt_cells = 1;
    run_control_values().num_sym_plasma_comps = 4;
    run_control_values().scrt_2dpi_num_pieslices = 4;
    lines_traced() = 0;
    set_line_grid_intersector(&GrowingIntersection);
    engine_error_state = engine_error_record{};
    scrt_2dpi_set_rt_angle_grid();
    set_line_grid_intersector(nullptr);
    EXPECT_EQ(scrt_2dpi_work().num_points, 1);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -scrt_2dpi_setup_ray_intsections-:  "
                                                    "num_intersections_pts - 1 > scrt_2dpi_max_num_rt_int_pts");
    EXPECT_EQ(scrt_2dpi_work().num_start_int_pt_slice_1(1, 1), 0);
    scrt_planar::tear_down();
}

}  // namespace
