/*
 * Loads one named element variable of one data set into the plasma temperature array that `kind`
 * selects. The target is chosen and allocated before the name and the data-set index are checked,
 * and the values pass through a local vector, so a read that fails midway copies nothing into the
 * target. Names and block sizes come from exodus_reader(), which must have been filled from the
 * same file.
 */
#include "engine/hydro/exodus_loader.h"

#include "engine/hydro/exodus_field_reads.h"
#include "engine/hydro/exodus_file.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/exodus_reader_support.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"

#include <algorithm>
#include <vector>

using didevod::hydro::exodus_file;

namespace {

// The match is exact after clean_name. The pointer refers to the plasma module's own array, and
// null stands for an unknown kind.
engine_array<float, 1>* temperature_array(const std::string& kind) {
    const std::string k = clean_name(kind);
    if (k == "elec") return &plasma_elec_temperature();
    if (k == "ion") return &plasma_ion_temperature();
    if (k == "rad") return &plasma_rad_temperature();
    return nullptr;
}

// Finds element variable `name`; raises the routine's text and returns 0
// when the file has none of that name.
std::int32_t element_variable_number(const std::string& name, const char* routine, const char* not_found) {
    // Variables count from 1, which leaves 0 free to mean not found.
    auto& reader = exodus_reader();
    const std::int32_t v = find_name(reader.name_elem_var, reader.num_elem_var_len, name);
    if (v == 0)
        raise_engine_error(1, free_format_message({"Exception thrown in -", routine, "-:", not_found}, 200));
    return v;
}

}  // namespace

void get_hydro_temp(const std::string& path, std::int32_t t, const std::string& name,
                    const std::string& kind) {
    exodus_file file;
    if (!open_exodus_file(file, path, open_failure_text, 200, temperature_reads(t, name))) return;
    engine_array<float, 1>* target = temperature_array(kind);
    if (target == nullptr)
        return raise_engine_error(1, free_format_message({"Exception throw in -get_hydro_temp-:",
                                                          "  Bad value for <kw_temperature_type>"},
                                                         200));
    allocate_r4_1d(*target, std::string(target->name()), "get_hydro_temp", plasma_num_zones(), 0.0);
    if (engine_error_state.error_flag) return;
    const std::int32_t v = element_variable_number(name, "get_hydro_temp", "  Temperature name is wrong.");
    // A missing name ends the routine before the index check could raise a second error.
    if (v == 0 || !check_data_set_index(file, t, "get_hydro_temp", path)) return;
    std::vector<float> values;
    if (!read_element_variable(file, t, v, "get_hydro_temp", undefined_block::is_refused, values)) return;
    // Relies on the block sizes adding up to plasma_num_zones(), the length given to the
    // allocation.
    std::copy(values.begin(), values.end(), target->data());
}
