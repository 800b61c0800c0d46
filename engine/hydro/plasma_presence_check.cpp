#include "engine/hydro/plasma_presence_check.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t exodus_input = 1;
constexpr std::int32_t lsp_input = 5;
constexpr std::int32_t lsp2_input = 6;

bool some_zone_has_density() {
    const auto& density = plasma_material_density();
    for (std::int32_t z = 1; z <= plasma_num_zones(); ++z)
        for (std::int32_t m = 1; m <= density.extent(1); ++m)
            if (density(m, z) > 0.0f) return true;
    return false;
}

bool some_zone_is_above_zero(const engine_array<float, 1>& temperature) {
    for (std::int32_t z = 1; z <= plasma_num_zones(); ++z)
        if (temperature(z) > 0.0f) return true;
    return false;
}

// "variable a" or "variables a, b": the names in order, each once.
std::string variables_text(const std::vector<std::string>& names) {
    std::vector<std::string> distinct;
    for (const std::string& name : names)
        if (!name.empty() && std::find(distinct.begin(), distinct.end(), name) == distinct.end())
            distinct.push_back(name);
    std::string text = distinct.size() == 1 ? "variable " : "variables ";
    for (std::size_t k = 0; k < distinct.size(); ++k) text += (k == 0 ? "" : ", ") + distinct[k];
    return text;
}

// The variables the material densities were read from: with volume
// fractions the total density and the fractions, else the partial densities.
std::string density_source() {
    const auto& settings = hydro_input_settings();
    if (settings.grid.input_data_type != exodus_input) return "the ion densities";
    std::vector<std::string> names;
    if (settings.density_lookup_mode == 1) names.push_back(clean_name(settings.kw_total_density));
    const std::int32_t named = std::min(plasma_num_materials(), settings.kw_volume_fraction.extent());
    for (std::int32_t m = 1; m <= named; ++m) names.push_back(clean_name(settings.kw_volume_fraction(m)));
    return variables_text(names);
}

// The data set of the step, or the two a time-dependent step interpolates.
std::string data_set_text() {
    const auto& times = hydro_times_module();
    if (hydro_input_settings().time_dependent_run == 0) return "data set " + std::to_string(times.time_index);
    const std::int32_t lower = times.interpolation_lower_data_set;
    const std::int32_t upper = times.interpolation_upper_data_set;
    if (upper == lower) return "data set " + std::to_string(lower);
    return "data sets " + std::to_string(lower) + " and " + std::to_string(upper);
}

void refuse(const std::string& quantity, const std::string& source) {
    raise_engine_error(1, "Exception thrown in -setup_mesh_n_thermo_props-:  " + quantity +
                              " is zero or negative in every zone: " + source + " of " + data_set_text() +
                              " in file " + clean_name(hydro_input_settings().datafile_name));
}

}  // namespace

bool check_plasma_present() {
    const auto& settings = hydro_input_settings();
    const std::int32_t type = settings.grid.input_data_type;
    // A uniform cell's density and temperature were checked in the workspace.
    if (type != exodus_input && type != lsp_input && type != lsp2_input) return true;
    if (!some_zone_has_density()) {
        refuse("density", density_source());
        return false;
    }
    if (!some_zone_is_above_zero(plasma_elec_temperature())) {
        refuse("electron temperature", variables_text({clean_name(settings.kw_elec_temperature)}));
        return false;
    }
    if (!some_zone_is_above_zero(plasma_ion_temperature())) {
        // Reached with a named ion temperature only: without one the ions
        // have the electron temperature.
        refuse("ion temperature", variables_text({clean_name(settings.kw_ion_temperature)}));
        return false;
    }
    return true;
}
