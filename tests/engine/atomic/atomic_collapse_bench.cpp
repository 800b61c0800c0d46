// Cost of building the population model: a generated gas of two ion stages
// (Z = 3, stage 1 and stage 2) of n levels each, ten levels a group, with a
// line between neighbouring levels of a stage and an ionisation from every
// stage-1 level to the stage-2 ground. Doubling n doubles levels, groups
// and group transitions at a fixed group size, so the time should grow
// about linearly (within 2.2x). The resort by energy is timed on its own,
// and so are the two collapses without the sizing of the index table.

#include "atomic_test_model.h"

#include "engine/atomic/atm_group_counts.h"
#include "engine/atomic/atm_tables.h"
#include "engine/atomic/group_models.h"
#include "engine/atomic/level_grouping.h"
#include "engine/atomic/load_atomic_data.h"
#include "engine/atomic/transition_collapse.h"
#include "engine/atomic/transition_index.h"
#include "engine/atomic/atomic_model_settings.h"
#include "engine/atomic/atomic_module_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_rate_coefs.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int32_t levels_per_group = 10;

void build_levels(std::int32_t per_stage)
{
    atomic_test::prepare_gases(1);
    module_atomic& a = atomic_module();
    const std::int32_t levels = 2 * per_stage;
    a.izgas(1) = 3;
    a.atomwt(1) = 6.94;
    a.num_levels_level = levels;
    a.lkmin_level(1) = 1;
    a.lkmax_level(1) = levels;
    a.nlevlk_level(1) = levels;
    a.nlevlk_group_pop(1) = levels / levels_per_group;
    atm_tables().atm_num_levels_in_a_group_pop(1, 1) = levels_per_group;
    alloc_atomic_level_modules();
    a.igroun_level(1, 1) = 1;
    a.igroun_level(1, 2) = per_stage + 1;
    for (std::int32_t l = 1; l <= levels; ++l) {
        const std::int32_t stage = l <= per_stage ? 1 : 2;
        const std::int32_t in_stage = stage == 1 ? l : l - per_stage;
        a.kgas_level(l) = 1;
        a.ionstg_level(l) = stage;
        a.statwt_level(l) = 2.0 + l % 3;
        a.energy_level(l) = stage == 1 ? -100.0 + 0.01 * in_stage : -50.0 + 0.01 * in_stage;
        a.scindx_level_pop(l) = (in_stage - 1) / levels_per_group + 1;
        a.scsplt_level_pop(l) = 0;
        a.scconf_level_pop.assign(l, stage == 1 ? "1s(2)2p(1)" : "1s(2)");
    }
    setup_ltrans_level();
}

void build_transitions(std::int32_t per_stage)
{
    module_atrans& tr = atrans_module();
    tr.num_trans_level = 2 * (per_stage - 1) + per_stage;
    tr.num_trans_impl = 0;
    atomic_module().num_trans.associate(tr.num_trans_level);
    alloc_trans_level_arrays();
    atdata_module().ndatte(1) = 3;
    atdata_module().ndatde(1) = 1;
    std::int32_t t = 0;
    const auto add = [&](std::int32_t upper, std::int32_t lower, std::int32_t type) {
        ++t;
        tr.lupper_level(t) = upper;
        tr.llower_level(t) = lower;
        tr.ittype_level(t) = type;
        tr.oscstr_level(t) = type == 1 ? 0.1 : 0.0;
        for (std::int32_t k = 1; k <= 3; ++k) atdata_module().rdreca_level(k, t) = 1e-12F;
        set_transition_index_level(upper, lower, t);
    };
    for (std::int32_t stage = 0; stage < 2; ++stage)
        for (std::int32_t l = 1; l < per_stage; ++l) add(stage * per_stage + l + 1, stage * per_stage + l, 1);
    for (std::int32_t l = 1; l <= per_stage; ++l) add(per_stage + 1, l, 6);
}

void build_gas(std::int32_t per_stage)
{
    pop_model_kind = 1;
    use_rad_trans_only = false;
    rate_coefs_module().hot_elec_model = 0;
    build_levels(per_stage);
    build_transitions(per_stage);
}

void population_collapse(benchmark::State& state)
{
    const auto per_stage = static_cast<std::int32_t>(state.range(0));
    build_gas(per_stage);
    for (auto _ : state) {
        engine_error_state = engine_error_record{};
        setup_group_model_pop();
    }
    if (engine_error_state.error_flag) state.SkipWithError("the collapse raised an engine error");
    state.counters["groups"] = atomic_module().num_levels_group_pop;
    state.counters["group_transitions"] = atrans_module().num_trans_group_pop;
}

// The collapses alone, without sizing the index table.
void level_and_transition_collapse(benchmark::State& state)
{
    const auto per_stage = static_cast<std::int32_t>(state.range(0));
    build_gas(per_stage);
    setup_group_model_pop();
    for (auto _ : state) {
        collapse_levels();
        collapse_transitions();
    }
    if (engine_error_state.error_flag) state.SkipWithError("the collapse raised an engine error");
}

void resort_by_energy(benchmark::State& state)
{
    const auto per_stage = static_cast<std::int32_t>(state.range(0));
    build_gas(per_stage);
    setup_group_model_pop();
    module_atomic& a = atomic_module();
    for (auto _ : state) {
        state.PauseTiming();
        for (std::int32_t j = 1; j <= a.num_levels; ++j) a.energy(j) = -static_cast<double>(j);  // reversed stages
        state.ResumeTiming();
        resort_collapsed_levels();
    }
}

}  // namespace

BENCHMARK(population_collapse)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(level_and_transition_collapse)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(resort_by_energy)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
