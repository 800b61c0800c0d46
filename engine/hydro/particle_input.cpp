/*
 * Loads one data set of an LSP or LSP2 file into the plasma state as a fixed sequence of steps.
 * The steps return nothing: they report failure through the global error flag, which is read after
 * each one, so a step runs only when those before it succeeded. The LSP loader converts units
 * after its last step, while the LSP2 loader ends with the steps themselves. A separate entry
 * point reads the grid alone and turns the same flag into a status.
 */
#include "engine/hydro/particle_input.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/hydro_file_queries.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/lsp2_reader.h"
#include "engine/hydro/lsp_hot_electrons.h"
#include "engine/hydro/lsp_reader.h"
#include "engine/hydro/lsp_state.h"
#include "engine/hydro/lsp_units.h"
#include "engine/hydro/plasma_access.h"
#include "engine/runtime/engine_warning.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

using load_step = std::function<void()>;

void write_load_notice(const char* loader) {
    write_main_output("");
    write_main_output(std::string("Exception reported in -") + loader + "-");
    write_main_output("");
}

// Runs the steps in order; after a failing one the loader's notice. A stop
// of the reading ends them without one.
bool run_load_steps(const char* loader, std::initializer_list<load_step> steps) {
    // The flag is not cleared here: if it is already set on entry, the first step still runs and
    // is then taken as failed. The stop is tested before the flag, so a stopped reading that also
    // set the flag writes no notice.
    for (const auto& step : steps) {
        step();
        if (reading_stopped()) return false;
        if (!engine_error_state.error_flag) continue;
        write_load_notice(loader);
        return false;
    }
    return true;
}

// rad_temperature := elec_temperature; elec_density := 0.
void set_radiation_temperature_and_electron_density(const char* owner) {
    const std::int32_t zones = plasma_num_zones();
    allocate_r4_1d(plasma_rad_temperature(), "rad_temperature", owner, zones, 0.0);
    // The copy below writes into the array just allocated, so it must not run after a failed
    // allocation.
    if (engine_error_state.error_flag) return;
    const auto& electrons = plasma_elec_temperature();
    // The number of values copied is the size of the electron temperatures, not the zone count, so
    // they must be loaded before this step and must not outnumber the zones.
    std::copy(electrons.begin(), electrons.end(), plasma_rad_temperature().begin());
    allocate_r4_1d(plasma_elec_density(), "elec_density", owner, zones, 0.0);
}

}  // namespace

// The unnamed third argument is neither read nor written. The lambdas capture by reference, which
// holds because all of them run before this function returns.
void get_lsp_hydro_data(const std::string& datafile_name, std::int32_t time_index, std::int32_t&,
                        double& hydro_sim_time) {
    constexpr const char* loader = "get_lsp_hydro_data";
    const bool loaded = run_load_steps(
        loader, {[&] { get_lsp_info(datafile_name); }, [] { get_lsp_connectivity(); },
                 [&] { get_lsp_dataset_time(datafile_name, time_index, hydro_sim_time); },
                 [&] { get_lsp_grid(datafile_name, time_index); },
                 [&] { get_lsp_temp_dens(datafile_name, time_index); },
                 [&] { set_radiation_temperature_and_electron_density(loader); },
                 [&] { get_lsp_elec_energy_bin_bd(datafile_name, time_index); },
                 [&] { get_lsp_hot_elec_dens(datafile_name, time_index); }});
    if (!loaded) return;
    // Reached only after a complete load. Each conversion runs only if the one before it returned
    // true, so a failure in the positions leaves temperatures and densities unconverted.
    if (convert_lsp_positions(loader) && convert_lsp_temperatures(loader)) convert_lsp_densities(loader);
}

void get_lsp2_hydro_data(const std::string& datafile_name, std::int32_t time_index, std::int32_t&,
                         double& hydro_sim_time) {
    constexpr const char* loader = "get_lsp2_hydro_data";
    std::array<double, lsp_max_species> masses{};
    // The result is dropped because nothing follows that depends on it.
    run_load_steps(loader, {[&] { get_lsp2_info(datafile_name, masses); }, [] { get_lsp_connectivity(); },
                            [&] { get_lsp2_dataset_time(datafile_name, time_index, hydro_sim_time); },
                            [&] { get_lsp2_grid(datafile_name, time_index); },
                            [&] { get_lsp2_temp_dens(datafile_name, time_index); },
                            [&] { set_radiation_temperature_and_electron_density(loader); },
                            [&] { get_lsp2_elec_bin_bd(datafile_name, time_index); },
                            [&] { get_lsp2_hot_elec_dens(datafile_name, time_index); }});
}

void get_lsp_hydro_grid_data(std::int32_t index, std::int32_t& status) {
    // Cleared first, so that a flag left over from an earlier call is not taken for a failure of
    // this read.
    engine_error_state.error_flag = false;
    status = 0;
    const auto& settings = hydro_input_settings();
    // Type 5 reads an LSP grid and type 6 an LSP2 grid; for any other type nothing is read and the
    // status stays 0.
    switch (settings.grid.input_data_type) {
        case 5: get_lsp_grid(settings.datafile_name, index); break;
        case 6: get_lsp2_grid(settings.datafile_name, index); break;
        default: return;
    }
    if (!engine_error_state.error_flag) return;
    status = 1;
    report_hydro_file_error(1, free_format_message({"Exception reported in -get_hydro_grid_data- LSP file: ",
                                                    " datafile_name =  ", clean_name(settings.datafile_name)},
                                                   1024));
}
