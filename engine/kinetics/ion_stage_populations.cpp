/*
 * Folds group populations into ion-stage fractions per gas and, in the same pass, gathers the free
 * charge per modelled ion that becomes the electron density.
 */
#include "engine/kinetics/ion_stage_populations.h"

#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"

void sum_ion_stage_populs(const double* populations, const double& /*te*/, const double& n_dca,
                          const double& ne_other, const double* fractions, engine_array<double, 2>& ion_stage_populs,
                          double& ne)
{
    const module_atomic& atomic = atomic_module();
    const std::int32_t gases = atomic.num_atomic_species;
    if (!ion_stage_populs.allocated() || ion_stage_populs.extent(1) != max_ion_stages ||
        ion_stage_populs.extent(2) != gases) {
        allocate_r8_2d(ion_stage_populs, "ion_stage_populs", "sum_ion_stage_populs", max_ion_stages, gases, 0.0);
        if (engine_error_state.error_flag) return;
    }
    ion_stage_populs.fill(0.0);
    double charge = 0.0;
    const std::int32_t groups = atomic.num_levels;
    for (std::int32_t l = 1; l <= groups; ++l) {
        const std::int32_t gas = atomic.kgas(l);
        const double fraction = fractions[gas - 1];
        // Skipping leaves the gas's column at 0 and keeps its electrons out of ne.
        if (fraction == 0.0) continue;
        const std::int32_t stage = atomic.ionstg(l);
        ion_stage_populs(stage, gas) += populations[l - 1];
        // Stage 1 is neutral, so stage - 1 is the charge: a gas with share 0.5 wholly in stage 3
        // adds 2 * 0.5 = 1 electron per ion.
        charge += static_cast<double>(stage - 1) * populations[l - 1] * fraction;
    }
    ne = charge * n_dca + ne_other;
}
