// The grid directions at the chord ends of the RZ short characteristics:
// the turn into the meridian plane, the nearest-direction search, and the
// path-length ratios on hand-set work arrays.

#include "engine/hydro/simulation_data_phase.h"
#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/scrt_interpolation_directions.h"
#include "engine/radtrans/scrt_ray_intersections.h"
#include "engine/radtrans/scrt_work_arrays.h"
#include "engine/radtrans/short_characteristics.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "tests/engine/radtrans/mesh_2d_fixture.h"
#include "tests/engine/radtrans/scrt_hand_set_arrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vec3 = std::array<double, 3>;

// A grid of the given directions, equal weights.
void SetDirections(const std::vector<vec3>& directions)
{
    // The angle set is shared by the whole program, so a grid placed here stays in force until
    // TearDown releases it.
    angle_set_2d_state& set = angle_set_2d();
    const auto n = static_cast<std::int32_t>(directions.size());
    allocate_r8_2d(set.ray_2d_cos_angle, "ray_2d_cos_angle", "test", 3, n, 0.0);
    allocate_r8_1d(set.ray_2d_angle_wt, "ray_2d_angle_wt", "test", n, 1.0 / n);
    set.num_angles_rr_2d_grid = n;
    // The work arrays count from 1 and the vector from 0, hence the two shifts; direction a of the
    // grid is directions[a - 1].
    for (std::int32_t a = 1; a <= n; ++a)
        for (std::int32_t i = 1; i <= 3; ++i)
            set.ray_2d_cos_angle(i, a) = directions[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(i - 1)];
}

// Unit vector at the given angle from (0, 1, 0), positive towards -x. Its straight-line distance
// from (0, 1, 0) is 2 sin(angle / 2), so an angle of 2 asin(0.05) lies at a distance of 0.1.
vec3 TurnedInXY(double angle)
{
    return {-std::sin(angle), std::cos(angle), 0.0};
}

class ScrtRzInterpolation : public ::testing::Test {
protected:
    void TearDown() override
    {
        // One test raises this count to 2, while the refusal test passes room for a single
        // direction and weight, so it must be back at 1 before the next test runs.
        scrt_2drz_work().num_angles_interpol = 1;
        dealloc_scrt_2drz();
        release_2d_radtrans_angles();
        engine_error_state = engine_error_record{};
    }
};

// The turn takes the point's own radial direction as x', giving x' = (x ox + y oy) / rho and y' =
// (x oy - y ox) / rho, with z untouched. At (0, 2) this makes (0.3, 0.5) into (0.5, -0.3); at (2,
// 0) nothing changes. On the axis rho is 0 and no radial direction exists, so the direction must
// come back as it was.
TEST_F(ScrtRzInterpolation, DirectionTurnsIntoTheMeridianPlaneOfThePoint)
{
    const vec3 omega = {0.3, 0.5, std::sqrt(1 - 0.34)};
    EXPECT_EQ(scrt_2drz_adjusted_direction({0.0, 2.0, 1.0}, omega), (vec3{0.5, -0.3, omega[2]}));
    EXPECT_EQ(scrt_2drz_adjusted_direction({2.0, 0.0, 1.0}, omega), omega);
    EXPECT_EQ(scrt_2drz_adjusted_direction({0.0, 0.0, 1.0}, omega), omega);
}

// Along every traced line rho * y' is r_centre * y, so y' >= 0.
TEST_F(ScrtRzInterpolation, TurnedDirectionsOfTracedLinesKeepTheirMomentAboutTheAxis)
{
    ASSERT_TRUE(mesh_2d::load_mesh(mesh_2d::grid4()));
    kinetics_settings().rad_trans_2d_angle_model = 4;
    kinetics_settings().scrt_2drz_num_adjacent_rt_cells = 3;
    simulation_data_scratch().characteristic_grid_size = 1.0;
    engine_error_state = engine_error_record{};
    set_2d_radtrans_angles();
    // 16 zones times the 12 directions of order 4; the count has to be set before the arrays are
    // allocated.
    scrt_2drz_work().num_rays = 16 * 12;
    alloc_scrt_2drz();
    scrt_2drz_setup_ray_intsections();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const scrt_work_arrays& f = scrt_2drz_work();
    const angle_set_2d_state& set = angle_set_2d();
    for (std::int32_t z = 1; z <= 16; ++z) {
        // Zones run along r first, four to a row of width 0.25: zone 6 has (6 - 1) % 4 = 1 and its
        // centre at 0.375.
        const double r_centre = 0.25 * ((z - 1) % 4) + 0.125;
        for (std::int32_t a = 1; a <= 12; ++a) {
            const vec3 omega = {set.ray_2d_cos_angle(1, a), set.ray_2d_cos_angle(2, a), set.ray_2d_cos_angle(3, a)};
            for (const auto* side : {&f.r_start_int_pt, &f.r_end_int_pt}) {
                const std::int32_t n = side == &f.r_start_int_pt ? f.num_start_int_pt(z, a) : f.num_end_int_pt(z, a);
                // The point count doubles as the index of the last point on the side, the one
                // where the incoming intensity is needed.
                const vec3 p = {(*side)(1, n, z, a), (*side)(2, n, z, a), (*side)(3, n, z, a)};
                const vec3 turned = scrt_2drz_adjusted_direction(p, omega);
                const double rho = std::hypot(p[0], p[1]);
                // x oy - y ox is the same at every point of a straight line, and the line passes
                // through (r_centre, 0), so its value there fixes y' at both ends.
                EXPECT_NEAR(rho * turned[1], r_centre * omega[1], 1e-12 * r_centre * omega[1]);
                // A turn about the axis keeps the length, so the comparison is with the grid
                // direction's own length and not with 1.
                EXPECT_NEAR(std::hypot(turned[0], turned[1], turned[2]), std::hypot(omega[0], omega[1], omega[2]),
                            1e-12);
            }
        }
    }
    scrt_2drz_get_iangle_interpol();
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
}

TEST_F(ScrtRzInterpolation, NearestDirectionsAreWeightedByInverseDistance)
{
    // Chords 0.1 and 0.3 from (0, 1, 0) on either side in the xy plane.
    const double near = 2 * std::asin(0.05), far = 2 * std::asin(0.15);
    // The two neighbours sit at indices 4 and 2, the nearer one last, so the result cannot come
    // from grid order.
    SetDirections({{0, 0, 1}, TurnedInXY(-far), {1, 0, 0}, TurnedInXY(near)});
    scrt_2drz_work().num_angles_interpol = 2;
    std::int32_t directions[2] = {};
    double weights[2] = {};
    scrt_2drz_get_iangle_closest({0, 1, 0}, directions, weights);
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(directions[0], 4);
    EXPECT_EQ(directions[1], 2);
    // Inverse distances 1 / 0.1 = 10 and 1 / 0.3 = 3.33 sum to 13.33, which gives 0.75 and 0.25.
    EXPECT_NEAR(weights[0], 0.75, 1e-12);
    EXPECT_NEAR(weights[1], 0.25, 1e-12);

    // An exact match has distance 0, where an inverse has no value; it takes the whole weight and
    // the second direction gets none.
    scrt_2drz_get_iangle_closest({1, 0, 0}, directions, weights);
    EXPECT_EQ(directions[0], 3);
    EXPECT_EQ(weights[0], 1.0);
    EXPECT_EQ(weights[1], 0.0);
}

TEST_F(ScrtRzInterpolation, SearchRefusesDirectionsOutsideTheHalfSpaceOrOffUnitLength)
{
    SetDirections({{0, 1, 0}, {1, 0, 0}});
    const std::string thrown = "Exception thrown in -scrt_2drz_get_iangle_closest-: ";
    // The search itself allows no negative y, not even -1e-12. The length has some slack: an
    // excess of 5e-5 passes and one of 2e-4 is refused.
    const std::pair<vec3, std::string> cases[] = {
        {{0, -1.0e-12, 1}, "negative value for y-component of given angle-direction"},
        {{0, 1.0002, 0}, "given angle-direction not normalized to one"},
        {{0, 1.00005, 0}, ""},
    };
    for (const auto& [direction, detail] : cases) {
        engine_error_state = engine_error_record{};
        std::int32_t found = 0;
        double weight = 0;
        scrt_2drz_get_iangle_closest(direction, &found, &weight);
        EXPECT_EQ(engine_error_state.trimmed_message(), detail.empty() ? "" : thrown + detail);
    }
}

// Zone 1's start side ends in zone 2 with a path of 0.3; zone 2's own
// chords along the two directions are 0.6 and 0 (a degenerate cell).
struct RatioCase {
    const char* name;
    vec3 last_point;
    std::int32_t last_cell;
    // Expected direction and ratio; the refused case leaves them at 0 because they are not
    // compared.
    std::int32_t direction;
    double ratio;
    std::string error;
};

TEST_F(ScrtRzInterpolation, PathRatiosCompareTheRayWithTheUpwindCellsOwnChord)
{
    SetDirections({{1, 0, 0}, {0, 1, 0}});
    plasma_module().num_zones = 2;
    kinetics_settings().scrt_2drz_num_adjacent_rt_cells = 1;
    scrt_2drz_work().num_rays = 4;
    // With Omega = (1, 0, 0) the turn gives y' = -y / rho. The point (0, -2) therefore turns to
    // (0, 1, 0), direction 2, whose chord of 0 yields a ratio of 1 instead of a division by zero.
    // Direction 1 gives 0.3 / 0.6 = 0.5. A y' of -5e-5 is accepted, one of -2e-4 is not.
    const RatioCase cases[] = {
        {"on the meridian plane", {2, 0, 0}, 2, 1, 0.5, ""},
        {"turned to the other direction", {0, -2, 0}, 2, 2, 1.0, ""},
        {"slightly negative turn taken as positive", {1, 5e-5, 0}, 2, 1, 0.5, ""},
        {"boundary", {2, 0, 0}, -1, 1, -1.0, ""},
        {"turned below the half-space", {1, 2e-4, 0}, 2, 0, 0.0,
         "Exception thrown in -scrt_2drz_get_iangle_interpol-: negative value for y-component of adjusted "
         "angle-direction"},
    };
    for (const RatioCase& c : cases) {
        alloc_scrt_2drz();
        scrt_work_arrays& f = scrt_2drz_work();
        scrt_hand_set::record_boundary_sides(f, 2, 2);
        for (std::int32_t z = 1; z <= 2; ++z)
            for (std::int32_t a = 1; a <= 2; ++a) {
                f.r_start_int_pt(1, 1, z, a) = 1.0;
                f.r_end_int_pt(1, 1, z, a) = 1.0;
            }
        f.intsected_cell_dl(2, 1) = 0.6;
        f.intsected_cell_dl(2, 2) = 0.0;
        for (std::int32_t i = 1; i <= 3; ++i) f.r_start_int_pt(i, 1, 1, 1) = c.last_point[static_cast<std::size_t>(i - 1)];
        // A last cell of -1 marks a boundary side: the direction is still looked up, but the ratio
        // stays at -1 as there is no upwind chord to compare with.
        f.indices_start_int_cell(1, 1, 1) = c.last_cell;
        f.dl_beyond_start_int_cells(1, 1) = 0.3;
        engine_error_state = engine_error_record{};
        scrt_2drz_get_iangle_interpol();
        if (!c.error.empty()) {
            EXPECT_EQ(engine_error_state.error_code, 9999) << c.name;
            EXPECT_EQ(engine_error_state.trimmed_message(), c.error) << c.name;
            continue;
        }
        ASSERT_FALSE(engine_error_state.error_flag) << c.name << ": " << engine_error_state.trimmed_message();
        EXPECT_EQ(f.iangle_before(1, 1, 1), c.direction) << c.name;
        EXPECT_EQ(f.wt_iangle_before(1, 1, 1), 1.0) << c.name;
        EXPECT_DOUBLE_EQ(f.dl_ratio_before_by_direction(1, 1, 1), c.ratio) << c.name;
        // Zone 2's end side along direction 2 is a boundary side in every case, so changing zone
        // 1's start side must not disturb it.
        EXPECT_EQ(f.dl_ratio_after_by_direction(1, 2, 2), -1.0) << c.name;
    }
    // TearDown does not touch the zone count, so it is put back here.
    plasma_module().num_zones = 0;
}

}  // namespace
