/*
 * Builds the population and spectral group models with one shared sequence of steps. A small
 * record of references picks out the arrays of the chosen model, so the steps write straight into
 * the module state. Groups are numbered first, then arrays are allocated, levels collapsed,
 * transitions counted, allocated and collapsed, and line widths and energies set. The steps pass
 * results through shared module state and not through return values, so their order matters and
 * errors are found by asking last_call_failed.
 */
#include "engine/atomic/group_models.h"

#include "engine/atomic/atdata_allocation.h"
#include "engine/atomic/atm_group_counts.h"
#include "engine/atomic/atm_tables.h"
#include "engine/atomic/atomic_model_settings.h"
#include "engine/atomic/level_grouping.h"
#include "engine/atomic/line_width_params.h"
#include "engine/atomic/transition_collapse.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/active_atomic_model.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int32_t population_model = 0;
constexpr std::int32_t spectral_model = 1;

// Binds one model's arrays and its group counter. The members are references, so assigning to
// num_groups or lkmin(g) changes the module itself; the record owns nothing and can be a
// temporary.
struct model_parts {
    std::int32_t model;
    engine_array<std::int32_t, 1>& nlevlk;
    engine_array<std::int32_t, 1>& lkmin;
    engine_array<std::int32_t, 1>& lkmax;
    engine_array<std::int32_t, 1>& kgas;
    std::int32_t& num_groups;
    engine_array<std::int32_t, 2>& levels_in_group;
    void (*setup_ltrans)();
};

model_parts population_parts()
{
    module_atomic& a = atomic_module();
    return {population_model, a.nlevlk_group_pop, a.lkmin_group_pop, a.lkmax_group_pop, a.kgas_group_pop,
            a.num_levels_group_pop, atm_tables().atm_num_levels_in_a_group_pop, setup_ltrans_pop};
}

model_parts spectral_parts()
{
    module_atomic& a = atomic_module();
    return {spectral_model, a.nlevlk_group_spec, a.lkmin_group_spec, a.lkmax_group_spec, a.kgas_group_spec,
            a.num_levels_group_spec, atm_tables().atm_num_levels_in_a_group_spec, setup_ltrans_spec};
}

// Gives each species a contiguous range of group numbers. Species with 4, 0 and 3 groups get the
// ranges 1 to 4, 5 to 4 and 5 to 7: an empty species ends one below its start, so loops over its
// range do nothing.
void number_groups(const model_parts& m)
{
    module_atomic& a = atomic_module();
    m.num_groups = 0;
    for (std::int32_t g = 1; g <= a.num_atomic_species; ++g) {
        m.lkmin(g) = m.num_groups + 1;
        m.num_groups += m.nlevlk(g);
        m.lkmax(g) = m.num_groups;
    }
    // Starting from the smallest integer lets any entry replace it; an empty table gives 0 instead
    // of that start value.
    std::int32_t largest = std::numeric_limits<std::int32_t>::min();
    for (std::int32_t value : m.levels_in_group) largest = std::max(largest, value);
    a.max_levels_in_a_group = m.levels_in_group.size() > 0 ? largest : 0;
}

// Inverse of the ranges from number_groups: with the ranges above, kgas is 1 for groups 1 to 4 and
// 3 for groups 5 to 7. It runs after the group arrays are allocated because it writes to one of
// them.
void set_group_gases(const model_parts& m)
{
    for (std::int32_t g = 1; g <= atomic_module().num_atomic_species; ++g)
        for (std::int32_t j = m.lkmin(g); j <= m.lkmax(g); ++j) m.kgas(j) = g;
}

// Energies of the bound-bound group transitions as the difference of
// their group energies.
void set_line_energies()
{
    const module_atomic& a = atomic_module();
    module_atrans& tr = atrans_module();
    // Transitions of type 6 and above keep the energy they already have.
    for (std::int32_t t = 1; t <= a.num_trans; ++t)
        if (tr.ittype(t) < 6) tr.etrans(t) = a.energy(tr.lupper(t)) - a.energy(tr.llower(t));
}

// The spectral driver tests the error state from the collapse on; the
// population driver already after making its groups active.
void setup_group_model(const model_parts& m)
{
    number_groups(m);
    associate_collapse_views(m.model);
    alloc_atomic_group_arrays(m.model);
    set_group_gases(m);
    set_active_model_module_atomic(m.model);
    if (m.model == population_model && last_call_failed()) return;
    collapse_levels();
    if (last_call_failed()) return;
    m.setup_ltrans();
    if (last_call_failed()) return;
    // The count has to precede alloc_trans_group_arrays, and the new arrays are made active before
    // collapse_transitions fills them.
    count_group_transitions();
    if (last_call_failed()) return;
    alloc_trans_group_arrays(m.model);
    if (last_call_failed()) return;
    set_active_model_module_atrans(m.model);
    if (last_call_failed()) return;
    collapse_transitions();
    if (last_call_failed()) return;
    set_linewidth_params();
    if (last_call_failed()) return;
    set_active_atomic_model(m.model);
    if (last_call_failed()) return;
    set_line_energies();
}

}  // namespace

void alloc_atomic_group_arrays(const std::int32_t& model)
{
    if (model == population_model) {
        alloc_atomic_group_pop_module_atomic();
        alloc_atom_group_pop_module_atdata();
    } else if (model == spectral_model) {
        alloc_atomic_group_spec_module_atomic();
        alloc_atom_group_spec_module_atdata();
    }
}

void alloc_trans_group_arrays(const std::int32_t& model)
{
    if (model == population_model) {
        alloc_trans_group_pop_module_atrans();
        alloc_trans_group_pop_module_atdata();
        // use_rad_trans_only leaves out just the collisional tables; the other transition arrays
        // are allocated in both cases.
        if (!use_rad_trans_only) alloc_trans_col_group_pop_module_atdata();
        alloc_trans_group_pop_module_photoiz_xsec();
    } else if (model == spectral_model) {
        alloc_trans_group_spec_module_atrans();
        alloc_trans_group_spec_module_atdata();
        if (!use_rad_trans_only) alloc_trans_col_group_spec_module_atdata();
        alloc_trans_group_spec_module_photoiz_xsec();
    }
}

void setup_group_model_pop()
{
    setup_group_model(population_parts());
    // setup_group_model returns nothing, and an early return from it looks the same as completion,
    // so the error state is asked again before the exit channel arrays are touched.
    if (last_call_failed()) return;
    module_atrans& tr = atrans_module();
    // The two arrays are cleared only when pop_model_kind is not 0 and there is at least one
    // implicit transition; otherwise they are left alone.
    if (pop_model_kind == 0 || tr.num_trans_impl < 1) return;
    tr.use_exit_chan_pop.fill(0);
    tr.implicit_trans_pop.fill(0);
}

void setup_group_model_spec() { setup_group_model(spectral_parts()); }
