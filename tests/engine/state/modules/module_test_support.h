/*
 * Gives the module tests a known starting state and ways to look at the engine's arrays by name.
 * The module state is global to the process, so the fixture resets it before each test through the
 * array and view registries. Allocation failures travel from fail_allocation_of through a shared
 * name to the hook that SetUp installs, and the resulting reports are parsed back from the
 * captured unit 6 text. The lookup helpers throw on an unknown name, so a misspelt array ends the
 * test with its name and not with a null pointer.
 */
#pragma once
// Shared set-up of the module tests: every module array released, every
// view null, small counts (2 species, 5 levels, 7 transitions), unit 6
// captured, the error state clear, and an allocation failure injected only
// for the array a test names.

#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_components.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_radbc.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/module_rays_2d.h"
#include "engine/state/module_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace module_test {

namespace detail {

// Empty means that no allocation is refused. As an inline variable it is one object for the whole
// program, so a name left here would carry over to the next test if SetUp did not clear it.
inline std::string failing_array;

// The allocation hook: true refuses the array. The name must match exactly, and the emptiness
// check keeps an array without a name from matching the idle state.
inline bool refuse_chosen_array(std::string_view name) {
    return !failing_array.empty() && name == failing_array;
}

// The registry holds untyped pointers, so the cast must agree with the real array in both element
// type and rank. The rank comes from the row, while T is the caller's duty; values_of picks it
// from the element code.
template <class T>
std::vector<double> copy_values(const module_array_row& row) {
    const T* first = nullptr;
    switch (row.rank) {
        case 1: first = static_cast<const engine_array<T, 1>*>(row.array)->data(); break;
        case 2: first = static_cast<const engine_array<T, 2>*>(row.array)->data(); break;
        case 3: first = static_cast<const engine_array<T, 3>*>(row.array)->data(); break;
        case 4: first = static_cast<const engine_array<T, 4>*>(row.array)->data(); break;
        default: throw std::logic_error("unexpected rank");
    }
    std::vector<double> values;
    // Reads the storage straight through whatever the rank, so a size of zero gives an empty
    // vector without touching the data pointer.
    for (std::int64_t n = 0; n < row.size(); ++n) values.push_back(static_cast<double>(first[n]));
    return values;
}

// Strips blanks only, not tabs. For "  ab " the first non-blank is at 2 and the last at 3, so two
// characters are kept. All-blank text has to return early, because substr would throw on npos.
inline std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace detail

// Goes through the registries, so a newly registered array or view is covered without a change
// here. The views are nulled as well, since releasing an array would otherwise leave them on freed
// storage.
inline void release_every_module_array() {
    for (const module_array_row& row : module_array_registry()) row.release();
    for (const module_view_row& view : module_view_registry()) view.nullify();
}

// The level counts 5, 4, 3 and the transition counts 7, 6, 5 differ between the full, population
// and spectral sets, so an extent taken from the wrong set shows up. Options and optional grid
// sizes are zero; a test that needs those arrays raises them before allocating.
inline void set_small_counts() {
    module_plasma& plasma = plasma_module();
    plasma.num_zones = 4;
    plasma.num_materials = 3;
    plasma.num_opaque_emitters = 2;
    photon_grid_module().num_rr_dca_zones = 0;
    photon_grid_module().num_photo_trans = 0;
    rays_2d_module().num_rays_2d = 0;
    rays_2d_module().max_cells_per_ray_2d = 0;
    radbc_module().num_rad_sources = 0;
    radbc_module().num_rr_phot_energies = 0;
    module_atomic& atomic = atomic_module();
    atomic.num_atomic_species = 2;
    atomic.num_levels_level = 5;
    atomic.num_levels_group_pop = 4;
    atomic.num_levels_group_spec = 3;
    atomic.max_levels_in_a_group = 2;
    module_atrans& atrans = atrans_module();
    atrans.num_trans_level = 7;
    atrans.num_trans_group_pop = 6;
    atrans.num_trans_group_spec = 5;
    atrans.num_trans_impl = 2;
    atrans.num_lw_mod = 0;
    components_module().num_opac_comps = 0;
    components_module().implicit_trans_option = 0;
    rate_coefs_module().hot_elec_model = 0;
    rate_coefs_module().ion_impact_option = 0;
    photoiz_xsec_module().max_pix_grid_points = 0;
    atdata_module().max_col_xsec_grid_points = 0;
    atdata_module().max_proton_xsec_grid_points = 0;
}

// The values of the active-model switch.
constexpr std::int32_t population = 0;
constexpr std::int32_t spectral = 1;

// An allocation routine of each model: `<stem>_pop_module_<module>` and
// `<stem>_spec_module_<module>`.
struct model_routine {
    const char* stem;
    const char* module;
};

// Runs the routines for the population model, then for the spectral one.
inline void run_for_both_models(std::initializer_list<model_routine> routines) {
    // All routines run for "pop" before the first one runs for "spec", each time in list order.
    // The pair {"alloc_trans_group", "atrans"} runs alloc_trans_group_pop_module_atrans and later
    // alloc_trans_group_spec_module_atrans.
    for (const char* model : {"pop", "spec"})
        for (const model_routine& routine : routines)
            run_allocation_routine(std::string(routine.stem) + "_" + model + "_module_" + routine.module);
}

// The group arrays of both models, with their transition, photoionisation
// and rate-data tables.
inline void alloc_group_arrays_of_both_models() {
    run_for_both_models({{"alloc_atomic_group", "atomic"},
                         {"alloc_atom_group", "atdata"},
                         {"alloc_trans_group", "atrans"},
                         {"alloc_trans_group", "atdata"},
                         {"alloc_trans_col_group", "atdata"},
                         {"alloc_trans_group", "photoiz_xsec"}});
}

// Every later allocation of `array_name` fails ("" stops the failures).
inline void fail_allocation_of(std::string_view array_name) { detail::failing_array.assign(array_name); }

inline const module_array_row& array_row(std::string_view name) {
    const module_array_row* row = find_module_array(name);
    if (row == nullptr) throw std::logic_error("no module array " + std::string(name));
    return *row;
}

inline const module_view_row& view_row(std::string_view name) {
    const module_view_row* row = find_module_view(name);
    if (row == nullptr) throw std::logic_error("no module view " + std::string(name));
    return *row;
}

// The elements of a numeric array, as doubles, in storage order.
inline std::vector<double> values_of(std::string_view name) {
    const module_array_row& row = array_row(name);
    // The element code selects the C++ type that the untyped row is read as; "l4" shares the
    // 32-bit integer path with "i4". Any other code, such as that of a text array, throws.
    const std::string_view element = row.element;
    if (element == "r8") return detail::copy_values<double>(row);
    if (element == "r4") return detail::copy_values<float>(row);
    if (element == "i4" || element == "l4") return detail::copy_values<std::int32_t>(row);
    if (element == "i2") return detail::copy_values<std::int16_t>(row);
    throw std::logic_error("not a numeric array: " + std::string(name));
}

inline std::vector<std::string> texts_of(std::string_view name) {
    // This cast is unchecked, unlike the choice in values_of: the caller must name a text array.
    // Elements are numbered from 1.
    const auto& array = *static_cast<const engine_text_array*>(array_row(name).array);
    std::vector<std::string> texts;
    for (std::int32_t i = 1; i <= array.extent(); ++i) texts.emplace_back(array(i));
    return texts;
}

// One failure report found on unit 6: owner and array names without their
// padding, and the five size fields as written.
struct alloc_report {
    std::string owner;
    std::string array;
    std::string sizes;
};

// A subroutine line opens a new report, and the array and size lines fill the latest one. Such
// lines before the first subroutine line are ignored, and a report cut short keeps empty fields.
inline std::vector<alloc_report> alloc_reports_in(const std::string& unit6) {
    static const std::string subroutine = " #    Subroutine:  ";
    static const std::string array = " #    Array name:  ";
    static const std::string sizes = " #    Array size:  ";
    std::vector<alloc_report> reports;
    std::istringstream lines(unit6);
    std::string line;
    while (std::getline(lines, line)) {
        // rfind with position 0 can only match at the start of the line, so it works as a prefix
        // test.
        if (line.rfind(subroutine, 0) == 0)
            reports.push_back({detail::trimmed(line.substr(subroutine.size())), "", ""});
        else if (line.rfind(array, 0) == 0 && !reports.empty())
            reports.back().array = detail::trimmed(line.substr(array.size()));
        else if (line.rfind(sizes, 0) == 0 && !reports.empty())
            reports.back().sizes = line.substr(sizes.size());
    }
    return reports;
}

class ModuleTest : public ::testing::Test {
protected:
    // The order matters: the old hook goes first, and the new one is installed last, so that
    // nothing in the set-up can be refused. The counts are set after the release, and the capture
    // starts on an empty string.
    void SetUp() override {
        set_engine_allocation_failure_hook(nullptr);
        fail_allocation_of("");
        release_every_module_array();
        set_small_counts();
        engine_error_state = engine_error_record();
        unit6_.clear();
        didevod::fortran::capture_standard_output(&unit6_);
        set_engine_allocation_failure_hook(detail::refuse_chosen_array);
    }
    // The capture holds a pointer to unit6_, which dies with the fixture, so it has to be ended
    // here. The hook goes too, so that later code in the process allocates normally.
    void TearDown() override {
        set_engine_allocation_failure_hook(nullptr);
        didevod::fortran::capture_standard_output(nullptr);
        engine_error_state = engine_error_record();
    }

    std::vector<alloc_report> reports() const { return alloc_reports_in(unit6_); }

    std::string unit6_;
};

}  // namespace module_test
