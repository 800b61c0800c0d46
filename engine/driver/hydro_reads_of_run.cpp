#include "engine/driver/hydro_reads_of_run.h"

#include "engine/driver/run_parameters.h"
#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/exodus_field_reads.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/netcdf_file_check.h"
#include "engine/runtime/engine_input.h"
#include "engine/state/engine_error.h"
#include "workspace/engine_input_record.h"

#include <algorithm>
#include <iterator>

namespace {

void add_bracket(const data_set_bracket& bracket, std::vector<std::int32_t>& data_sets)
{
    data_sets.push_back(bracket.lower);
    data_sets.push_back(bracket.upper);
}

std::vector<std::int32_t> time_dependent_data_sets()
{
    std::vector<std::int32_t> data_sets;
    const auto& grid = hydro_input_settings().time_dependent_sim_times;
    const std::int32_t steps = grid.allocated() ? grid.extent(1) : 0;
    for (std::int32_t step = 1; step <= steps; ++step)
        if (const auto bracket = step_data_set_bracket(step))
            add_bracket(*bracket, data_sets);
    return data_sets;
}

std::vector<std::int32_t> selected_time_indices()
{
    const SimulationFileInput& file = engine_input().simulation_file;
    const auto count = std::clamp<std::int32_t>(file.num_time_indices, 0, std::size(file.time_index));
    return {file.time_index, file.time_index + count};
}

// The file's name tables, from which the readers decide what they read,
// read as the run's first load reads them: false when they cannot be, which
// that load then reports, or when a stop ends the reading (of a large mesh,
// as long as a load), which that load then answers.
bool read_variable_names(const std::string& path)
{
    held_engine_errors left_to_the_load;
    hold_engine_errors(&left_to_the_load);
    const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
    get_exodus_file_info(path);
    if (!engine_error_state.error_flag && !reads.stopped())
        get_exodus_coord_nodal_names();
    hold_engine_errors(nullptr);
    return !left_to_the_load.raised && !reads.stopped();
}

}  // namespace

std::vector<std::int32_t> data_sets_of_run()
{
    std::vector<std::int32_t> data_sets =
        hydro_input_settings().time_dependent_run != 0 ? time_dependent_data_sets() : selected_time_indices();
    std::sort(data_sets.begin(), data_sets.end());
    data_sets.erase(std::unique(data_sets.begin(), data_sets.end()), data_sets.end());
    return data_sets;
}

void check_hydro_file_reads_of_run()
{
    const auto& settings = hydro_input_settings();
    if (settings.grid.input_data_type != 1)
        return;
    const std::string path = clean_name(settings.datafile_name);
    if (!read_variable_names(path))
        return;
    std::vector<didevod::hydro::netcdf_field_read> fields;
    for (const std::int32_t t : data_sets_of_run()) {
        const auto reads = field_reads_at(t);
        fields.insert(fields.end(), reads.begin(), reads.end());
    }
    didevod::hydro::check_netcdf_file(path, fields);
}
