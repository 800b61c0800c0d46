#pragma once
// Set-up shared by the collisional-radiative tests: an in-memory model on
// the temperature grid 0.1, 1, 10, 100 eV with its transitions entered in
// the index table, per-transition rate tables that are constant in
// temperature, and a one-zone plasma of a single material.

#include "engine/atomic/transition_index.h"
#include "engine/atomic/transition_tracker.h"
#include "engine/kinetics/steady_state_populations.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"
#include "tests/engine/kinetics/kinetics_test_support.h"

#include <cmath>
#include <vector>

namespace cr_test {

// Natural logarithms of the rate tables of one transition (the same at
// every temperature and density point), and its radiative data.
struct rates {
    float ln_deexcitation = -230.25851F;
    float ln_three_body = -230.25851F;
    float ln_radiative = -230.25851F;
    float ln_dielectronic = -230.25851F;
    float autoionisation = 0.0F;  // 1/s
    double spontaneous = 0.0;     // 1/s
};

inline float ln(double value) { return static_cast<float>(std::log(value)); }
// The coefficient the code evaluates from a table holding ln(value) in
// single precision.
inline double tabled(double value) { return std::exp(static_cast<double>(ln(value))); }

inline void load(kinetics_fixture::atomic_model model, const std::vector<rates>& table)
{
    model.grid = {.temin = 0.1, .dlogte = 1.0, .ndatte = 4, .demin = 1.0e12, .dlogde = 3.0, .ndatde = 4};
    kinetics_fixture::load_atomic_model(model);
    const std::int32_t groups = atomic_module().num_levels;
    const std::vector<int> last_upper(static_cast<std::size_t>(groups), groups);
    InitTransitionTrackers(TRANSITION_TABLE_POP, groups, last_upper);
    module_atdata& d = atdata_module();
    module_rate_coefs& r = rate_coefs_module();
    for (std::size_t i = 0; i < model.transitions.size(); ++i) {
        const auto it = static_cast<std::int32_t>(i + 1);
        const auto& t = model.transitions[i];
        set_transition_index(std::max(t.upper, t.lower), std::min(t.upper, t.lower), it);
        const rates& v = i < table.size() ? table[i] : rates{};
        for (std::int32_t k = 1; k <= 4; ++k) {
            d.cldexa(k, it) = v.ln_deexcitation;
            d.clreca(k, it) = v.ln_three_body;
            d.rdreca(k, it) = v.ln_radiative;
            for (std::int32_t j = 1; j <= 4; ++j) d.dielra(k, j, it) = v.ln_dielectronic;
        }
        d.autiza(it) = v.autoionisation;
        r.sponem(it) = v.spontaneous;
    }
}

// One zone of one material holding every gas in the given shares.
inline void one_zone(double n_ions, float te, const std::vector<double>& shares, double mean_charge = 1.0)
{
    kinetics_fixture::material m;
    for (std::size_t g = 0; g < shares.size(); ++g) {
        m.gases.push_back(static_cast<std::int32_t>(g + 1));
        m.fractions.push_back(shares[g]);
    }
    kinetics_fixture::zone z{.te = te, .ti = te, .density = {static_cast<float>(
                                                     kinetics_fixture::mass_density_for(n_ions, 1.0))}};
    kinetics_fixture::load_plasma({{m}, {z}});
    plasma_module().meanZ(1) = mean_charge;
}

class CrTest : public KineticsTest {
protected:
    void SetUp() override
    {
        KineticsTest::SetUp();
        kinetics_settings_type& k = kinetics_settings();
        k.coll_exc_multiplier = k.coll_iz_multiplier = k.spont_emis_multiplier = 1.0;
        k.rad_rec_multiplier = k.autoiz_diel_rec_multiplier = 1.0;
        rate_coefs_module().hot_elec_model = 0;
        cr_steady_diagnostics() = false;
        steady_state_gas_solver() = &solve_matrix_eq_for_pops;
    }
    void TearDown() override
    {
        steady_state_gas_solver() = &solve_matrix_eq_for_pops;
        rate_coefs_module().hot_elec_model = 0;
        KineticsTest::TearDown();
    }
};

// The three-level hydrogen with only collisional rates: de-excitation
// 1e-8 cm^3/s, three-body recombination 1e-30 cm^6/s.
inline void collisional_hydrogen()
{
    kinetics_settings().spont_emis_multiplier = 0.0;
    kinetics_settings().rad_rec_multiplier = 0.0;
    kinetics_settings().autoiz_diel_rec_multiplier = 0.0;
    const rates bb{.ln_deexcitation = ln(1e-8)};
    const rates bf{.ln_three_body = ln(1e-30)};
    load(kinetics_fixture::hydrogen_three_levels(), {bb, bf, bf});
}

// C V ground and an excited level 307.9 eV up (g 1 and 3), joined by a
// line: de-excitation 1e-10 cm^3/s, radiative decay 8.87e11 1/s.
inline void carbon_two_levels()
{
    kinetics_fixture::atomic_model carbon;
    carbon.izgas = {6};
    carbon.levels = {{.gas = 1, .stage = 5, .statwt = 1.0, .energy = 0.0},
                     {.gas = 1, .stage = 5, .statwt = 3.0, .energy = 307.9}};
    carbon.transitions = {{.type = 1, .upper = 2, .lower = 1, .etrans = 307.9}};
    load(carbon, {{.ln_deexcitation = ln(1e-10), .spontaneous = 8.87e11}});
}

}  // namespace cr_test
