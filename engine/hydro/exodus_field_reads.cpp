/*
 * Builds the lists of variable reads that are declared for a data set, by looking the configured
 * names up in the name tables held by exodus_reader(). A name that is not found there gives no
 * entry, so the tables have to be filled before these functions are called. field_reads_at joins
 * positions, temperatures and densities into one sorted list without repeats.
 */
#include "engine/hydro/exodus_field_reads.h"

#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/module_hydro.h"

#include <algorithm>
#include <string>

using didevod::hydro::netcdf_field_read;

namespace {

constexpr auto element = netcdf_field_read::variable_kind::element;

// Every reader refuses a data-set index below 1 before it reads anything.
bool names_a_data_set(std::int32_t t) { return t >= 1; }

// Names go into the list through clean_name, so spellings that it maps to the same text become
// equal entries, which field_reads_at can merge.
void add_element_read(std::int32_t t, std::string_view name, std::vector<netcdf_field_read>& reads) {
    if (names_a_data_set(t) && file_holds_element_variable(name)) reads.push_back({element, clean_name(name), t});
}

}  // namespace

bool file_holds_element_variable(std::string_view name) {
    const auto& reader = exodus_reader();
    return find_name(reader.name_elem_var, reader.num_elem_var_len, name) != 0;
}

std::vector<netcdf_field_read> temperature_reads(std::int32_t t, std::string_view name) {
    std::vector<netcdf_field_read> reads;
    add_element_read(t, name, reads);
    return reads;
}

std::vector<netcdf_field_read> density_reads(std::int32_t t, std::string_view total_name,
                                             const engine_text_array& material_names, std::int32_t materials) {
    std::vector<netcdf_field_read> reads;
    add_element_read(t, total_name, reads);
    // A material beyond the extent of material_names gets the same fallback name as in
    // get_hydro_den; the two loops have to stay in step, or the declared reads differ from the
    // real ones.
    for (std::int32_t m = 1; m <= materials; ++m)
        add_element_read(t, m <= material_names.extent() ? std::string_view(material_names(m)) : "", reads);
    return reads;
}

std::vector<netcdf_field_read> position_reads(std::int32_t t, std::int32_t mode,
                                              const exodus_name_triple& nodal_names) {
    std::vector<netcdf_field_read> reads;
    if (mode <= 0 || !names_a_data_set(t)) return reads;
    const auto& reader = exodus_reader();
    // The cap at 3 keeps d - 1 inside the name triple.
    const std::int32_t dimensions = std::min<std::int32_t>(hydro_grid_module().num_dimensions, 3);
    for (std::int32_t d = 1; d <= dimensions; ++d) {
        const std::string& name = nodal_names[static_cast<std::size_t>(d - 1)];
        if (!find_names(reader.name_nod_var, reader.num_nod_var_len, name).empty())
            reads.push_back({netcdf_field_read::variable_kind::nodal, clean_name(name), t});
    }
    return reads;
}

std::vector<netcdf_field_read> field_reads_at(std::int32_t t) {
    const auto& settings = hydro_input_settings();
    std::vector<netcdf_field_read> reads = position_reads(t, settings.node_position_read_mode, settings.kw_displ);
    for (const std::string* name :
         {&settings.kw_elec_temperature, &settings.kw_ion_temperature, &settings.kw_rad_temperature})
        if (!is_blank_name(*name)) add_element_read(t, *name, reads);
    const auto density =
        density_reads(t, settings.kw_total_density, settings.kw_volume_fraction, plasma_num_materials());
    reads.insert(reads.end(), density.begin(), density.end());
    // std::unique drops only adjacent equals, hence the sort. If the electron and ion temperatures
    // name the same variable, two equal entries become one.
    std::sort(reads.begin(), reads.end());
    reads.erase(std::unique(reads.begin(), reads.end()), reads.end());
    return reads;
}
