/*
 * Reads "time_whole", either in full into the hydro times module or as the single entry of one
 * data set. Each operation opens the file itself and looks the variable up before reading. The
 * values are read as float and widened to double on the way out.
 */
#include "engine/hydro/exodus_file.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/exodus_reader_support.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <netcdf.h>

#include <vector>

using didevod::hydro::exodus_file;

void get_exodus_dataset_times(const std::string& path) {
    exodus_file file;
    if (!open_exodus_file(file, path,
                          "Exception reported in -get_exodus_dataset_times- opening NetCDF file: ",
                          1024))
        return;
    const std::string failure = "Exception thrown in -get_exodus_dataset_times- reading NetCDF file:  ";
    int varid = -1;
    int status = file.variable_id("time_whole", varid);
    if (status != NC_NOERR) {
        raise_netcdf_failure(failure + "<time_whole>  ", status, 1024);
        return;
    }
    // Every time of the file is kept, negative ones included; the count is
    // the variable's length.
    std::vector<std::size_t> shape;
    status = file.variable_shape(varid, shape);
    // The number of values serves as the number of times, which holds only for a one-dimensional
    // variable. Each step runs only while the status is good, so the first failure is the one
    // reported.
    if (status == NC_NOERR && shape.size() != 1) status = NC_EEDGE;
    std::vector<float> times;
    if (status == NC_NOERR) status = file.read_floats(varid, times);
    if (status != NC_NOERR) {
        raise_netcdf_failure(failure + "<time_whole_id>  ", status, 1024);
        return;
    }
    auto& state = hydro_times_module();
    // The count goes into the module before the array is sized from it; a count too large for 32
    // bits leaves both as they were.
    if (!store_count(times.size(), "time_step", state.num_hydro_sim_times)) return;
    allocate_r8_1d(state.hydro_sim_times, "hydro_sim_times", "get_exodus_dataset_times",
                   state.num_hydro_sim_times, 0.0);
    // An allocation failure shows only in the error flag, and the loop must not write into an
    // array that was not made.
    if (engine_error_state.error_flag) return;
    for (std::int32_t i = 1; i <= state.num_hydro_sim_times; ++i)
        state.hydro_sim_times(i) = times[static_cast<std::size_t>(i - 1)];
}

void get_exodus_dataset_time(const std::string& path, std::int32_t t, double& time) {
    exodus_file file;
    if (!open_exodus_file(file, path, open_failure_text)) return;
    time = -1.0;
    const std::string failure = "Exception throw in -get_hydro_info- reading NetCDF file:  ";
    int varid = -1;
    int status = file.variable_id("time_whole", varid);
    if (status != NC_NOERR) {
        raise_netcdf_failure(failure + "<time_whole_id>  ", status, 200);
        return;
    }
    // Must come before the slice, whose start t - 1 would wrap for t = 0.
    if (!check_data_set_index(file, t, "get_hydro_info", path)) return;
    std::vector<float> value;
    // A slice of one entry: t = 3 starts at 2 and takes 1.
    status = file.read_float_slice(varid, {static_cast<std::size_t>(t - 1)}, {1}, value);
    auto& reader = exodus_reader();
    // The vector is indexed only after a successful read, which is also the only case that changes
    // the time kept in the reader.
    if (status == NC_NOERR) reader.time_selected_srk = value[0];
    time = reader.time_selected_srk;
    if (status != NC_NOERR) raise_netcdf_failure(failure + "<time_selected_srk>  ", status, 200);
}
