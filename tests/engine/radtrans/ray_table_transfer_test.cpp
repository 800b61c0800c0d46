// Mean intensities along ray tables built on small RZ meshes: the single
// cell, the thick and thin limits, the maximum principle and the ring cell
// that its own ray crosses twice.

#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/ray_sweep_2d.h"
#include "engine/radtrans/ray_table_2d.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/planck_intensity.h"
#include "tests/engine/radtrans/mesh_2d_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

void BuildTableWithoutError(const mesh_2d::mesh_spec& spec, std::int32_t order)
{
    ASSERT_TRUE(mesh_2d::load_mesh(spec));
    kinetics_settings().rad_trans_2d_angle_model = order;
    engine_error_state = engine_error_record{};
    set_rt_angle_grid_2D();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
}

struct Medium {
    std::vector<double> source;
    std::vector<float> kappa;
    std::vector<float> sigma;
};

Medium Uniform(std::size_t zones, double source, float kappa)
{
    return {std::vector<double>(zones, source), std::vector<float>(zones, kappa), std::vector<float>(zones, 0.0F)};
}

std::vector<double> MeanIntensity(const Medium& m)
{
    std::vector<double> mean(m.source.size(), -1.0);
    shortc_ang_averaged_2d(m.source.data(), m.kappa.data(), m.sigma.data(), mean.data());
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    return mean;
}

struct CellCase {
    std::int32_t order;
    double expected;
};

TEST(RaytableTransfer, SingleCellMatchesItsKnownMeanIntensity)
{
    for (const CellCase& c : {CellCase{4, 0.556576049}, CellCase{2, 0.545850261}}) {
        BuildTableWithoutError(mesh_2d::cell1(), c.order);
        const std::vector<double> mean = MeanIntensity(Uniform(1, 1.0, 1.0F));
        EXPECT_NEAR(mean[0], c.expected, 1e-7 * c.expected) << "order " << c.order;
    }
}

TEST(RaytableTransfer, TransparentMeshIsDarkAndThickMeshIsPlanckian)
{
    BuildTableWithoutError(mesh_2d::grid4(), 4);
    EXPECT_EQ(MeanIntensity(Uniform(16, 5.0, 0.0F)), std::vector<double>(16, 0.0));

    double planck = 0;
    calc_planckian_intensity(1000.0, 1.0, planck);
    const std::vector<double> mean = MeanIntensity(Uniform(16, planck, 400.0F));
    for (std::int32_t z = 1; z <= 16; ++z) {
        const double ratio = mean[static_cast<std::size_t>(z - 1)] / planck;
        EXPECT_GE(ratio, 0.0) << "zone " << z;
        EXPECT_LE(ratio, 1.0) << "zone " << z;
    }
    for (const std::int32_t z : {5, 6, 7, 9, 10, 11})
        EXPECT_NEAR(mean[static_cast<std::size_t>(z - 1)] / planck, 1.0, 1e-12) << "zone " << z;
}

// With S >= 0 no intensity is negative; with a uniform S none exceeds it,
// whatever the opacities.
TEST(RaytableTransfer, MeanIntensityStaysBetweenZeroAndTheSource)
{
    BuildTableWithoutError(mesh_2d::grid4(), 6);
    Medium m = Uniform(16, 2.5, 0.0F);
    for (std::size_t z = 0; z < 16; ++z) {
        m.kappa[z] = static_cast<float>(std::pow(10.0, static_cast<double>(z % 7) - 3.0));
        m.sigma[z] = z % 3 == 0 ? 0.0F : 0.5F * m.kappa[z];
    }
    for (const double j : MeanIntensity(m)) {
        EXPECT_GE(j, 0.0);
        EXPECT_LE(j, 2.5);
    }
    for (std::size_t z = 0; z < 16; ++z)
        m.source[z] = z % 2 == 0 ? 0.0 : 7.0;
    for (const double j : MeanIntensity(m)) EXPECT_GE(j, 0.0);
}

// The outer ring of "tall4" (r 0.75..1, z 0..4), its own ray through
// (0.875, 0, 2): in a uniform medium the mean intensity at a point is
// S (1 - (exp(-kappa l1) + exp(-kappa l2)) / 2), l1 and l2 the distances to
// where the line leaves the body either way; the zone takes the mean of the
// midpoints of its crossings on each ray.
TEST(RaytableTransfer, RingCellTakesTheMeanOfItsCrossingsOnEachRay)
{
    BuildTableWithoutError(mesh_2d::tall4(), 4);
    constexpr double source = 3.0;
    constexpr double kappa = 2.0;
    const std::vector<double> mean = MeanIntensity(Uniform(4, source, static_cast<float>(kappa)));
    const angle_set_2d_state& set = angle_set_2d();
    double expected = 0;
    for (std::int32_t a = 1; a <= set.num_angles_rr_2d_grid; ++a) {
        const double dx = set.ray_2d_cos_angle(1, a), dy = set.ray_2d_cos_angle(2, a), dz = set.ray_2d_cos_angle(3, a);
        const double lateral = dx * dx + dy * dy;
        // Leaves the body through r = 1 or a z face, whichever comes first.
        const double exit_r = std::sqrt(std::pow(0.875 * dx, 2) + lateral * (1 - 0.875 * 0.875));
        const double t_out = std::min((exit_r - 0.875 * dx) / lateral, 2.0 / std::abs(dz));
        const double t_in = std::max((-exit_r - 0.875 * dx) / lateral, -2.0 / std::abs(dz));
        // Crossings of r = 0.75 split the chord into ring and inner parts.
        const double inner = std::pow(0.875 * dx, 2) + lateral * (0.75 * 0.75 - 0.875 * 0.875);
        std::vector<std::pair<double, double>> ring = {{t_in, t_out}};
        if (inner > 0) {
            const double t1 = (-0.875 * dx - std::sqrt(inner)) / lateral;
            const double t2 = (-0.875 * dx + std::sqrt(inner)) / lateral;
            if (t1 > t_in && t2 < t_out) ring = {{t_in, t1}, {t2, t_out}};
            else if (t2 < t_out && t2 > t_in) ring = {{t2, t_out}};
            else if (t1 > t_in && t1 < t_out) ring = {{t_in, t1}};
        }
        double sum = 0;
        for (const auto& [lo, hi] : ring) {
            const double mid = 0.5 * (lo + hi);
            sum += source * (1 - 0.5 * (std::exp(-kappa * (mid - t_in)) + std::exp(-kappa * (t_out - mid))));
        }
        EXPECT_EQ(ray_table_2d().num_ray_2d_intsects_by_angle(4, a), static_cast<std::int32_t>(ring.size()))
            << "angle " << a;
        expected += set.ray_2d_angle_wt(a) * sum / static_cast<double>(ring.size());
    }
    EXPECT_NEAR(mean[3], expected, 1e-6 * expected);
}

// Zones are independent: a loop over zones split between threads gives
// the serial result bit for bit.
TEST(RaytableTransfer, ZonesSweptOnSeveralThreadsMatchTheSerialSweepBitForBit)
{
    BuildTableWithoutError(mesh_2d::grid4(), 8);
    Medium m = Uniform(16, 1.0, 1.0F);
    for (std::size_t z = 0; z < 16; ++z) {
        m.source[z] = 1.0 + 0.37 * static_cast<double>(z);
        m.kappa[z] = 0.5F + 0.9F * static_cast<float>(z % 5);
        m.sigma[z] = 0.1F * static_cast<float>(z % 3);
    }
    const std::vector<double> serial = MeanIntensity(m);
    std::vector<double> parallel(16, -1.0);
    std::vector<char> ok(16, 0);
    std::vector<std::thread> threads;
    for (std::int32_t t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            ray_sweep_scratch scratch;
            for (std::int32_t z = 1 + t; z <= 16; z += 4)
                ok[static_cast<std::size_t>(z - 1)] = sweep_2d_zone(z, m.source.data(), m.kappa.data(), m.sigma.data(),
                                                                    parallel[static_cast<std::size_t>(z - 1)], scratch);
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(ok, std::vector<char>(16, 1));
    EXPECT_EQ(std::memcmp(serial.data(), parallel.data(), 16 * sizeof(double)), 0);
}

TEST(RaytableTransfer, OpacityThatIsNotANumberIsRefused)
{
    BuildTableWithoutError(mesh_2d::grid4(), 2);
    Medium m = Uniform(16, 1.0, 1.0F);
    m.kappa[6] = std::nanf("");
    std::vector<double> mean(16, 0.0);
    shortc_ang_averaged_2d(m.source.data(), m.kappa.data(), m.sigma.data(), mean.data());
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -shortc_ang_averaged_2d-: optical depth not finite");
    engine_error_state = engine_error_record{};
}

}  // namespace
