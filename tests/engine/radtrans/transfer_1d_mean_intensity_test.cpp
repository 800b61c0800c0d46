// The mean intensities of many photon energies solved on a team of threads,
// one energy a call: the same, bit for bit, as one plain call per energy.

#include "engine/radtrans/transfer_1d.h"
#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"
#include "transfer_1d_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace t1 = transfer_1d_test;

namespace {

// Solves 37 photon energies on seven-zone meshes twice, first by one plain solver call per energy
// and then on a team of threads, and compares the mean intensities exactly. The mesh and ray grid
// are set up once per geometry and shared by the calls, while each energy has its own slice of
// inputs and results. Thread count and grid settings outlive a test, so they are set again
// afterwards.
class RadTrans1dEnergies : public ::testing::Test {
protected:
    void SetUp() override { engine_error_state = engine_error_record{}; }
    void TearDown() override
    {
        set_engine_thread_count(0);
        hydro_input_settings().grid = spatial_grid_settings{};
    }
};

TEST_F(RadTrans1dEnergies, EnergiesOnATeamEqualOnePlainCallEach)
{
    constexpr std::int32_t zones = 7;
    constexpr std::int32_t energies = 37;
    // Row f starts at 9 * f but holds only seven zones; the results are packed at 7 * f.
    constexpr std::int64_t stride = zones + 2;  // columns with room to spare
    struct Case {
        const char* what;
        std::int32_t geometry, rr1, rr2;
    };
    for (const Case& c : {Case{"slab", 111, 4, 0}, Case{"sphere", 131, 0, 5}, Case{"cylinder", 121, 3, 4}}) {
        SCOPED_TRACE(c.what);
        const bool planar = c.geometry == 111;
        t1::load_unit_zones(c.geometry, zones);
        ASSERT_TRUE(t1::set_up_transfer(c.rr1, c.rr2)) << engine_error_state.trimmed_message();
        std::vector<double> dtau(stride * energies), s(dtau.size()), i_max(energies), i_min(energies);
        for (std::int32_t f = 0; f < energies; ++f) {
            for (std::int32_t k = 0; k < zones; ++k) {
                // The remainder runs from 0 to 36, so optical depths span 1e-4 to about 130; f =
                // 1, k = 0 gives 10^-3.15.
                dtau[f * stride + k] = std::pow(10.0, -4.0 + 0.17 * ((f * 5 + k * 3) % 37));
                s[f * stride + k] = 1.0 + std::sin(0.3 * f + k);
            }
            i_max[static_cast<std::size_t>(f)] = 0.1 * f;
            i_min[static_cast<std::size_t>(f)] = 2.0 - 0.05 * f;
        }
        std::vector<double> j1(zones * energies), l1(j1.size()), h1((zones + 1) * energies);
        for (std::int32_t f = 0; f < energies; ++f) {
            const std::size_t o = static_cast<std::size_t>(f);
            if (planar)
                ang_averaged_1d_planar(&dtau[o * stride], &s[o * stride], i_max[o], i_min[o], &j1[o * zones],
                                       &l1[o * zones], &h1[o * (zones + 1)]);
            else
                ang_averaged_1d_sph_cyl(&dtau[o * stride], &s[o * stride], i_max[o], i_min[o], &j1[o * zones],
                                        &l1[o * zones], &h1[o * (zones + 1)]);
        }
        for (const std::int32_t threads : {1, 4}) {
            SCOPED_TRACE(threads);
            set_engine_thread_count(threads);
            // Sources and boundary intensities are never negative, so a leftover -1 marks an
            // energy that was not solved.
            std::vector<double> j(j1.size(), -1.0);
            // Items write disjoint slices of j, so no lock is needed.
            for_each_item(energies, threads, [&](std::int64_t f, std::int32_t) {
                const std::size_t o = static_cast<std::size_t>(f);
                solve_1d_mean_intensity(planar, &dtau[o * stride], &s[o * stride], i_max[o], i_min[o], &j[o * zones]);
            });
            EXPECT_EQ(j, j1);
        }
    }
}

}  // namespace
