#include "table_test_support.h"

#include "engine/opacity/opacity_tables.h"
#include "engine/run_input/store_routines.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_registry.h"
#include "workspace/engine_input_record.h"

#include <cstring>
#include <memory>

namespace table_test {

namespace {

std::string& output_sink()
{
    static std::string sink;
    return sink;
}

}  // namespace

const std::string& main_output() { return output_sink(); }

void store_tables(const std::vector<std::filesystem::path>& files)
{
    engine_error_state = engine_error_record{};
    didevod::fortran::close_all_units();
    output_sink().clear();
    didevod::fortran::capture_standard_output(&output_sink());
    init_planck_rosseland_tables();
    const auto n = static_cast<std::int32_t>(files.size());
    plasma_module().num_materials = n;
    run_allocation_routine("alloc_init_arr_module_plasma");
    allocate_initial_kolm_arrays(n);
    auto material = std::make_unique<MaterialInput>();
    auto opacity = std::make_unique<OpacityFileInput>();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].empty()) continue;
        material->material_uses_opacity_table[i] = 1;
        const std::string path = files[i].string();
        std::strncpy(opacity->opacity_file[i], path.c_str(), sizeof opacity->opacity_file[i] - 1);
    }
    store_tabular_opacity_params(*material, *opacity);
}

void store_and_load(const std::vector<std::filesystem::path>& files)
{
    store_tables(files);
    if (!engine_error_state.error_flag) load_tabular_opacities();
}

std::string error_text() { return std::string(engine_error_state.trimmed_message()); }

std::filesystem::path f6_fixture() { return std::filesystem::path(DIDEVOD_TEST_DATA_DIR) / "tables" / "f6.txt"; }

}  // namespace table_test
