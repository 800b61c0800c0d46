#pragma once
// A synthetic collisional-radiative model for the solver benchmarks and the
// parallel zone tests: gases of N levels in three ion stages (all
// bound-bound pairs within a stage, bound-free transitions to the next
// stage's ground), entered in the index table, with constant collisional
// and dielectronic tables; and a plasma of one carbon-like material holding
// the gases in equal shares.

#include "engine/atomic/transition_index.h"
#include "engine/atomic/transition_tracker.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "tests/support/kinetics_fixture.h"

#include <cmath>
#include <functional>
#include <vector>

namespace synthetic_cr_gas {

inline constexpr double ionisation_energy[3] = {20.0, 45.0, 0.0};  // eV, stages 1 and 2

inline void add_gas(kinetics_fixture::atomic_model& model, std::int32_t gas, int levels)
{
    const auto first = static_cast<std::int32_t>(model.levels.size());
    const int per_stage = levels / 3;
    double ground = 0.0;
    std::vector<std::int32_t> stage_ground;
    for (int s = 1; s <= 3; ++s) {
        const int count = s < 3 ? per_stage : levels - 2 * per_stage;
        stage_ground.push_back(static_cast<std::int32_t>(model.levels.size()) + 1);
        for (int i = 0; i < count; ++i)
            model.levels.push_back({.gas = gas, .stage = s, .statwt = 2.0 * (i + 1),
                                    .energy = ground + 0.9 * ionisation_energy[0] * i / count});
        ground += ionisation_energy[s - 1];
    }
    stage_ground.push_back(first + levels + 1);
    for (int s = 0; s < 3; ++s) {
        for (std::int32_t u = stage_ground[s]; u < stage_ground[s + 1]; ++u) {
            for (std::int32_t l = stage_ground[s]; l < u; ++l)
                model.transitions.push_back({.type = 1, .upper = u, .lower = l,
                                             .etrans = model.levels[u - 1].energy - model.levels[l - 1].energy,
                                             .ln_collisional_excitation = std::log(1e-8F)});
            if (s < 2) {
                const std::int32_t ion = stage_ground[s + 1];
                model.transitions.push_back({.type = 6, .upper = ion, .lower = u,
                                             .etrans = model.levels[ion - 1].energy - model.levels[u - 1].energy,
                                             .ln_collisional_recombination = std::log(1e-30F)});
            }
        }
    }
}

// Loads `gases` gases of `levels` levels each.
inline void load_model(int gases, int levels)
{
    kinetics_fixture::atomic_model model;
    for (int g = 1; g <= gases; ++g) {
        model.izgas.push_back(6);
        add_gas(model, g, levels);
    }
    model.grid = {.temin = 0.1, .dlogte = 1.0, .ndatte = 4, .demin = 1e12, .dlogde = 3.0, .ndatde = 4};
    kinetics_fixture::load_atomic_model(model);
    const std::int32_t groups = atomic_module().num_levels;
    InitTransitionTrackers(TRANSITION_TABLE_POP, groups, std::vector<int>(static_cast<std::size_t>(groups), groups));
    for (std::size_t i = 0; i < model.transitions.size(); ++i)
        set_transition_index(model.transitions[i].upper, model.transitions[i].lower, static_cast<int>(i + 1));
    for (std::size_t i = 0; i < model.transitions.size(); ++i)
        for (std::int32_t k = 1; k <= 4; ++k)
            atdata_module().rdreca(k, static_cast<std::int32_t>(i + 1)) = std::log(1e-12F);
}

// `zones` zones of 1e20 ions/cm^3 at Te = te_of(k) eV (Ti 10 eV).
inline void load_plasma(int gases, int zones, const std::function<float(int)>& te_of)
{
    kinetics_fixture::plasma p;
    kinetics_fixture::material m;
    m.atomic_weight = 12.0;
    for (int g = 1; g <= gases; ++g) {
        m.gases.push_back(g);
        m.fractions.push_back(1.0 / gases);
    }
    p.materials.push_back(m);
    for (int k = 1; k <= zones; ++k)
        p.zones.push_back({.te = te_of(k), .ti = 10.0F,
                           .density = {static_cast<float>(kinetics_fixture::mass_density_for(1e20, 12.0))}});
    kinetics_fixture::load_plasma(p);
}

}  // namespace synthetic_cr_gas
