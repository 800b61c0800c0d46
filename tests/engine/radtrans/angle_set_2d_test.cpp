// The two-dimensional direction set: its moments over the sphere, its
// projection on the planar sets, and its refusals.

#include "engine/radtrans/angle_set_2d.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "tests/engine/radtrans/clear_engine_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Builds a direction set from the shared hydro and kinetics settings and checks what
// set_2d_radtrans_angles leaves in the global angle_set_2d state. Build clears the engine error
// first, so a flag seen afterwards belongs to that call, and a test has to call it before reading
// the set. Measure reduces the set to moments for the parameterised test. The other tests look at
// single cosines, at the weights grouped by x cosine, and at the message and emptied arrays after
// a refusal.
void Build(std::int32_t order, std::int32_t geometry = 221)
{
    ClearError();
    hydro_input_settings().grid.geometry_type = geometry;
    kinetics_settings().rad_trans_2d_angle_model = order;
    set_2d_radtrans_angles();
}

struct Moments {
    double weights = 0, x = 0, y = 0, z = 0, xx = 0, yy = 0, zz = 0;
    // Running extremes: worst_length grows from 0, and smallest_y falls from 1, the largest
    // component a unit vector can have.
    double worst_length = 0, smallest_y = 1;
};

Moments Measure()
{
    const angle_set_2d_state& set = angle_set_2d();
    Moments m;
    // Directions and components count from 1; the first index of the cosine picks x, y or z.
    for (std::int32_t a = 1; a <= set.num_angles_rr_2d_grid; ++a) {
        const double w = set.ray_2d_angle_wt(a);
        const double ox = set.ray_2d_cos_angle(1, a), oy = set.ray_2d_cos_angle(2, a), oz = set.ray_2d_cos_angle(3, a);
        m.weights += w;
        m.x += w * ox;
        m.y += w * oy;
        m.z += w * oz;
        m.xx += w * ox * ox;
        m.yy += w * oy * oy;
        m.zz += w * oz * oz;
        m.worst_length = std::max(m.worst_length, std::abs(std::sqrt(ox * ox + oy * oy + oz * oz) - 1.0));
        m.smallest_y = std::min(m.smallest_y, oy);
    }
    return m;
}

struct OrderCase {
    std::int32_t order;
    std::int32_t angles;
    double mean_y;  // sum of w * Omega_y over the half-space y >= 0
    double mean_y_tolerance;
};

class RaytableAngleSetMoments : public ::testing::TestWithParam<OrderCase> {};

TEST_P(RaytableAngleSetMoments, IntegrateTheSphereAsTheContinuousMeasureDoes)
{
    const OrderCase& c = GetParam();
    Build(c.order);
    ASSERT_FALSE(engine_error_state.error_flag);
    ASSERT_EQ(angle_set_2d().num_angles_rr_2d_grid, c.angles);
    const Moments m = Measure();
    EXPECT_GE(m.smallest_y, 0.0);
    EXPECT_LE(m.worst_length, 1e-7);
    // The weights of the stored set are normalised to 1 over the half-space, not to its solid
    // angle, so the sums below are plain averages.
    EXPECT_NEAR(m.weights, 1.0, 1e-15);
    // Directions come in pairs mirrored in x and in z, which cancel. No such pair exists in y, as
    // the set holds only y >= 0.
    EXPECT_NEAR(m.x, 0.0, 1e-15);
    EXPECT_NEAR(m.z, 0.0, 1e-15);
    EXPECT_NEAR(m.y, c.mean_y, c.mean_y_tolerance);
    // The squares of the three components add up to 1 for a unit vector, so over an even
    // distribution each averages 1/3.
    EXPECT_NEAR(m.xx, 1.0 / 3.0, 1e-7);
    EXPECT_NEAR(m.yy, 1.0 / 3.0, 1e-7);
    EXPECT_NEAR(m.zz, 1.0 / 3.0, 1e-7);

    // octant_set gives the weights before normalisation. Four octants make up the hemisphere y >=
    // 0, whose solid angle is 2 pi.
    double raw_sum = 0.0;
    for (const octant_direction& d : octant_set(c.order))
        raw_sum += 4.0 * d.weight;
    EXPECT_NEAR(raw_sum, 2.0 * std::numbers::pi, 3e-6) << "the hemisphere y >= 0";
}

INSTANTIATE_TEST_SUITE_P(RaytableOrders, RaytableAngleSetMoments,
                         ::testing::Values(OrderCase{2, 4, 1.0 / std::sqrt(3.0), 1e-7}, OrderCase{4, 12, 0.5, 1e-7},
                                           OrderCase{6, 24, 0.5, 1e-7}, OrderCase{8, 40, 0.5, 1e-7}),
                         [](const auto& info) { return "S" + std::to_string(info.param.order); });

TEST(RaytableAngleSet, OrderTwoHasFourEqualWeightsAndMirroredCosines)
{
    Build(2);
    const angle_set_2d_state& set = angle_set_2d();
    ASSERT_EQ(set.num_angles_rr_2d_grid, 4);
    // This is about 5e-8 above 1/sqrt(3), so the vectors are about 8.5e-8 too long, just inside
    // the 1e-7 allowed for the length in the moment test. The exact comparison below needs these
    // digits.
    const double c = 0.5773503184;
    // The sign of x changes fastest, then that of z, while y stays positive.
    const double expected[4][3] = {{c, c, c}, {-c, c, c}, {c, c, -c}, {-c, c, -c}};
    for (std::int32_t a = 1; a <= 4; ++a) {
        EXPECT_EQ(set.ray_2d_angle_wt(a), 0.25);
        for (std::int32_t k = 1; k <= 3; ++k)
            EXPECT_EQ(set.ray_2d_cos_angle(k, a), expected[a - 1][k - 1]) << "angle " << a;
    }
}

// The x cosines of orders 6 and 8, grouped by magnitude, are the planar
// three- and four-direction sets of the slab transfer.
TEST(RaytableAngleSet, ProjectionOnXIsThePlanarSet)
{
    struct PlanarCase {
        std::int32_t order;
        std::vector<double> mu;
        std::vector<double> weight;
    };
    const PlanarCase cases[] = {
        {6, {0.18386699, 0.69505137, 0.96560133}, {0.43579825, 0.46173638, 0.10246504}},
        {8, {0.14225550, 0.57735032, 0.80400872, 0.97955430}, {0.34436584, 0.42028028, 0.12634152, 0.10901216}},
    };
    for (const PlanarCase& c : cases) {
        Build(c.order);
        const angle_set_2d_state& set = angle_set_2d();
        // The key is the exact double, so directions share a group only when their x magnitudes
        // are bit for bit equal. The map sorts upwards, which matches the order of the mu tables.
        std::map<double, double> by_mu;
        for (std::int32_t a = 1; a <= set.num_angles_rr_2d_grid; ++a)
            by_mu[std::abs(set.ray_2d_cos_angle(1, a))] += set.ray_2d_angle_wt(a);
        // Has to stop the test on a mismatch, because the loop below indexes the tables by group.
        ASSERT_EQ(by_mu.size(), c.mu.size()) << "order " << c.order;
        std::size_t i = 0;
        for (const auto& [mu, weight] : by_mu) {
            EXPECT_NEAR(mu, c.mu[i], 1e-8) << "order " << c.order;
            // The tabulated weights are rounded: those of order 6 add up to 0.99999967 while the
            // set's add up to 1, hence a wider tolerance than for the cosines.
            EXPECT_NEAR(weight, c.weight[i], 5e-7) << "order " << c.order;
            ++i;
        }
    }
}

TEST(RaytableAngleSet, RefusesOrdersAndGeometriesItHasNoSetFor)
{
    struct RefusalCase {
        std::int32_t order;
        std::int32_t geometry;
        const char* message;
    };
    // Each case breaks one setting and keeps the other valid. The number in the message is
    // right-aligned in ten columns.
    const RefusalCase cases[] = {
        {3, 221,
         "FATAL ERROR:  Bad value for <rad_trans_2d_angle_model>:         3   [Exception thrown in "
         "-set_2d_radtrans_angles-]"},
        {0, 212,
         "FATAL ERROR:  Bad value for <rad_trans_2d_angle_model>:         0   [Exception thrown in "
         "-set_2d_radtrans_angles-]"},
        {4, 111,
         "FATAL ERROR:  Bad value for <geometry_type>:       111   [Exception thrown in -set_2d_radtrans_angles-]"},
        {4, 311,
         "FATAL ERROR:  Bad value for <geometry_type>:       311   [Exception thrown in -set_2d_radtrans_angles-]"},
    };
    for (const RefusalCase& c : cases) {
        Build(4);  // a previous set, which the refusal must not leave behind
        ASSERT_TRUE(angle_set_2d().ray_2d_angle_wt.allocated());
        Build(c.order, c.geometry);
        EXPECT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(std::string(engine_error_state.trimmed_message()), c.message);
        EXPECT_FALSE(angle_set_2d().ray_2d_cos_angle.allocated());
        EXPECT_FALSE(angle_set_2d().ray_2d_angle_wt.allocated());
        EXPECT_EQ(angle_set_2d().num_angles_rr_2d_grid, 0);
    }
    // The last refusal leaves the shared error flag set, so it is cleared for whatever runs next.
    ClearError();
}

TEST(RaytableAngleSet, AcceptsEveryTwoDimensionalGeometry)
{
    for (std::int32_t geometry : {211, 212, 221}) {
        Build(6, geometry);
        EXPECT_FALSE(engine_error_state.error_flag) << geometry;
        EXPECT_EQ(angle_set_2d().num_angles_rr_2d_grid, 24) << geometry;
    }
}

}  // namespace
