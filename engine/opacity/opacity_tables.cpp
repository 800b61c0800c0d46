#include "engine/opacity/opacity_tables.h"

#include "engine/state/engine_allocation.h"

namespace {

constexpr std::string_view kolm_owner = "allocate_initial_kolm_arrays";

table_header_reader header_reader = &read_eos_opacity_table_header;

}  // namespace

void allocate_initial_kolm_arrays(const std::int32_t& num_materials)
{
    auto& v = opacity_table_values();
    const std::int32_t tables = max_opacity_tables;
    const std::int32_t boundaries = max_opacity_groups + 1;
    allocate_char_1d(v.tabular_group_opacity_filename, 320, "tabular_group_opacity_filename", kolm_owner, tables, " ");
    allocate_i4_1d(v.use_tabular_group_opacities, "use_tabular_group_opacities", kolm_owner, num_materials, 0);
    allocate_i4_1d(v.opacity_table_format_type, "opacity_table_format_type", kolm_owner, tables, 0);
    allocate_i4_1d(v.opacity_present_kolm, "opacity_present_kolm", kolm_owner, tables, 0);
    allocate_i4_1d(v.num_fr_groups_in_mat, "num_fr_groups_in_mat", kolm_owner, tables, 0);
    allocate_l4_1d(v.regroup_opacities_for_material, "regroup_opacities_for_material", kolm_owner, tables,
                   engine_logical(false));
    allocate_i4_1d(v.tabular_opac_table_id, "tabular_opac_table_id", kolm_owner, num_materials, 0);
    allocate_r8_1d(v.table_opacity_multiplier, "table_opacity_multiplier", kolm_owner, tables, 1.0);
    allocate_r8_1d(v.hnu_table_grid, "hnu_table_grid", kolm_owner, boundaries, 0.0);
    allocate_r8_1d(v.hnu_table_avg, "hnu_table_avg", kolm_owner, max_opacity_groups, 0.0);
    allocate_i4_1d(v.n_temp_eos_tbl, "n_temp_eos_tbl", kolm_owner, tables, 0);
    allocate_i4_1d(v.n_dens_eos_tbl, "n_dens_eos_tbl", kolm_owner, tables, 0);
    allocate_i4_1d(v.n_temp_opc_tbl, "n_temp_opc_tbl", kolm_owner, tables, 0);
    allocate_i4_1d(v.n_dens_opc_tbl, "n_dens_opc_tbl", kolm_owner, tables, 0);
}

void set_table_header_reader(table_header_reader reader)
{
    header_reader = reader != nullptr ? reader : &read_eos_opacity_table_header;
}

table_header_reader installed_table_header_reader()
{
    return header_reader;
}
