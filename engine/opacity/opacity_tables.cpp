// Allocation of the tabular-material arrays, by the rows of their routines
// in the module table.

#include "engine/opacity/opacity_tables.h"

#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_registry.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

// Sum of a per-table count over its whole extent (0 when not allocated);
// a sum beyond a 4-byte count is reported as the allocation failure it
// would be, and gives 0.
std::int32_t summed(const engine_array<std::int32_t, 1>& counts, std::string_view array)
{
    if (!counts.allocated()) return 0;
    std::int64_t sum = 0;
    for (std::int32_t k = 1; k <= counts.extent(1); ++k) sum += std::max(counts(k), 0);
    if (sum <= std::numeric_limits<std::int32_t>::max()) return static_cast<std::int32_t>(sum);
    report_alloc_error("allocate_tab_ion_fr_arrays", array, -1, 0, 0, 0, 0);
    return 0;
}

}  // namespace

void allocate_initial_kolm_arrays(const std::int32_t& num_materials)
{
    opacity_tables_module().num_kolm_materials = num_materials;
    run_allocation_routine("allocate_initial_kolm_arrays");
    if (engine_error_state.error_flag) return;
    allocate_initial_kolm_ion_fr(num_materials);
}

void allocate_initial_kolm_ion_fr(const std::int32_t& num_materials)
{
    opacity_tables_module().num_kolm_materials = num_materials;
    run_allocation_routine("allocate_initial_kolm_ion_fr");
}

void allocate_tab_opacity_arrays(const std::int32_t& max_temp_eos, const std::int32_t& max_dens_eos,
                                 const std::int32_t& max_temp_opc, const std::int32_t& max_dens_opc,
                                 const std::int32_t& num_groups, const std::int32_t& num_tables)
{
    // The ion-fraction arrays come first: they store the grid extents and
    // the table count that the rows of both routines read.
    opacity_tables_module().num_hnu_table_groups = num_groups;
    allocate_tab_ion_fr_arrays(max_temp_opc, max_dens_opc, max_temp_eos, max_dens_eos, num_tables);
    if (engine_error_state.error_flag) return;
    run_allocation_routine("allocate_tab_opacity_arrays");
}

void allocate_tab_ion_fr_arrays(const std::int32_t& max_temp_opc, const std::int32_t& max_dens_opc,
                                const std::int32_t& max_temp_eos, const std::int32_t& max_dens_eos,
                                const std::int32_t& num_tables)
{
    module_opacity_tables& v = opacity_tables_module();
    v.max_n_temp_opc_tbl = max_temp_opc;
    v.max_n_dens_opc_tbl = max_dens_opc;
    v.max_n_temp_eos_tbl = max_temp_eos;
    v.max_n_dens_eos_tbl = max_dens_eos;
    v.num_tabular_opac_tables = num_tables;
    v.num_ion_slots_kolm = summed(v.num_ions_in_kolm, "ion_frac_tab_kolm");
    v.num_level_slots_kolm = summed(v.num_lvls_in_kolm, "populations_tab_kolm");
    v.num_element_slots_kolm = summed(v.num_el_present_kolm, "iz_stage_kolm_min");
    if (engine_error_state.error_flag) return;
    run_allocation_routine("allocate_tab_ion_fr_arrays");
}
