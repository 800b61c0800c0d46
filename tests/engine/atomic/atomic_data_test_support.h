#pragma once
// Set-up shared by the tests of the atomic data file reader: a gas whose
// atomic model selects given levels, and the reading sequence that the
// loader of all gases drives (counting pass, allocation, storing pass).

#include "atomic_test_model.h"

#include "engine/atomic/atdata_allocation.h"
#include "engine/atomic/atm_group_counts.h"
#include "engine/atomic/atm_tables.h"
#include "engine/atomic/atomic_model_settings.h"
#include "engine/atomic/atomic_data_file.h"
#include "engine/atomic/collision_xsec_reader.h"
#include "engine/atomic/photoiz_xsec_reader.h"
#include "engine/atomic/transition_index.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_rate_coefs.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace atomic_data_test {

// The data file's unit of energy, in eV.
inline constexpr double hartree = 27.211608;

inline std::filesystem::path fixture(std::string_view name)
{
    return std::filesystem::path(DIDEVOD_TEST_DATA_DIR) / "atomic_data" / std::string(name);
}

// The carbon model of the fixtures: C V 1s2, 1s2s, 1s2p; C VI 1s, 2p; C VII.
inline const std::vector<std::int16_t> carbon_stages = {5, 5, 5, 6, 6, 7};

// One gas whose atomic-model file lists levels of the given stages with the
// given selection flags; the selected levels are numbered, the level arrays
// allocated and the level index table sized, as the store of the run input
// does. The data file of the gas is `data_file`.
inline void prepare_gas(const std::filesystem::path& data_file, const std::vector<std::int16_t>& stages,
                        const std::vector<std::int16_t>& selection)
{
    atomic_test::prepare_gases(1);
    auto& atomic = atomic_module();
    atm_tables().atm_file_num_levels_level(1) = static_cast<std::int32_t>(stages.size());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const auto level = static_cast<std::int32_t>(i + 1);
        atomic.ion_index_level(level, 1) = stages[i];
        atomic.level_selection_level(level, 1) = selection[i];
        atm_tables().atm_file_sc_index_pop(level, 1) = level;
        atm_tables().atm_file_sc_index_spec(level, 1) = level;
    }
    atomic_test::number_selected_levels();
    setup_ltrans_level();
    atomic.zozevu_filename.assign(1, data_file.string());
    atomic.atomic_model_filename.assign(1, "carbon test model");
    use_rad_trans_only = false;
    rate_coefs_module().hot_elec_model = 0;
}

inline void prepare_carbon(const std::filesystem::path& data_file)
{
    prepare_gas(data_file, carbon_stages, std::vector<std::int16_t>(carbon_stages.size(), 1));
}

struct pass_counts {
    int total = 0;
    int radiative = 0;
    int implicit = 0;
    int photoionisation_records = 0;
};

// One pass over the gas's data file: probe, header, main body,
// photoionisation and, when storing, the collision sections (or the main
// body alone).
inline pass_counts read_pass(bool storing, engine_array<std::int32_t, 1>& map, bool main_body_only = false)
{
    namespace fio = didevod::fortran;
    auto& atomic = atomic_module();
    pass_counts counts;
    clear_transition_index_level();
    int variant = 0;
    open_zozevu_file(atomic_data_unit, atomic.zozevu_filename(1), variant);
    if (engine_error_state.error_flag) return counts;
    double atomic_number = -1;
    read_atomic_data_file_header(atomic_data_unit, 1, atomic_number, variant);
    if (!engine_error_state.error_flag)
        read_atomic_data_file_main(atomic_data_unit, 1, storing ? -1 : 0, variant, counts.total, counts.radiative, map);
    const bool unformatted = variant == -1;
    if (main_body_only) {
        fio::close_unit(atomic_data_unit);
        return counts;
    }
    if (!engine_error_state.error_flag && counts.total >= 0) {
        const int before = counts.total;
        read_photoiz_xsec_data(1, atomic_data_unit, storing, false, unformatted, counts.total,
                               counts.photoionisation_records);
        if (counts.total >= 0) counts.radiative += counts.total - before;
    }
    counts.implicit = atomic.num_trans_impl_in_gas(1);
    if (storing && !engine_error_state.error_flag && counts.total >= 0 && !use_rad_trans_only) {
        if (atomic.atomic_table_format_type(1) >= 5)
            read_col_xsec_data(atomic_data_unit, 1, map, true, false, unformatted);
        if (!engine_error_state.error_flag && atomic.relativistic_ion_format_id(1) > 0)
            read_proton_xsec_data(atomic_data_unit, 1, map, true, false, unformatted);
    }
    fio::close_unit(atomic_data_unit);
    return counts;
}

// The level transition arrays and the per-gas grids, zero-filled, for the
// counts of a counting pass.
inline void allocate_transition_arrays(const pass_counts& counts)
{
    auto& atomic = atomic_module();
    atrans_module().num_trans_level = use_rad_trans_only ? counts.radiative : counts.total;
    atrans_module().num_trans_impl = counts.implicit;
    photoiz_xsec_module().max_pix_grid_points = std::max(atomic.num_points_for_pix_grid(1), 0);
    atdata_module().max_col_xsec_grid_points = std::max(atomic.num_points_for_col_xsec_grid(1), 0);
    alloc_trans_level_module_atrans();
    alloc_trans_level_module_atdata();
    if (!use_rad_trans_only) alloc_trans_col_level_module_atdata();
    alloc_trans_level_module_photoiz_xsec();
    alloc_pix_normalized_grid_module_photoiz_xsec();
    allocate_r8_2d(collision_grids().col_xsec_normalized_grid, "col_xsec_normalized_grid", "read_atomic_data",
                   atdata_module().max_col_xsec_grid_points, 1, 0.0);
    allocate_r8_2d(collision_grids().col_xsec_proton_grid, "col_xsec_proton_grid", "read_atomic_data",
                   std::max(atomic.num_points_for_proton_xsec_grid(1), 0), 1, 0.0);
}

struct two_passes {
    pass_counts counted;
    pass_counts stored;
};

// Counting pass, allocation, storing pass.
inline two_passes read_gas(engine_array<std::int32_t, 1>& map, bool main_body_only = false)
{
    allocate_i4_1d(map, "file_level_map", "read_atomic_data", max_levels_in_data_file, 0);
    two_passes result;
    result.counted = read_pass(false, map, main_body_only);
    if (engine_error_state.error_flag) return result;
    allocate_transition_arrays(result.counted);
    result.stored = read_pass(true, map, main_body_only);
    return result;
}

// A copy of a fixture in `directory` in which each line equal to a
// replacement's first text is replaced by its lines (none: removed).
struct line_replacement {
    std::string line;
    std::vector<std::string> by;
};

inline std::filesystem::path write_variant(const std::filesystem::path& directory, std::string_view name,
                                           const std::vector<line_replacement>& replacements)
{
    std::vector<std::string> out;
    for (const std::string& line : atomic_test::read_lines(fixture(name))) {
        const auto found = std::find_if(replacements.begin(), replacements.end(),
                                        [&](const line_replacement& r) { return r.line == line; });
        if (found == replacements.end())
            out.push_back(line);
        else
            out.insert(out.end(), found->by.begin(), found->by.end());
    }
    const std::filesystem::path path = directory / name;
    atomic_test::write_lines(path, out);
    return path;
}

inline std::string error_message() { return std::string(engine_error_state.trimmed_message()); }

}  // namespace atomic_data_test
