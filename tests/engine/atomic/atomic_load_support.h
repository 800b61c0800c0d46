#pragma once
// Set-up shared by the tests of loading the atomic data of all gases: a
// run with hydrogen as gas 1 and carbon as gas 2, each with its model file
// and data file in a temporary library, read as the store of the run input
// reads them.

#include "atomic_test_model.h"

#include "engine/atomic/atm_file_reader.h"
#include "engine/atomic/atm_group_counts.h"
#include "engine/atomic/atomic_model_settings.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_components.h"
#include "engine/state/module_rate_coefs.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <string>

namespace atomic_load_test {

inline std::filesystem::path data(std::string_view folder, std::string_view name)
{
    return std::filesystem::path(DIDEVOD_TEST_DATA_DIR) / std::string(folder) / std::string(name);
}

// Where the data file of each element lies inside the library.
inline std::filesystem::path hydrogen_data(const std::filesystem::path& root)
{
    return root / "lib" / "Z01_H" / "data" / "z01_h.dat";
}
inline std::filesystem::path carbon_data(const std::filesystem::path& root)
{
    return root / "lib" / "Z06_C" / "data" / "z06_c.dat";
}

inline void install(const std::filesystem::path& model, const std::filesystem::path& model_target,
                    const std::filesystem::path& data_file, const std::filesystem::path& data_target, int gas)
{
    std::filesystem::create_directories(model_target.parent_path());
    std::filesystem::create_directories(data_target.parent_path());
    std::filesystem::copy_file(model, model_target, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(data_file, data_target, std::filesystem::copy_options::overwrite_existing);
    atomic_module().atomic_model_filename.assign(gas, model_target.string());
}

struct two_gases {
    std::string carbon_model = "c5.atm";         // under tests/data/atomic
    std::string carbon_model_folder = "atomic";  // or atomic_load for the variants
    std::int32_t population_model = 1;
};

// Reads both model files and numbers the selected levels; the data files
// are then ready for read_atomic_data. False (with the error) on failure.
inline bool prepare_two_gases(const std::filesystem::path& root, const two_gases& setup = {})
{
    atomic_test::prepare_gases(2);
    module_atomic& a = atomic_module();
    a.atomnm(1) = 1.0;
    a.atomnm(2) = 6.0;
    a.atomwt(1) = 1.008;
    a.atomwt(2) = 12.011;
    install(data("atomic_load", "h5.atm"), root / "lib" / "Z01_H" / "atm" / "h5.atm", data("atomic_load", "h14.dat"),
            hydrogen_data(root), 1);
    install(data(setup.carbon_model_folder, setup.carbon_model), root / "lib" / "Z06_C" / "atm" / setup.carbon_model,
            data("atomic_data", "c14.dat"), carbon_data(root), 2);
    nonlocal_calc_flag = 0;
    pop_model_kind = setup.population_model;
    use_rad_trans_only = setup.population_model == 0;
    rate_coefs_module().hot_elec_model = 0;
    components_module().implicit_trans_option = 0;
    atrans_module().num_lw_mod = 0;
    for (int g = 1; g <= 2; ++g) {
        read_atomic_model_file(g);
        if (engine_error_state.error_flag) return false;
    }
    atomic_test::number_selected_levels();
    setup_ltrans_level();
    return !engine_error_state.error_flag;
}

inline std::string error_message() { return std::string(engine_error_state.trimmed_message()); }

}  // namespace atomic_load_test
