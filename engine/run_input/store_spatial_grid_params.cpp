// Geometry code, sectors and grid cutoffs; the uniform single cell; the time
// grid of a time-dependent run.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/uniform_cell.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/store_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_plasma.h"
#include "workspace/engine_input_record.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr std::string_view grid_routine = "store_spatial_grid_params";
// A two-dimensional R-Z code with this suffix is run as one-dimensional
// spherical data.
constexpr std::int32_t spherical_reduction_suffix = 131;
// Stored in convert_to_1d_flag; 0 there means that the geometry is used as given.
constexpr std::int32_t spherical_reduction_flag = 3;
// Compared with the code after unpacking and after the sector rule, so 212 and 312 pass both when
// given directly and when derived from 211 and 311.
constexpr std::array<std::int32_t, 9> supported_geometries{0, 111, 121, 131, 211, 212, 221, 311, 312};

// For the other geometries the sector count of the input is not even looked at, and 1 is used.
bool has_sectors(std::int32_t geometry)
{
    return geometry == 211 || geometry == 212 || geometry == 221 || geometry == 311 || geometry == 312;
}

// The sector count as an integer, refused when it has none.
std::optional<std::int32_t> truncated_sector_count(double sectors)
{
    constexpr double int_limit = 2147483648.0;  // 2^31
    // The cast drops the fraction, so the open range from -2^31 - 1 to 2^31 is exactly what fits:
    // 2147483647.5 becomes 2147483647. A value outside it, or a NaN, must not reach the cast,
    // whose result would be undefined.
    if (std::isfinite(sectors) && sectors > -int_limit - 1.0 && sectors < int_limit)
        return static_cast<std::int32_t>(sectors);
    std::string message;
    didevod::fortran::write_formatted(message, "(A,1PE13.5,A)",
                                      {"FATAL ERROR:  Bad value for <num_repeating_sectors>", sectors,
                                       "   " + store_exception_tag(grid_routine)});
    raise_engine_error(engine_error_code_exception, message);
    return std::nullopt;
}

// Equal bounds are refused as well, since the cell range between them would be empty.
bool cutoffs_proper(double low, double high)
{
    return std::isfinite(low) && std::isfinite(high) && low < high;
}

}  // namespace

// A refused sector count or geometry returns before the grid settings are touched. Refused cutoffs
// are found only after the settings are stored, and then keep_spatial_grid_settings is not called.
void store_spatial_grid_params(const std::int32_t& c_geometry_type, const double& num_repeating_sectors,
                               const std::int32_t& input_data_type, const double& bound_1_min,
                               const double& bound_1_max, const double& bound_2_min, const double& bound_2_max)
{
    std::int32_t geometry = c_geometry_type;
    std::int32_t transformation = 0;
    // A code from 1000 up packs two codes, the geometry above the last four digits and the suffix
    // in them: 2210131 gives geometry 221 and suffix 131. Codes from 1000 to 9999 are their own
    // suffix, so they never match 131 and are refused.
    if (c_geometry_type >= 1000) {
        geometry = c_geometry_type / 10000;
        if (c_geometry_type % 10000 != spherical_reduction_suffix) {
            raise_with_integer(engine_error_code_phase, "FATAL ERROR:  c_geometry_type <", c_geometry_type, 8,
                               " > not currently supported.   " + store_exception_tag(grid_routine));
            return;
        }
        transformation = spherical_reduction_flag;
    }

    std::int32_t sectors = 1;
    if (has_sectors(geometry)) {
        const auto count = truncated_sector_count(num_repeating_sectors);
        if (!count) return;
        sectors = *count;
    }
    auto& control = run_control_values();
    // More than one sector turns 211 into 212 and also sets the number of pie slices. The test
    // uses the truncated count: 6.0 gives 212 with 6 slices, while 1.9 becomes 1 and stays 211.
    if (geometry == 211 && sectors > 1) {
        geometry = 212;
        control.scrt_2dpi_num_pieslices = sectors;
    }
    // The same step for 311, which leaves the number of pie slices alone.
    if (geometry == 311 && sectors > 1) geometry = 312;

    if (std::find(supported_geometries.begin(), supported_geometries.end(), geometry) ==
        supported_geometries.end()) {
        raise_with_integer(engine_error_code_phase, "FATAL ERROR:  Geometry Type <", geometry, 4,
                           " > not yet supported.   " + store_exception_tag(grid_routine));
        return;
    }
    control.num_sym_plasma_comps = sectors;

    auto& grid = hydro_input_settings().grid;
    grid.geometry_type = geometry;
    grid.num_repeating_sectors = sectors;
    grid.input_data_type = input_data_type;
    grid.convert_to_1d_flag = transformation;
    // Three pairs of minimum and maximum: the first is unbounded, the other two come from the
    // input.
    grid.grid_cutoffs = {-unbounded_grid_cutoff, unbounded_grid_cutoff, bound_1_min, bound_1_max,
                         bound_2_min, bound_2_max};
    if (!cutoffs_proper(bound_1_min, bound_1_max) || !cutoffs_proper(bound_2_min, bound_2_max)) {
        raise_engine_error(engine_error_code_phase,
                           "FATAL ERROR:  Improper grid cutoffs: each bound minimum must be finite and "
                           "below its maximum.   " + store_exception_tag(grid_routine));
        return;
    }
    keep_spatial_grid_settings();
}

// Acts only for input data type 3, read from the grid settings, so store_spatial_grid_params has
// to run first.
void store_uniform_cell_params(const SimulationFileInput& file)
{
    if (hydro_input_settings().grid.input_data_type != 3) return;
    auto& fractions = uniform_cell().material_fractions;
    const std::int32_t num_materials = plasma_module().num_materials;
    allocate_r8_1d(fractions, "material_fractions", "store_uniform_cell_params", num_materials, 0.0);
    // Without the array there is nowhere to put the fractions, and the cell is not set up.
    if (!fractions.allocated()) return;
    // Engine arrays count from 1 and the arrays of the record from 0, hence the shift.
    for (std::int32_t i = 1; i <= num_materials; ++i) fractions(i) = file.material_number_fraction[i - 1];
    setup_uniform_cell_plasma_props(file.uniform_temperature, file.uniform_density, file.uniform_areal_mass,
                                    std::string(file.temperature_units, record_text::unit),
                                    std::string(file.density_units, record_text::unit),
                                    std::string(file.areal_mass_units, record_text::unit));
}

// The times are copied into an engine array, so the caller's array is not needed afterwards. It
// must hold at least num_tdep_sim_times values.
void store_tdep_params(const std::int32_t& time_dependent, const std::int32_t& num_tdep_sim_times,
                       const double* tdep_sim_time)
{
    auto& settings = hydro_input_settings();
    settings.time_dependent_run = time_dependent;
    run_control_values().num_tdep_sim_times = num_tdep_sim_times;
    auto& times = settings.time_dependent_sim_times;
    allocate_r8_1d(times, "time_dependent_sim_times", "store_tdep_params", num_tdep_sim_times, 0.0);
    if (!times.allocated()) return;
    for (std::int32_t t = 1; t <= num_tdep_sim_times; ++t) times(t) = tdep_sim_time[t - 1];
}
