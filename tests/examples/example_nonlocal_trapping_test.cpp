// The photo-rates of the non-local populations with the real opacities: a
// uniform aluminium cell of the example library, whose strongest line traps
// its own radiation more as the cell gets thicker.

#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_population_stores.h"
#include "tests/examples/example_step.h"
#include "workspace/workspace_run_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double cell_temperature = 1000.0;  // eV, as the example sets it

// Upper over lower population of transition t of the population model in
// the cell, after a step of the example with non-local photo-rates.
struct line_ratio {
    std::int32_t transition = 0;
    double ratio = 0.0;
};

double ratio_of(std::int32_t t)
{
    const module_atrans& a = atrans_module();
    const engine_array<double, 2>& p = population_stores_module().dca_zone_populs_group_pop;
    return p(a.lupper_group_pop(t), 1) / p(a.llower_group_pop(t), 1);
}

// The line absorbing most in the cell: oscillator strength times the
// population of its lower group.
std::int32_t strongest_line()
{
    const module_atrans& a = atrans_module();
    const engine_array<double, 2>& p = population_stores_module().dca_zone_populs_group_pop;
    std::int32_t best = 0;
    double strength = 0.0;
    for (std::int32_t t = 1; t <= a.ittype_group_pop.extent(1); ++t) {
        if (a.ittype_group_pop(t) < 1 || a.ittype_group_pop(t) > 5) continue;
        const double s = a.oscstr_group_pop(t) * p(a.llower_group_pop(t), 1);
        if (s > strength) {
            strength = s;
            best = t;
        }
    }
    return best;
}

double lte_ratio(std::int32_t t)
{
    const module_atrans& a = atrans_module();
    const module_atomic& m = atomic_module();
    const std::int32_t u = a.lupper_group_pop(t), l = a.llower_group_pop(t);
    return m.statwt_group_pop(u) / m.statwt_group_pop(l) *
           std::exp(-(m.energy_group_pop(u) - m.energy_group_pop(l)) / cell_temperature);
}

bool run_cell(double photo_multiplier, double size_cm, std::string& reason)
{
    return didevod::test::run_example_step("single_cell_cr.spw", reason, [&](WorkspaceRunParams& set) {
        set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kLongCharacteristics;
        set.kineticsModel.photoExcMultiplier = set.kineticsModel.photoIzMultiplier = photo_multiplier;
        set.kineticsModel.numAnglesRR1 = 3;
        // A coarse photo-rate grid of the stronger lines keeps the march quick.
        set.kineticsModel.numPtsContinuum = 20;
        set.kineticsModel.numPtsPerBB = 5;
        set.kineticsModel.minOscStrength = 0.05;
        set.singleCell.characteristicSize = size_cm;
    });
}

TEST(KineticsNonlocalTrapping, LineRatioLiesBetweenCollisionalRadiativeAndLteAndRisesWithArealDensity)
{
    std::string reason;
    ASSERT_TRUE(run_cell(0.0, 1e-4, reason)) << reason;
    const std::int32_t t = strongest_line();
    ASSERT_GT(t, 0);
    const double without_photo_rates = ratio_of(t);
    const double lte = lte_ratio(t);
    double previous = without_photo_rates;
    for (const double size : {1e-4, 1e-2}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(run_cell(1.0, size, reason)) << reason;
        const double ratio = ratio_of(t);
        std::printf("line %d: size %.0e cm, upper/lower %.6g (no photo-rates %.6g, LTE %.6g)\n", t, size, ratio,
                    without_photo_rates, lte);
        EXPECT_GT(ratio, previous);
        EXPECT_LT(ratio, lte);
        previous = ratio;
    }
}

}  // namespace
