#pragma once
// In-memory atomic models and plasmas for the kinetics and photon-mesh tests.
//
// load_atomic_model(model) fills the engine modules as the atomic-data
// set-up would after reading model files: the full level set, the level-to-
// group map, the population and the spectral model (both built from the same
// map), per-gas ranges and stage tables, the transitions of every model,
// the rate-table grid of every gas and the rate-coefficient arrays; then the
// population model is made active. Levels must be listed gas by gas and,
// within a gas, stage by stage (the order the model files guarantee).
//
// load_plasma(plasma) sizes and fills the materials and the per-zone
// temperatures and densities.
//
// Groups of the explicit map take their gas and stage from their first
// level, the sum of the statistical weights of their levels, and the
// weight-averaged energy; shell data are those of their first level.

#include <cstdint>
#include <vector>

namespace kinetics_fixture {

struct level {
    std::int32_t gas = 1;
    std::int32_t stage = 1;   // 1 = neutral
    double statwt = 1.0;
    double energy = 0.0;      // eV above the gas's reference
    // Outermost shell: binding energy (Hartree) and mean radius (Bohr radii).
    // The defaults make every occupation probability exactly 1.
    double enbind = 50.0;
    double elradm = 0.0;
    std::int32_t max_shell_number = 1;
};

struct transition {
    std::int32_t type = 1;     // 1..5 bound-bound, 6..10 bound-free
    std::int32_t upper = 0;    // group numbers of the active model
    std::int32_t lower = 0;
    double etrans = 0.0;       // eV
    double oscstr = 0.0;
    float hvedge = 0.0F;       // eV
    float pixs0 = 0.0F;        // cm^2
    // Natural logarithms of the collisional rate coefficients, the same at
    // every grid point of the gas.
    float ln_collisional_excitation = -230.25851F;
    float ln_collisional_recombination = -230.25851F;
};

// Rate-table grid of one gas (temperatures temin*10^((k-1)dlogte)).
struct rate_grid {
    double temin = 1.0;
    double dlogte = 0.5;
    std::int32_t ndatte = 10;
    double demin = 1.0e12;
    double dlogde = 3.0;
    std::int32_t ndatde = 4;
};

struct atomic_model {
    std::vector<std::int32_t> izgas;       // nuclear charge of each gas
    std::vector<level> levels;             // the full level set
    std::vector<std::int32_t> level_to_group;  // empty: identity
    std::vector<transition> transitions;   // between groups
    rate_grid grid;                        // used for every gas
    // Implicit transitions (their arrays allocated, zero-filled) and the
    // points of the tabulated photoionisation cross sections (0: none).
    std::int32_t implicit_transitions = 0;
    std::int32_t pix_grid_points = 0;
};

struct material {
    double atomic_weight = 1.0;            // g/mol
    std::int32_t tabular_table = 0;        // 0: modelled by the atomic model
    std::vector<std::int32_t> gases;       // gas of each slot
    std::vector<double> fractions;         // atomic fraction of each slot
};

struct zone {
    float te = 1.0F;                       // eV
    float ti = 1.0F;                       // eV
    std::vector<float> density;            // g/cm^3 per material
};

struct plasma {
    std::vector<material> materials;
    std::vector<zone> zones;
};

void load_atomic_model(const atomic_model& model);
void load_plasma(const plasma& plasma);

// Mass density (g/cm^3) of a material of the given atomic weight that holds
// n ions per cm^3.
double mass_density_for(double ions_per_cm3, double atomic_weight);

// The three-level hydrogen used across the kinetics tests: 1s (g 2),
// n = 2 (g 8, 10.2 eV), the bare ion (g 1, 13.6 eV).
atomic_model hydrogen_three_levels();
// A toy helium of three stages: He I 1s2 (g 1), 1s2s (g 4, 20 eV); He II
// 1s (g 2, 24.6 eV); He III (g 1, 79.0 eV).
atomic_model toy_helium();
// Gases of b appended after those of a (gas numbers of b shifted).
atomic_model combined(const atomic_model& a, const atomic_model& b);

}  // namespace kinetics_fixture
