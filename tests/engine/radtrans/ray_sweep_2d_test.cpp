// The long-characteristics sweep on ray tables written by hand, where the
// exact integral of its piecewise-linear source is known.
//
// Expected values come from the closed form of the scheme: each half-segment
// of depth t has e = exp(-t), alpha = 1 - e, beta = t - alpha, wd = beta / t,
// wu = alpha - wd; the source is S_m on the first half of segment m and
// moves linearly to S_{m+1} on the second (the last stays S_n). In Python:
//   def sweep(segs):                      # [(dtau, S), ...]
//       e, wu, wd, S = [], [], [], []
//       for dt, s in segs:
//           t = dt / 2; ee = exp(-t); a = 1 - ee; d = (t - a) / t
//           e += [ee] * 2; wu += [a - d] * 2; wd += [d] * 2; S += [s, s]
//       S.append(segs[-1][1]); L = 2 * len(segs)
//       B = [0] * (L + 1); F = [0] * (L + 1)
//       for i in range(L - 1, -1, -1): B[i] = B[i+1]*e[i] + wu[i]*S[i+1] + wd[i]*S[i]
//       for i in range(L): F[i+1] = F[i]*e[i] + wu[i]*S[i] + wd[i]*S[i+1]
//       return [(F[2*m+1] + B[2*m+1]) / 2 for m in range(len(segs))]
//   sweep([(1, 1), (2, 3)]) -> [1.3605458527825682, 2.091014634578505]
//   sweep([(0, 5), (2, 2)]) -> [0.8646647167633873, 1.2642411176571153]
//   sweep([(1, 1), (0.5, 2), (2, 1)]) -> [0.8563362531079731, 1.0552153251013923,
//                                          0.8499721918130168]
//   (a half-segment with t = 0 passes the intensity unchanged)

#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/ray_sweep_2d.h"
#include "engine/radtrans/ray_table_2d.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_rays_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct HandRay {
    std::int32_t angle;
    std::vector<std::pair<std::int32_t, float>> segments;  // (cell, length)
};

// A table of the given zones, angle weights and rays; seeds[zone-1][angle-1]
// is the zone's own ray and counts[zone-1][angle-1] its segments there.
void FillTable(std::int32_t zones, const std::vector<double>& weights, const std::vector<HandRay>& rays,
               const std::vector<std::vector<std::int32_t>>& seeds,
               const std::vector<std::vector<std::int32_t>>& counts)
{
    engine_error_state = engine_error_record{};
    const auto angles = static_cast<std::int32_t>(weights.size());
    angle_set_2d_state& set = angle_set_2d();
    allocate_r8_2d(set.ray_2d_cos_angle, "ray_2d_cos_angle", "test", 3, angles, 0.0);
    allocate_r8_1d(set.ray_2d_angle_wt, "ray_2d_angle_wt", "test", angles, 0.0);
    set.num_angles_rr_2d_grid = angles;
    for (std::int32_t a = 1; a <= angles; ++a)
        set.ray_2d_angle_wt(a) = weights[a - 1];

    module_rays_2d& module = rays_2d_module();
    module.num_rays_2d = static_cast<std::int32_t>(rays.size());
    module.max_cells_per_ray_2d = 0;
    for (const HandRay& ray : rays)
        module.max_cells_per_ray_2d = std::max(module.max_cells_per_ray_2d, static_cast<std::int32_t>(ray.segments.size()));
    allocate_2d_rad_trans_arrays();
    ASSERT_FALSE(engine_error_state.error_flag);
    for (std::int32_t k = 1; k <= module.num_rays_2d; ++k) {
        const HandRay& ray = rays[k - 1];
        module.ray_2d_angle_index_for_ray(k) = ray.angle;
        module.ray_2d_num_cells_intsected(k) = static_cast<std::int32_t>(ray.segments.size());
        for (std::int32_t j = 1; j <= module.ray_2d_num_cells_intsected(k); ++j) {
            module.ray_2d_intsected_cell_index(j, k) = ray.segments[j - 1].first;
            module.ray_2d_intsected_cell_dl(j, k) = ray.segments[j - 1].second;
        }
    }
    ray_table_2d_state& table = ray_table_2d();
    allocate_i4_2d(table.ray_2d_intsect_ray_index, "ray_2d_intsect_ray_index", "test", zones, angles, 0);
    allocate_i4_2d(table.num_ray_2d_intsects_by_angle, "num_ray_2d_intsects_by_angle", "test", zones, angles, 0);
    for (std::int32_t z = 1; z <= zones; ++z)
        for (std::int32_t a = 1; a <= angles; ++a) {
            table.ray_2d_intsect_ray_index(z, a) = seeds[z - 1][a - 1];
            table.num_ray_2d_intsects_by_angle(z, a) = counts[z - 1][a - 1];
        }
    prepare_2d_ray_sweep();
    ASSERT_FALSE(engine_error_state.error_flag);
}

std::vector<double> Sweep(const std::vector<double>& source, const std::vector<float>& kappa,
                          const std::vector<float>& sigma)
{
    std::vector<double> mean(source.size(), -1.0);
    shortc_ang_averaged_2d(source.data(), kappa.data(), sigma.data(), mean.data());
    EXPECT_FALSE(engine_error_state.error_flag);
    return mean;
}

struct TwoSegmentCase {
    const char* name;
    std::vector<std::pair<std::int32_t, float>> segments;
    std::vector<float> kappa;
    std::vector<double> source;
    std::vector<double> expected;
};

TEST(RaytableSweep, TwoSegmentRayMatchesTheExactIntegralOfItsSource)
{
    const TwoSegmentCase cases[] = {
        {"plain", {{1, 1.0F}, {2, 2.0F}}, {1, 1}, {1, 3}, {1.3605458528, 2.0910146346}},
        {"gap outside all cells", {{1, 1.0F}, {0, 5.0F}, {2, 2.0F}}, {1, 1}, {1, 3}, {1.3605458528, 2.0910146346}},
        {"zone without opacity", {{1, 1.0F}, {2, 2.0F}}, {0, 1}, {5, 2}, {0.8646647168, 1.2642411177}},
    };
    for (const TwoSegmentCase& c : cases) {
        FillTable(2, {1.0}, {{1, c.segments}}, {{1}, {1}}, {{1}, {1}});
        const std::vector<double> mean = Sweep(c.source, c.kappa, {0, 0});
        for (std::size_t z = 0; z < 2; ++z) {
            EXPECT_FALSE(std::isnan(mean[z])) << c.name;
            EXPECT_NEAR(mean[z], c.expected[z], 1e-10) << c.name << " zone " << z + 1;
        }
    }
}

TEST(RaytableSweep, ScatteringAttenuatesAsAbsorptionDoes)
{
    FillTable(2, {1.0}, {{1, {{1, 1.0F}, {2, 2.0F}}}}, {{1}, {1}}, {{1}, {1}});
    const std::vector<double> mean = Sweep({1, 3}, {0.25F, 0.5F}, {0.75F, 0.5F});
    EXPECT_NEAR(mean[0], 1.3605458528, 1e-10);
    EXPECT_NEAR(mean[1], 2.0910146346, 1e-10);
}

TEST(RaytableSweep, TransparentMeshWithoutIncidentLightIsDark)
{
    FillTable(2, {0.5, 0.5}, {{1, {{1, 1.0F}, {2, 2.0F}}}, {2, {{2, 1.0F}, {1, 3.0F}}}}, {{1, 2}, {1, 2}},
              {{1, 1}, {1, 1}});
    const std::vector<double> mean = Sweep({4, 7}, {0, 0}, {0, 0});
    EXPECT_EQ(mean[0], 0.0);
    EXPECT_EQ(mean[1], 0.0);
}

// Zone 2 is never reached by its own ray of angle 2; in a thick uniform
// medium it must still see J = S, not the half that angle 1 brings.
TEST(RaytableSweep, ZoneMissedByOneAngleIsAveragedOverTheAnglesThatReachIt)
{
    FillTable(2, {0.5, 0.5}, {{1, {{1, 1.0F}, {2, 1.0F}}}, {2, {{1, 1.0F}}}}, {{1, 2}, {1, 2}}, {{1, 1}, {1, 0}});
    const std::vector<double> mean = Sweep({3, 3}, {1000, 1000}, {0, 0});
    EXPECT_NEAR(mean[0], 3.0, 1e-12);
    EXPECT_NEAR(mean[1], 3.0, 1e-12);
}

// A ring cell crossed twice by its own ray takes each midpoint with half
// the angle weight.
TEST(RaytableSweep, CellCrossedTwiceTakesTheMeanOfBothMidpoints)
{
    FillTable(2, {1.0}, {{1, {{1, 1.0F}, {2, 0.5F}, {1, 2.0F}}}}, {{1}, {1}}, {{2}, {1}});
    const std::vector<double> mean = Sweep({1, 2}, {1, 1}, {0, 0});
    // By the closed form above: sweep([(1, 1), (0.5, 2), (2, 1)]).
    EXPECT_NEAR(mean[0], (0.8563362531079731 + 0.8499721918130168) / 2, 1e-10);
    EXPECT_NEAR(mean[1], 1.0552153251013923, 1e-10);
}

TEST(RaytableSweep, EnergiesSweptOnSeveralThreadsMatchTheSerialSweepBitForBit)
{
    FillTable(3, {0.25, 0.75},
              {{1, {{1, 1.0F}, {2, 0.5F}, {3, 2.0F}}}, {2, {{3, 0.7F}, {0, 1.0F}, {1, 0.3F}}}, {1, {{2, 1.5F}}}},
              {{1, 2}, {3, 1}, {1, 2}}, {{1, 1}, {1, 0}, {1, 1}});
    constexpr int energies = 16;
    std::vector<std::vector<double>> source(energies), serial(energies), parallel(energies);
    std::vector<std::vector<float>> kappa(energies), sigma(energies);
    for (int g = 0; g < energies; ++g) {
        source[g] = {1.0 + g, 2.0 + 0.5 * g, 0.3 * g};
        kappa[g] = {0.1F * static_cast<float>(g), 2.0F, 0.01F};
        sigma[g] = {0.5F, 0.0F, 0.02F * static_cast<float>(g)};
        serial[g].assign(3, 0.0);
        parallel[g].assign(3, 0.0);
        ray_sweep_scratch scratch;
        EXPECT_TRUE(sweep_2d_rays(source[g].data(), kappa[g].data(), sigma[g].data(), serial[g].data(), scratch));
    }
    std::vector<char> ok(energies, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            ray_sweep_scratch scratch;
            for (int g = t; g < energies; g += 4)
                ok[g] = sweep_2d_rays(source[g].data(), kappa[g].data(), sigma[g].data(), parallel[g].data(), scratch);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int g = 0; g < energies; ++g) {
        EXPECT_TRUE(ok[g]) << "energy " << g;
        EXPECT_EQ(std::memcmp(serial[g].data(), parallel[g].data(), 3 * sizeof(double)), 0) << "energy " << g;
    }
}

}  // namespace
