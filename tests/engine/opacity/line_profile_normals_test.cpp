// Normalisation sums of the line profiles on the photo-rate grid: one line
// at 1000 eV with a Doppler width of 1 eV in a zone at Te = 1000 eV, on a
// grid of 900 to 1100 eV in steps of 0.1 eV with trapezoid weights.

#include "engine/opacity/line_profile_normals.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_radbc.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/module_registry.h"
#include "tests/engine/opacity/opacity_test_support.h"

#include <cmath>
#include <vector>

using namespace opacity_test;

namespace {

constexpr double line_energy = 1000.0;  // eV
constexpr double pi = 3.14159265358979;

// The largest single-precision value not above x: a damping parameter of
// 0.1 must not round above it, where the table takes over from the
// expansion.
float at_most(double x)
{
    const float f = static_cast<float>(x);
    return static_cast<double>(f) > x ? std::nextafter(f, 0.0F) : f;
}

class OpacityProfilesNormals : public OpacityTest {
protected:
    // One line (transition 1, photo slot 1) and the given rate zones.
    void load(double damping, const std::vector<std::int32_t>& mesh_zones)
    {
        kinetics_fixture::atomic_model model;
        model.izgas = {1};
        model.levels = {{.gas = 1, .stage = 1, .statwt = 2.0, .energy = 0.0},
                        {.gas = 1, .stage = 1, .statwt = 6.0, .energy = line_energy}};
        model.transitions = {{.type = 1, .upper = 2, .lower = 1, .etrans = line_energy, .oscstr = 0.5}};
        kinetics_fixture::load_atomic_model(model);
        module_atrans& t = atrans_module();
        // D = 4 pi x 1 eV at Ti = 1 eV: the extra width carries the part of
        // 4 pi that single precision drops, so that the detuning of a grid
        // point 5 eV off the line lands on the same side of 5 as |E - E0|.
        t.widdop_group_pop(1) = static_cast<float>(line_width_scale);
        t.uta_linewidth_group_pop(1) = static_cast<float>(line_width_scale - static_cast<double>(static_cast<float>(line_width_scale)));
        t.widnat_group_pop(1) = at_most(damping * line_width_scale);
        t.update_rad_rate_integral(1) = 1;
        one_zone(1e18, 1000.0F, 1.0F);
        rate_grid();
        module_photon_grid& g = photon_grid_module();
        g.num_rr_dca_zones = static_cast<std::int32_t>(mesh_zones.size());
        g.num_photo_trans = 1;
        run_allocation_routine("alloc_photo_trans_index");
        run_allocation_routine("alloc_rad_trans_index");
        run_allocation_routine("alloc_nonlocal_photo_rate_tables");
        g.photo_trans_index(1) = 1;
        for (std::size_t k = 0; k < mesh_zones.size(); ++k)
            g.veds_index_for_rr_dca_zone(static_cast<std::int32_t>(k + 1)) = mesh_zones[k];
    }

    static void rate_grid()
    {
        run_allocation_routine("alloc_rad_rate_phot_energy_grid");
        module_photon_grid& g = photon_grid_module();
        const std::int32_t n = 2001;
        radbc_module().num_rr_phot_energies = n;
        for (std::int32_t i = 1; i <= n; ++i) {
            g.rad_rate_phot_energy(i) = 900.0 + 0.1 * (i - 1);
            g.rad_rate_phot_en_wt(i) = (i == 1 || i == n) ? 0.05 : 0.1;
        }
    }

    static double norm(std::int32_t zone) { return static_cast<double>(rate_coefs_module().bb_profile_norm(zone, 1)); }
};

// The discrete integral of the profile: 1 for a Gaussian line, and the
// Voigt integral less the Lorentz tails beyond 10 % of the line energy,
// 1 - 2a / (100 pi), within the accuracy of the method.
TEST_F(OpacityProfilesNormals, SumsIntegrateTheProfileOverTheRateGrid)
{
    struct Case {
        double a, expected;
    };
    const std::vector<Case> cases = {{0.0, 1.0000001}, {0.01, 0.9999159}, {0.1, 0.9991257}, {1.0, 0.9909522}};
    for (const Case& c : cases) {
        load(c.a, {1});
        rate_coefs_module().bb_profile_norm(1, 1) = 5.0F;  // cleared first
        calc_line_prof_normals();
        ASSERT_FALSE(engine_error_state.error_flag);
        EXPECT_NEAR(norm(1), c.expected, 1e-5) << c.a;
        EXPECT_NEAR(norm(1), 1.0 - 2.0 * c.a / (100.0 * pi), 3e-3) << c.a;
        EXPECT_NEAR(atrans_module().avoigt(1), c.a, 1e-7) << c.a;
    }
}

// Every rate zone sums with its own Doppler width: in a zone 10^4 times
// narrower only the line-centre energy lies within 1000 Doppler units.
TEST_F(OpacityProfilesNormals, RateZonesUseTheirOwnMeshZone)
{
    load(0.0, {1, 2});
    kinetics_fixture::material m{.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}};
    const float rho = static_cast<float>(kinetics_fixture::mass_density_for(1e18, 1.0));
    const float cold = 1.0e-8F;  // eV
    kinetics_fixture::load_plasma({{m}, {{.te = 1000.0F, .ti = 1.0F, .density = {rho}},
                                         {.te = 1000.0F, .ti = cold, .density = {rho}}}});
    calc_line_prof_normals();
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_NEAR(norm(1), 1.0, 1e-5);
    const module_atrans& t = atrans_module();
    const double narrow = static_cast<double>(t.widdop(1)) * std::sqrt(static_cast<double>(cold)) +
                          static_cast<double>(t.uta_linewidth(1));
    EXPECT_NEAR(norm(2), line_width_scale / (narrow * sqrt_pi) * 0.1, 1e-6 * norm(2));
}

// A rate zone without a mesh zone: the zones before it have added the
// first energy of the window, then the sums stop with the message.
TEST_F(OpacityProfilesNormals, RateZoneOutsideTheMeshIsReported)
{
    const double a = 1.0;
    load(a, {1, 0});
    calc_line_prof_normals();
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              " Bad indexing value <m> or <r>:         0   [Exception thrown in -calc_line_prof_normals-]");
    // The first energy above 900 eV: v = 99.9, a Lorentz wing at r = 0.9001.
    const double v = 99.9;
    const double w = 1.0 / 0.9001;
    const double wing = a / (sqrt_pi * (a * a + v * v)) / (1.0 + std::pow(w / 5.0, 6));
    EXPECT_NEAR(norm(1), wing / sqrt_pi * 0.1, 1e-6 * norm(1));
    EXPECT_EQ(norm(2), 0.0);
}

TEST_F(OpacityProfilesNormals, PhotoSlotOutsideTheSumsIsReported)
{
    load(0.0, {1});
    photon_grid_module().photo_trans_index(1) = 2;
    calc_line_prof_normals();
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              " Bad indexing value <m> or <r>:         2   [Exception thrown in -calc_line_prof_normals-]");
    EXPECT_EQ(norm(1), 0.0);
}

// A line that is not updated, or whose window misses the grid, adds
// nothing, whatever its indices.
TEST_F(OpacityProfilesNormals, LinesOutsideTheSumsAreSkipped)
{
    load(0.0, {0});
    atrans_module().update_rad_rate_integral(1) = 0;
    calc_line_prof_normals();
    EXPECT_FALSE(engine_error_state.error_flag);
    atrans_module().update_rad_rate_integral(1) = 1;
    atrans_module().etrans_group_pop(1) = 5000.0;
    calc_line_prof_normals();
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(norm(1), 0.0);
}

}  // namespace
