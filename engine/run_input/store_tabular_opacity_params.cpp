// Which materials take their opacities from tables or emit from a file, the
// headers of the tables, and the reference photon-group grid that the
// other tables are regrouped to.

#include "engine/opacity/opacity_tables.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/store_messages.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_plasma.h"
#include "workspace/engine_input_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr std::string_view routine = "store_tabular_opacity_params";
// Tables whose boundaries agree with the reference to this relative
// tolerance (1.0e-5 in single precision) are used as they are.
constexpr double regroup_tolerance = 9.999999747378752e-06;
constexpr std::int32_t boundaries_per_table = max_opacity_groups + 1;
constexpr std::int32_t tabular_format = 3;

struct table_survey {
    std::int32_t num_tables = 0;
    std::int32_t reference = 0;  // table number, 0 without a table with groups
    std::int32_t max_temp_eos = 0;
    std::int32_t max_dens_eos = 0;
    std::int32_t max_temp_opc = 0;
    std::int32_t max_dens_opc = 0;
};

// Group boundaries of every table, as the headers give them.
std::vector<float>& boundary_store()
{
    static std::vector<float> store(static_cast<std::size_t>(max_opacity_tables * boundaries_per_table));
    return store;
}

float boundary(std::int32_t table, std::int32_t g)
{
    return boundary_store()[static_cast<std::size_t>((table - 1) * boundaries_per_table + (g - 1))];
}

// A path of the record up to its NUL; the engine's copy blank-pads it.
std::string_view terminated(const char (&path)[record_text::path])
{
    return std::string_view(path, strnlen(path, record_text::path));
}

bool uses_table(const MaterialInput& material, std::int32_t i)
{
    return material.opaque_emitter[i - 1] != 1 && material.material_uses_opacity_table[i - 1] == 1;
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
        v.use_tabular_group_opacities(i) = 0;
        v.tabular_opac_table_id(i) = 0;
        if (material.opaque_emitter[i - 1] == 1) {
            const std::int32_t number = ++plasma.num_opaque_emitters;
            plasma.emitter_table_id(i) = number;
            plasma.opaque_emit_filename.assign(number, terminated(material.opaque_emitter_file[i - 1]));
        } else if (material.material_uses_opacity_table[i - 1] == 1) {
            ++tables;
            v.use_tabular_group_opacities(i) = 1;
            v.opacity_table_format_type(tables) = tabular_format;
            v.tabular_group_opacity_filename.assign(tables, terminated(opacity.opacity_file[i - 1]));
        }
    }
}

bool header_valid(const eos_opacity_table_header& h)
{
    if (h.num_groups < 0 || h.num_groups > max_opacity_groups) {
        raise_bad_count("num_groups", h.num_groups, routine);
        return false;
    }
    const std::int32_t counts[] = {h.n_temp_eos_tbl, h.n_dens_eos_tbl, h.n_temp_opc_tbl, h.n_dens_opc_tbl};
    for (const std::int32_t count : counts)
        if (count < 0) {
            raise_bad_count("table count", count, routine);
            return false;
        }
    return true;
}

void keep_header(std::int32_t k, const eos_opacity_table_header& h, table_survey& survey)
{
    auto& v = opacity_tables_module();
    v.n_temp_eos_tbl(k) = h.n_temp_eos_tbl;
    v.n_dens_eos_tbl(k) = h.n_dens_eos_tbl;
    v.n_temp_opc_tbl(k) = h.n_temp_opc_tbl;
    v.n_dens_opc_tbl(k) = h.n_dens_opc_tbl;
    v.num_fr_groups_in_mat(k) = h.num_groups;
    v.opacity_present_kolm(k) = h.opacity_present_kolm;
    std::copy_n(h.group_boundaries.begin(), h.num_groups + 1,
                boundary_store().begin() + (k - 1) * boundaries_per_table);
    survey.max_temp_eos = std::max(survey.max_temp_eos, h.n_temp_eos_tbl);
    survey.max_dens_eos = std::max(survey.max_dens_eos, h.n_dens_eos_tbl);
    survey.max_temp_opc = std::max(survey.max_temp_opc, h.n_temp_opc_tbl);
    survey.max_dens_opc = std::max(survey.max_dens_opc, h.n_dens_opc_tbl);

    // The finest grid is the reference; of equal ones, the one ending lower.
    const std::int32_t groups = h.num_groups;
    if (groups < 1) return;
    const std::int32_t ref = survey.reference;
    const std::int32_t ref_groups = ref == 0 ? 0 : v.num_fr_groups_in_mat(ref);
    const bool ends_lower = groups == ref_groups && boundary(k, groups + 1) < boundary(ref, groups + 1);
    if (ref == 0 || groups > ref_groups || ends_lower) survey.reference = k;
}

bool read_headers(const MaterialInput& material, table_survey& survey)
{
    auto& v = opacity_tables_module();
    for (std::int32_t i = 1; i <= plasma_module().num_materials; ++i) {
        if (!uses_table(material, i)) continue;
        const std::int32_t k = ++survey.num_tables;
        v.tabular_opac_table_id(i) = k;
        eos_opacity_table_header header;
        installed_table_header_reader()(v.tabular_group_opacity_filename(k), k, header);
        if (engine_error_state.error_flag || !header_valid(header)) return false;
        keep_header(k, header, survey);
    }
    return true;
}

bool needs_regrouping(std::int32_t k, std::int32_t ref)
{
    const auto& v = opacity_tables_module();
    const std::int32_t groups = v.num_fr_groups_in_mat(ref);
    if (v.num_fr_groups_in_mat(k) != groups) return true;
    for (std::int32_t g = 1; g <= groups + 1; ++g) {
        const double reference = boundary(ref, g);
        if (std::fabs(double(boundary(k, g)) - reference) > regroup_tolerance * reference) return true;
    }
    return false;
}

void set_reference_grid(const table_survey& survey)
{
    auto& v = opacity_tables_module();
    const std::int32_t ref = survey.reference;
    if (ref == 0) return;  // no table with groups: nothing to regroup to
    const std::int32_t groups = v.num_fr_groups_in_mat(ref);
    for (std::int32_t g = 1; g <= groups + 1; ++g) v.hnu_table_grid(g) = boundary(ref, g);
    for (std::int32_t g = 1; g <= groups; ++g)
        v.hnu_table_avg(g) = 0.5 * (v.hnu_table_grid(g) + v.hnu_table_grid(g + 1));
    for (std::int32_t k = 1; k <= survey.num_tables; ++k)
        v.regroup_opacities_for_material(k) = k != ref && needs_regrouping(k, ref);
}

}  // namespace

void store_tabular_opacity_params(const MaterialInput& material, const OpacityFileInput& opacity)
{
    auto& v = opacity_tables_module();
    v.num_opacity_tables = 0;
    v.num_reference_groups = 0;
    v.single_table_file = false;
    mark_materials(material, opacity);
    std::fill(boundary_store().begin(), boundary_store().end(), 0.0f);
    v.num_fr_groups_in_mat.fill(0);
    v.regroup_opacities_for_material.fill(engine_logical(false));

    table_survey survey;
    if (!read_headers(material, survey)) {
        export_engine_error();
        return;
    }
    v.num_opacity_tables = survey.num_tables;
    v.num_reference_groups = survey.reference == 0 ? 0 : v.num_fr_groups_in_mat(survey.reference);
    set_reference_grid(survey);
    allocate_tab_opacity_arrays(survey.max_temp_eos, survey.max_dens_eos, survey.max_temp_opc, survey.max_dens_opc,
                                v.num_reference_groups, v.num_opacity_tables);
    if (engine_error_state.error_flag) export_engine_error();
}
