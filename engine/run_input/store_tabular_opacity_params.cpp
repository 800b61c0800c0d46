// Which materials take their opacities from tables or emit from a file,
// the headers of the tables, and the common photon-group grid that the
// other tables are regrouped to.

#include "engine/opacity/opacity_tables.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_plasma.h"
#include "workspace/engine_input_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Tables whose boundaries agree with the common grid to this relative
// tolerance (1.0e-5 in single precision) are used as they are.
constexpr double regroup_tolerance = 9.999999747378752e-06;
constexpr std::size_t boundaries_per_table = max_opacity_groups + 1;

struct table_survey {
    std::int32_t num_tables = 0;
    std::int32_t common = 0;  // table whose grid is the common one, 0 without groups
    std::int32_t max_temp_eos = 0;
    std::int32_t max_dens_eos = 0;
    std::int32_t max_temp_opc = 0;
    std::int32_t max_dens_opc = 0;
    std::vector<double> boundaries;  // table by table, boundaries_per_table each

    double boundary(std::int32_t table, std::int32_t g) const
    {
        return boundaries[static_cast<std::size_t>(table - 1) * boundaries_per_table + static_cast<std::size_t>(g - 1)];
    }
    double* boundaries_of(std::int32_t table)
    {
        boundaries.resize(static_cast<std::size_t>(table) * boundaries_per_table, 0.0);
        return &boundaries[static_cast<std::size_t>(table - 1) * boundaries_per_table];
    }
};

// A path of the record up to its NUL; the engine's copy blank-pads it.
std::string_view terminated(const char (&path)[record_text::path])
{
    return std::string_view(path, strnlen(path, record_text::path));
}

void mark_materials(const MaterialInput& material, const OpacityFileInput& opacity)
{
    auto& plasma = plasma_module();
    auto& v = opacity_tables_module();
    plasma.num_opaque_emitters = 0;
    std::int32_t tables = 0;
    for (std::int32_t i = 1; i <= plasma.num_materials; ++i) {
        plasma.is_opaque_emitter(i) = material.opaque_emitter[i - 1];
        plasma.emitter_table_id(i) = 0;
        v.use_tabular_group_opacities(i) = false;
        v.tabular_opac_table_id(i) = 0;
        if (material.opaque_emitter[i - 1] == 1) {
            const std::int32_t number = ++plasma.num_opaque_emitters;
            plasma.emitter_table_id(i) = number;
            plasma.opaque_emit_filename.assign(number, terminated(material.opaque_emitter_file[i - 1]));
        } else if (material.material_uses_opacity_table[i - 1] == 1) {
            v.use_tabular_group_opacities(i) = true;
            v.tabular_opac_table_id(i) = ++tables;
            v.tabular_group_opacity_filename.assign(tables, terminated(opacity.opacity_file[i - 1]));
        }
    }
}

// Option 2 asks for tabulated aed opacities, for which no tables are ever
// loaded: the run is refused rather than computed from empty tables.
bool selects_aed_tables(const MaterialInput& material)
{
    for (std::int32_t i = 1; i <= plasma_module().num_materials; ++i)
        if (material.opaque_emitter[i - 1] != 1 && material.material_uses_opacity_table[i - 1] == 2)
            return true;
    return false;
}

// The header scan of table k into the per-table arrays.
bool scan_table(std::int32_t k, table_survey& survey)
{
    auto& v = opacity_tables_module();
    get_opacity_table_grid(v.tabular_group_opacity_filename(k), k, v.n_temp_eos_tbl(k), v.n_dens_eos_tbl(k),
                           v.n_temp_opc_tbl(k), v.n_dens_opc_tbl(k), v.num_fr_groups_in_mat(k),
                           survey.boundaries_of(k), v.opacity_table_format_type(k), v.num_el_present_kolm(k),
                           v.ion_fr_present_kolm(k), v.populs_present_kolm(k), v.at_mod_present_kolm(k),
                           v.num_ions_in_kolm(k), v.num_lvls_in_kolm(k), v.opacity_present_kolm(k));
    if (engine_error_state.error_flag) return false;
    survey.max_temp_eos = std::max(survey.max_temp_eos, v.n_temp_eos_tbl(k));
    survey.max_dens_eos = std::max(survey.max_dens_eos, v.n_dens_eos_tbl(k));
    survey.max_temp_opc = std::max(survey.max_temp_opc, v.n_temp_opc_tbl(k));
    survey.max_dens_opc = std::max(survey.max_dens_opc, v.n_dens_opc_tbl(k));

    // The grid with the most groups is the common one; of equal ones, the
    // one ending lower.
    const std::int32_t groups = v.num_fr_groups_in_mat(k);
    if (groups < 1) return true;
    const std::int32_t common = survey.common;
    const std::int32_t common_groups = common == 0 ? 0 : v.num_fr_groups_in_mat(common);
    const bool ends_lower =
        groups == common_groups && survey.boundary(k, groups + 1) < survey.boundary(common, groups + 1);
    if (common == 0 || groups > common_groups || ends_lower) survey.common = k;
    return true;
}

bool needs_regrouping(std::int32_t k, const table_survey& survey)
{
    const auto& v = opacity_tables_module();
    const std::int32_t groups = v.num_hnu_table_groups;
    if (v.num_fr_groups_in_mat(k) != groups) return true;
    for (std::int32_t g = 1; g <= groups + 1; ++g) {
        const double common = v.hnu_table_grid(g);
        if (std::fabs(survey.boundary(k, g) - common) > regroup_tolerance * common) return true;
    }
    return false;
}

void set_common_grid(const table_survey& survey)
{
    auto& v = opacity_tables_module();
    v.num_tabular_opac_tables = survey.num_tables;
    v.num_hnu_table_groups = survey.common == 0 ? 0 : v.num_fr_groups_in_mat(survey.common);
    const std::int32_t groups = v.num_hnu_table_groups;
    if (groups == 0) {  // no table has groups: nothing is regrouped
        for (std::int32_t k = 1; k <= survey.num_tables; ++k) v.regroup_opacities_for_material(k) = false;
        return;
    }
    for (std::int32_t g = 1; g <= groups + 1; ++g) v.hnu_table_grid(g) = survey.boundary(survey.common, g);
    for (std::int32_t g = 1; g <= groups; ++g)
        v.hnu_table_avg(g) = 0.5 * (v.hnu_table_grid(g) + v.hnu_table_grid(g + 1));
    for (std::int32_t k = 1; k <= survey.num_tables; ++k)
        v.regroup_opacities_for_material(k) = k != survey.common && needs_regrouping(k, survey);
}

}  // namespace

void store_tabular_opacity_params(const MaterialInput& material, const OpacityFileInput& opacity)
{
    auto& v = opacity_tables_module();
    v.num_tabular_opac_tables = 0;
    v.num_hnu_table_groups = 0;
    if (selects_aed_tables(material)) {
        raise_engine_error(engine_error_code_phase, "Exception thrown in -store_tabular_opac_params-:  "
                                                    "Opacity option 2 (tabulated aed data) is not supported.");
        export_engine_error();
        return;
    }
    mark_materials(material, opacity);

    table_survey survey;
    for (std::int32_t i = 1; i <= plasma_module().num_materials; ++i) {
        if (v.tabular_opac_table_id(i) == 0) continue;
        survey.num_tables = v.tabular_opac_table_id(i);
        if (!scan_table(survey.num_tables, survey)) {
            export_engine_error();
            return;
        }
    }
    set_common_grid(survey);
    allocate_tab_opacity_arrays(survey.max_temp_eos, survey.max_dens_eos, survey.max_temp_opc, survey.max_dens_opc,
                                v.num_hnu_table_groups, v.num_tabular_opac_tables);
    if (engine_error_state.error_flag) export_engine_error();
}
