#include "engine/hydro/plasma_presence_check.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_error.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t exodus_input = 1;
constexpr std::int32_t lsp_input = 5;
constexpr std::int32_t lsp2_input = 6;

// Whether a zone holds some density, looked for zone after zone; nothing
// when a stop of the polled reading ends the search.
std::optional<bool> some_zone_has_density() {
    const auto& density = plasma_material_density();
    if (!density.allocated()) return true;  // no zone data at all is refused as such
    const std::int32_t zones = std::max(std::min(plasma_num_zones(), density.extent(2)), 0);
    bool found = false;
    const bool searched = in_pieces_unless_stopped(static_cast<std::size_t>(zones), [&](std::size_t first,
                                                                                        std::size_t end) {
        for (auto z = static_cast<std::int32_t>(first) + 1; !found && z <= static_cast<std::int32_t>(end); ++z)
            for (std::int32_t m = 1; m <= density.extent(1); ++m) found = found || !(density(m, z) <= 0.0f);
    });
    if (!found && !searched) return std::nullopt;
    return found || plasma_num_zones() < 1;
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

}  // namespace

bool check_density_present(const char* routine, std::int32_t data_set) {
    const auto& settings = hydro_input_settings();
    const std::int32_t type = settings.grid.input_data_type;
    // A uniform cell's density was checked in the workspace.
    if (type != exodus_input && type != lsp_input && type != lsp2_input) return true;
    const std::optional<bool> present = some_zone_has_density();
    if (!present) return false;  // stopped: the step ends as aborted
    if (*present) return true;
    raise_engine_error(1, std::string("Exception thrown in -") + routine +
                              "-:  density is zero or negative in every zone: " + density_source() + " of data set " +
                              std::to_string(data_set) + " in file " + clean_name(settings.datafile_name));
    return false;
}
