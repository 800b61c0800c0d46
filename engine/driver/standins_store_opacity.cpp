// STAND-IN: the opacity-table services that the store of the tabular-opacity
// parameters calls. Replaced by the opacity batch ("Opacities and
// equation-of-state tables"). Neutral: a header comes from the test script
// or has no groups; nothing is read, nothing is reported.

#include "engine/driver/store_service_standins.h"

#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_allocation.h"

namespace {

constexpr std::string_view kolm_owner = "allocate_initial_kolm_arrays";

}  // namespace

opacity_table_values_type& opacity_table_values()
{
    static opacity_table_values_type values;
    return values;
}

// What a test puts here stays for later reads in the same process until it is changed or cleared.
store_standin_script_type& store_standin_script()
{
    static store_standin_script_type script;
    return script;
}

// Three kinds of extent are used: the fixed table limit, the caller's number of materials, and the
// fixed group limit for the photon-energy arrays. An index of one kind must not be used on an
// array of another, since num_materials may differ from the 20 tables.
void allocate_initial_kolm_arrays(const std::int32_t& num_materials)
{
    auto& v = opacity_table_values();
    const std::int32_t tables = max_opacity_tables;
    // A run of n groups has n + 1 edges, so 10000 groups need 10001 boundaries.
    const std::int32_t boundaries = max_opacity_groups + 1;
    allocate_char_1d(v.tabular_group_opacity_filename, 320, "tabular_group_opacity_filename", kolm_owner, tables, " ");
    allocate_i4_1d(v.use_tabular_group_opacities, "use_tabular_group_opacities", kolm_owner, num_materials, 0);
    allocate_i4_1d(v.opacity_table_format_type, "opacity_table_format_type", kolm_owner, tables, 0);
    allocate_i4_1d(v.opacity_present_kolm, "opacity_present_kolm", kolm_owner, tables, 0);
    allocate_i4_1d(v.num_fr_groups_in_mat, "num_fr_groups_in_mat", kolm_owner, tables, 0);
    allocate_l4_1d(v.regroup_opacities_for_material, "regroup_opacities_for_material", kolm_owner, tables,
                   engine_logical(false));
    allocate_i4_1d(v.tabular_opac_table_id, "tabular_opac_table_id", kolm_owner, num_materials, 0);
    // Starts at 1.0, unlike the zeros around it, because a factor of zero would wipe out whatever
    // it multiplies.
    allocate_r8_1d(v.table_opacity_multiplier, "table_opacity_multiplier", kolm_owner, tables, 1.0);
    allocate_r8_1d(v.hnu_table_grid, "hnu_table_grid", kolm_owner, boundaries, 0.0);
    allocate_r8_1d(v.hnu_table_avg, "hnu_table_avg", kolm_owner, max_opacity_groups, 0.0);
    allocate_i4_1d(v.n_temp_eos_tbl, "n_temp_eos_tbl", kolm_owner, tables, 0);
    allocate_i4_1d(v.n_dens_eos_tbl, "n_dens_eos_tbl", kolm_owner, tables, 0);
    allocate_i4_1d(v.n_temp_opc_tbl, "n_temp_opc_tbl", kolm_owner, tables, 0);
    allocate_i4_1d(v.n_dens_opc_tbl, "n_dens_opc_tbl", kolm_owner, tables, 0);
}

void read_eos_opacity_table_header(std::string_view file, const std::int32_t& /*table*/,
                                   eos_opacity_table_header& header)
{
    const auto& scripted = store_standin_script().opacity_headers;
    // The name arrives padded with blanks to its full length, while the script's keys have none at
    // the end. Without the trimming no key would match.
    const auto found = scripted.find(std::string(without_trailing_blanks(file)));
    // The whole header is replaced, so no values of a previously read table survive in it. A file
    // that is not scripted gives num_groups 0 and zero table sizes.
    header = found == scripted.end() ? eos_opacity_table_header{} : found->second;
}

void allocate_tab_opacity_arrays(const std::int32_t& /*max_temp_eos*/, const std::int32_t& /*max_dens_eos*/,
                                 const std::int32_t& /*max_temp_opc*/, const std::int32_t& /*max_dens_opc*/,
                                 const std::int32_t& /*num_groups*/, const std::int32_t& /*num_tables*/)
{
}
