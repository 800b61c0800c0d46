/*
 * Turns the level tables of the gases' model files into one consecutive numbering, and numbers the
 * two sets of groups in the same way. The rows are walked twice: the first walk finds each gas's
 * range and the total, then the collapse and the allocation run, and the second walk fills the
 * arrays indexed by the new level number. Both walks skip unselected rows by the same test, which
 * keeps their numbers in step.
 */
#include "engine/atomic/model_file_levels.h"

#include "engine/atomic/atm_file_reader.h"
#include "engine/atomic/atm_group_counts.h"
#include "engine/atomic/atm_tables.h"
#include "engine/atomic/atomic_module_allocation.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/service_seam.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"

#include <algorithm>
#include <cstdint>

namespace {

// Upper bound for the stage index of igroun_level in the fill below.
constexpr std::int32_t highest_ion_stage = 103;

// Rows of gas j's model-file level table that the level arrays can hold.
std::int32_t model_file_rows(std::int32_t j)
{
    // A file may announce more levels than the table has rows. The surplus is cut off here, and a
    // negative count becomes 0.
    return std::clamp(atm_tables().atm_file_num_levels_level(j), 0, atomic_module().level_selection_level.extent(1));
}

// Selected levels of the gases' model files, numbered consecutively over
// the gases; also the ion stage of each and the first level of each stage.
void number_model_file_levels()
{
    auto& atomic = atomic_module();
    std::int32_t total = 0;
    std::int32_t longest_stage_run = 0;
    for (std::int32_t j = 1; j <= atomic.num_atomic_species; ++j) {
        const std::int32_t rows = model_file_rows(j);
        // Gases with 3, 0 and 2 selected levels get first levels 1, 4, 4 and last levels 3, 3, 5.
        // An empty gas thus has its last level one below its first, and loops over its range do
        // not run.
        atomic.lkmin_level(j) = total + 1;
        std::int32_t run = 0;
        std::int32_t run_stage = -1;
        for (std::int32_t r = 1; r <= rows; ++r) {
            if (atomic.level_selection_level(r, j) <= 0) continue;
            ++total;
            const std::int32_t stage = atomic.ion_index_level(r, j);
            // Counts neighbouring selected levels of equal stage: stages 1, 1, 2, 2, 2 give runs
            // of 2 and 3, so 3 is kept.
            run = stage == run_stage ? run + 1 : 1;
            run_stage = stage;
            longest_stage_run = std::max(longest_stage_run, run);
        }
        atomic.lkmax_level(j) = total;
        atomic.nlevlk_level(j) = total - atomic.lkmin_level(j) + 1;
    }
    atomic.num_levels_level = total;
    kinetics_settings().max_levels_in_an_ion_stage = longest_stage_run;
}

void fill_level_gas_and_stage()
{
    auto& atomic = atomic_module();
    for (std::int32_t j = 1; j <= atomic.num_atomic_species; ++j) {
        std::int32_t level = atomic.lkmin_level(j);
        const std::int32_t rows = model_file_rows(j);
        for (std::int32_t r = 1; r <= rows && level <= atomic.lkmax_level(j); ++r) {
            if (atomic.level_selection_level(r, j) <= 0) continue;
            const std::int32_t stage = atomic.ion_index_level(r, j);
            atomic.kgas_level(level) = j;
            atomic.ionstg_level(level) = stage;
            // An entry still at 0 marks a stage not met before, so later levels of that stage do
            // not replace the first one. The photoionisation matching uses the entry as its lower
            // limit for final levels.
            if (stage >= 1 && stage <= highest_ion_stage && atomic.igroun_level(j, stage) == 0)
                atomic.igroun_level(j, stage) = level;
            ++level;
        }
    }
}

// Counts 2, 0, 3 give first 1, 3, 3, last 2, 2, 5 and total 5.
void number_groups(const engine_array<std::int32_t, 1>& counts, engine_array<std::int32_t, 1>& first,
                   engine_array<std::int32_t, 1>& last, std::int32_t& total)
{
    total = 0;
    for (std::int32_t j = 1; j <= atomic_module().num_atomic_species; ++j) {
        first(j) = total + 1;
        total += counts(j);
        last(j) = total;
    }
}

}  // namespace

void read_and_number_levels()
{
    auto& atomic = atomic_module();
    for (std::int32_t j = 1; j <= atomic.num_atomic_species; ++j) {
        if (enter_service("read_atomic_model_file")) read_atomic_model_file(j);
        if (engine_error_state.error_flag) {
            export_engine_error();
            return;
        }
    }
    number_model_file_levels();
    if (enter_service("collapse_levels_atm")) collapse_levels_atm();
    if (engine_error_state.error_flag) return;
    // Has to come before the fill, which writes the arrays indexed by level number.
    if (enter_service("alloc_atomic_level_modules")) alloc_atomic_level_modules();
    if (engine_error_state.error_flag) return;
    fill_level_gas_and_stage();
    number_groups(atomic.nlevlk_group_pop, atomic.lkmin_group_pop, atomic.lkmax_group_pop,
                  atomic.num_levels_group_pop);
    number_groups(atomic.nlevlk_group_spec, atomic.lkmin_group_spec, atomic.lkmax_group_spec,
                  atomic.num_levels_group_spec);
    if (enter_service("setup_ltrans_level")) setup_ltrans_level();
}
