// The photo-rate sums of one photon energy and the normalisation of the
// line rates: closed forms (a uniform field, a resolved Doppler profile,
// detailed balance of the edges), the windows and edges of the sums, the
// zones without a usable temperature, the map checks, and the hoisted
// pass against the plain transcription bit for bit.

#include "engine/radtrans/photo_rate_integrals.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_plasma.h"
#include "engine/state/planck_intensity.h"
#include "rate_fixture.h"
#include "tests/support/literal_photo_rates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rf = rate_fixture;

namespace {

class RadRatesIntegrals : public ::testing::Test {
protected:
    void TearDown() override { set_engine_thread_count(0); }

    // A slab of the given zones with the level copies of the zone pass
    // (occupation probabilities 1, no lowering).
    static void load(const std::vector<rf::zone>& zones)
    {
        rf::plasma_setup s;
        s.zones = zones;
        for (std::size_t k = 0; k <= zones.size(); ++k) s.nodes.push_back(static_cast<float>(k));
        rf::load_plasma(s);
        module_atomic& a = atomic_module();
        allocate_r4_2d(a.ocprob_tot, "ocprob_tot", "test", a.num_levels, plasma_module().num_zones, 1.0);
        allocate_r4_2d(a.declow_tot, "declow_tot", "test", a.num_levels, plasma_module().num_zones, 0.0);
    }

    static std::int32_t slot(std::int32_t transition) { return photon_grid_module().photo_trans_index(transition); }
    static float up(std::int32_t q, std::int32_t t) { return rate_coefs_module().phot_rate_up(q, slot(t)); }
    static float down(std::int32_t q, std::int32_t t) { return rate_coefs_module().phot_rate_dn(q, slot(t)); }
    static float spontaneous(std::int32_t q, std::int32_t t) { return rate_coefs_module().spon_rate_dn(q, slot(t)); }
    static float norm(std::int32_t q, std::int32_t t) { return rate_coefs_module().bb_profile_norm(q, slot(t)); }

    // Every energy of the rate grid with J(zone r) = field(E, r).
    template <class Field>
    static void integrate_grid(Field field)
    {
        const module_photon_grid& g = photon_grid_module();
        std::vector<double> j(static_cast<std::size_t>(g.num_rad_trans_zones));
        for (std::int32_t k = 1; k <= radbc_module().num_rr_phot_energies; ++k) {
            for (std::size_t r = 0; r < j.size(); ++r) j[r] = field(g.rad_rate_phot_energy(k), r);
            update_rad_rate_freq_integrals(g.rad_rate_phot_energy(k), g.rad_rate_phot_en_wt(k), j.data());
            ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        }
    }
};

// J the same at every energy: after normalisation the line rates are the
// Einstein coefficients times J whatever the grid, width and damping.
TEST_F(RadRatesIntegrals, UniformFieldGivesEinsteinRatesForAnyProfile)
{
    struct Case {
        const char* what;
        float widdop;
        float uta;
        double damping;
        std::int32_t points;
        double step;  // eV
    } cases[] = {
        {"resolved Doppler core", 1.0e-3F, 0.0F, 0.0, 401, 2.0e-4},
        {"coarse grid over a wide line", 0.05F, 0.0F, 0.0, 21, 0.09},
        {"damped wings", 1.0e-3F, 0.002F, 0.3, 301, 1.0e-3},
        {"one point in the profile", 1.0e-3F, 0.0F, 0.0, 1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load({{.te = 5.0F, .ti = 4.0F}, {.te = 8.0F, .ti = 9.0F}});
        atrans_module().widdop(rf::line_transition) = c.widdop;
        atrans_module().uta_linewidth(rf::line_transition) = c.uta;
        atrans_module().avoigt(rf::line_transition) = c.damping;
        rf::load_uniform_grid(c.points, 10.2 - c.step * (c.points - 1) / 2 + 1.0e-5, c.step);
        rate_coefs_module().phot_rate_up.fill(0.0F);
        rate_coefs_module().phot_rate_dn.fill(0.0F);
        rate_coefs_module().bb_profile_norm.fill(0.0F);
        const double field = 2.5e-3;
        integrate_grid([&](double, std::size_t) { return field; });
        normalise_line_photo_rates();
        for (std::int32_t q = 1; q <= 2; ++q) {
            ASSERT_GT(norm(q, rf::line_transition), 0.0F);
            EXPECT_NEAR(up(q, rf::line_transition), 3.0e9 * field, 1e-5 * 3.0e9 * field);
            EXPECT_NEAR(down(q, rf::line_transition), 0.75e9 * field, 1e-5 * 0.75e9 * field);
        }
    }
}

// A pure Doppler line resolved in steps of W/20 over +-20 W integrates to
// 1; a zone so cold that no grid energy lies within 1000 widths gets no
// profile and no rates.
TEST_F(RadRatesIntegrals, ResolvedDopplerProfileIntegratesToOneAndAMissedProfileGivesNothing)
{
    load({{.te = 10.2F, .ti = 4.0F}, {.te = 10.2F, .ti = 0.0F}});
    atrans_module().uta_linewidth(rf::line_transition) = 0.0F;
    const double width = 1.0e-4 * std::sqrt(4.0);
    rf::load_uniform_grid(801, 10.2 - 20.0 * width, width / 20.0);
    integrate_grid([](double, std::size_t) { return 1.0; });
    EXPECT_NEAR(norm(1, rf::line_transition), 1.0, 1e-3);
    EXPECT_EQ(norm(2, rf::line_transition), 0.0F);
    normalise_line_photo_rates();
    EXPECT_EQ(up(2, rf::line_transition), 0.0F);
    EXPECT_EQ(down(2, rf::line_transition), 0.0F);
    EXPECT_NEAR(up(1, rf::line_transition), 3.0e9, 3.0e9 * 1e-5);
}

// With J the Planck intensity at Te the edge rates satisfy detailed
// balance: (spontaneous + stimulated recombination) / photoionisation =
// 1.66e-22 rho exp(E0/Te) / Te^1.5 with rho = g_l / g_u = 2, whatever the
// grid and the cross section.
TEST_F(RadRatesIntegrals, EdgeRatesInAPlanckFieldSatisfyDetailedBalance)
{
    const struct Case {
        float te;
        double ratio;  // cm^3
    } cases[] = {{10.0F, 4.0905e-23}, {1.0F, 2.6764e-16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.te);
        load({{.te = c.te, .ti = c.te}});
        rf::load_log_grid(500, 13.6 * 1.0001, 613.6);
        integrate_grid([&](double e, std::size_t) {
            double b = 0.0;
            calc_planckian_intensity(e, e / c.te, b);
            return b;
        });
        const double ratio = (static_cast<double>(spontaneous(1, rf::ground_edge)) + down(1, rf::ground_edge)) /
                             up(1, rf::ground_edge);
        EXPECT_NEAR(ratio / c.ratio, 1.0, 2e-4);
    }
}

// Where a single energy adds something: the line window, the profile
// cut, the lowest lowered edge over all zones, the unlowered edge without
// lowering, and the edge types without recombination.
TEST_F(RadRatesIntegrals, WindowsAndEdgesDecideWhichTermsAnEnergyAdds)
{
    struct Case {
        const char* what;
        double energy;
        float widdop;
        std::int32_t lowering_model;
        std::int32_t edge_type;
        bool line[2];           // per zone: the line gets a term
        bool ionisation[2];     // the 1s edge gets photoionisation
        bool recombination[2];  // and recombination
    } cases[] = {
        {"exactly 10 % above the line", 11.0, 1.0F, -1, 6, {false, false}, {false, false}, {false, false}},
        {"9.9 % above the line", 10.99, 1.0F, -1, 6, {true, true}, {false, false}, {false, false}},
        {"9.9 % above but 1000 widths away", 10.99, 1.0e-4F, -1, 6, {false, false}, {false, false}, {false, false}},
        {"below the edge of zone 2 only", 13.0, 1.0F, 0, 6, {false, false}, {true, true}, {true, false}},
        {"lowering off: below the edge", 13.0, 1.0F, -1, 6, {false, false}, {false, false}, {false, false}},
        {"type 8 above its edge", 14.0, 1.0F, -1, 8, {false, false}, {true, true}, {false, false}},
        {"type 7 above its edge", 14.0, 1.0F, -1, 7, {false, false}, {true, true}, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load({{.te = 10.0F, .ti = 10.0F}, {.te = 10.0F, .ti = 10.0F}});
        atrans_module().etrans(rf::line_transition) = 10.0;
        atrans_module().widdop(rf::line_transition) = c.widdop;
        atrans_module().ittype(rf::ground_edge) = c.edge_type;
        kinetics_settings().cont_lowering_model = c.lowering_model;
        atomic_module().declow_tot(3, 1) = 1.0F;  // the bare ion's lowering in zone 1
        const std::vector<double> j = {1.0, 1.0};
        update_rad_rate_freq_integrals(c.energy, 0.01, j.data());
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        for (std::int32_t q = 1; q <= 2; ++q) {
            SCOPED_TRACE(q);
            const auto i = static_cast<std::size_t>(q - 1);
            EXPECT_EQ(norm(q, rf::line_transition) > 0.0F, c.line[i]);
            EXPECT_EQ(up(q, rf::ground_edge) > 0.0F, c.ionisation[i]);
            EXPECT_EQ(spontaneous(q, rf::ground_edge) > 0.0F, c.recombination[i]);
            EXPECT_EQ(down(q, rf::ground_edge) > 0.0F, c.recombination[i]);
        }
    }
}

// A zone without a positive, finite electron temperature gets no
// recombination, a negative ion temperature counts as 0 and a line without
// width adds nothing: nothing becomes NaN.
TEST_F(RadRatesIntegrals, ZonesWithoutUsableTemperaturesNeverGiveNaN)
{
    struct Case {
        const char* what;
        float te, ti;
        bool recombination, line;
    } cases[] = {
        {"zero Te", 0.0F, 10.0F, false, true},
        {"negative Te", -3.0F, 10.0F, false, true},
        {"Te not a number", std::nanf(""), 10.0F, false, true},
        {"negative Ti, no additive width", 10.0F, -5.0F, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load({{.te = c.te, .ti = c.ti}});
        atrans_module().uta_linewidth(rf::line_transition) = 0.0F;
        for (const double e : {10.2, 14.0}) {
            const std::vector<double> j = {1.0};
            update_rad_rate_freq_integrals(e, 0.01, j.data());
            ASSERT_FALSE(engine_error_state.error_flag);
        }
        const module_rate_coefs& r = rate_coefs_module();
        for (const engine_array<float, 2>* a : {&r.phot_rate_up, &r.phot_rate_dn, &r.spon_rate_dn, &r.bb_profile_norm})
            for (const float v : *a) EXPECT_TRUE(std::isfinite(v));
        EXPECT_GT(up(1, rf::ground_edge), 0.0F);
        EXPECT_EQ(spontaneous(1, rf::ground_edge) > 0.0F, c.recombination);
        EXPECT_EQ(norm(1, rf::line_transition) > 0.0F, c.line);
    }
}

TEST_F(RadRatesIntegrals, BadMapsAreRefusedBeforeAnySum)
{
    struct Case {
        const char* what;
        std::int32_t volume_element, slot;
        std::int32_t code;
        std::string message;
    } cases[] = {
        {"rate zone on volume element 0", 0, 1, 1,
         " Bad indexing value <m> or <r>:         0   [Exception thrown in -update_rad_rate_freq_integrals-]"},
        {"rate zone beyond the mesh", 7, 1, 1,
         " Bad indexing value <m> or <r>:         7   [Exception thrown in -update_rad_rate_freq_integrals-]"},
        {"photo slot beyond the rate arrays", 1, 9, 9999,
         "Exception thrown in -update_rad_rate_freq_integrals-:  photo_trans_index out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load({{}});
        photon_grid_module().veds_index_for_rr_dca_zone(1) = c.volume_element;
        photon_grid_module().photo_trans_index(rf::line_transition) = c.slot;
        const std::vector<double> j = {1.0};
        update_rad_rate_freq_integrals(10.2, 1.0, j.data());
        EXPECT_EQ(engine_error_state.error_code, c.code);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
        for (const float v : rate_coefs_module().phot_rate_up) EXPECT_EQ(v, 0.0F);
    }
}

// Eight zones of different temperatures and lowering, a damped line and
// both edges, a field that varies with zone and energy: the pass over
// blocks of energies, on one thread and on four, gives the arrays of the
// plain transcription bit for bit.
TEST_F(RadRatesIntegrals, HoistedPassEqualsThePlainSumsBitForBit)
{
    std::vector<rf::zone> zones;
    for (std::int32_t k = 0; k < 8; ++k) zones.push_back({.te = 3.0F + 5.0F * k, .ti = 2.0F + 6.0F * k});
    load(zones);
    kinetics_settings().cont_lowering_model = 0;
    module_atomic& a = atomic_module();
    for (std::int32_t k = 1; k <= 8; k += 2) a.declow_tot(3, k) = 0.3F * k;
    atrans_module().avoigt(rf::line_transition) = 0.02;
    atrans_module().uta_linewidth(rf::line_transition) = 0.01F;
    atrans_module().widdop(rf::line_transition) = 2.0e-3F;
    rf::load_log_grid(700, 2.0, 80.0);
    const module_photon_grid& g = photon_grid_module();
    const std::int32_t n = radbc_module().num_rr_phot_energies;
    constexpr std::size_t r_count = 8;
    std::vector<double> field(r_count * static_cast<std::size_t>(n));
    for (std::int32_t k = 1; k <= n; ++k)
        for (std::size_t r = 0; r < r_count; ++r)
            field[r_count * static_cast<std::size_t>(k - 1) + r] =
                (1.0 + static_cast<double>(r)) * std::exp(-g.rad_rate_phot_energy(k) / 17.0);

    for (std::int32_t k = 1; k <= n; ++k)
        literal_rate_freq_integrals(g.rad_rate_phot_energy(k), g.rad_rate_phot_en_wt(k),
                                    &field[r_count * static_cast<std::size_t>(k - 1)]);
    const rf::rate_arrays plain = rf::rate_arrays::current();

    split_loops_regardless_of_work(true);
    for (const std::int32_t threads : {1, 4}) {
        SCOPED_TRACE(threads);
        set_engine_thread_count(threads);
        for (engine_array<float, 2>* r : {&rate_coefs_module().phot_rate_up, &rate_coefs_module().phot_rate_dn,
                                          &rate_coefs_module().spon_rate_dn, &rate_coefs_module().bb_profile_norm})
            r->fill(0.0F);
        photo_rate_pass pass;
        ASSERT_TRUE(pass.prepare());
        // Blocks of uneven sizes.
        for (std::int32_t first = 1, size = 1; first <= n; first += size, size = size % 97 + 13) {
            const std::int32_t count = std::min(size, n - first + 1);
            pass.add_energies({&g.rad_rate_phot_energy(first), static_cast<std::size_t>(count)},
                              {&g.rad_rate_phot_en_wt(first), static_cast<std::size_t>(count)},
                              &field[r_count * static_cast<std::size_t>(first - 1)]);
        }
        EXPECT_TRUE(rf::rate_arrays::current().identical(plain));
    }
    split_loops_regardless_of_work(false);
    EXPECT_GT(rate_coefs_module().spon_rate_dn(8, slot(rf::ground_edge)), 0.0F);
    EXPECT_GT(rate_coefs_module().bb_profile_norm(2, slot(rf::line_transition)), 0.0F);
}

}  // namespace
