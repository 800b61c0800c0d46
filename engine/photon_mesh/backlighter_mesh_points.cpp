// Photon energies that resolve the backlighter's spectrum in the spectral
// grid.

#include "engine/photon_mesh/mesh_point_sources.h"
#include "engine/photon_mesh/mesh_storage.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/interpolation.h"

#include <vector>

namespace {

// Single-precision factors widened to double: the lower band edge is
// bracketed ten times more tightly than the upper one.
constexpr double lower_edge_below = 0.9999899864196777;  // 0.99999
constexpr double lower_edge_above = 1.0000100135803223;  // 1.00001
constexpr double outer_below = 0.9998999834060669;       // 0.9999
constexpr double outer_above = 1.000100016593933;        // 1.0001

constexpr const char* no_model_times =
    "FATAL ERROR:  Number of backlighter model times < 1.   [Exception thrown in -get_backlighter_hv_mesh_pts-]";
constexpr const char* tables_too_short =
    "FATAL ERROR:  Backlighter model tables are shorter than their count.   "
    "[Exception thrown in -get_backlighter_hv_mesh_pts-]";
constexpr const char* too_many_energies =
    "FATAL ERROR:  Too many backlighter photon energies.   [Exception thrown in -get_backlighter_hv_mesh_pts-]";

// Default reader: it returns no energies and reports itself as not connected, and since the count
// is 0, file_points adds nothing.
void unconnected_file_reader(const double& /*time*/, std::int32_t& count, double* /*energies*/)
{
    count = 0;
    raise_not_connected("get_file_backlighter_hv");
}

// Never null, because set_file_backlighter_reader puts the default back when it is given a null
// pointer. file_points can therefore call it untested.
file_backlighter_reader installed_reader = &unconnected_file_reader;

// Both limits belong to the range, and a NaN energy fails the test.
bool in_grid_range(double hv)
{
    const spectral_settings_type& s = spectral_settings();
    return s.min_photon_energy <= hv && hv <= s.max_photon_energy;
}

// The tables go in as raw pointers with the run's count of model times, so
// get_backlighter_hv_mesh_pts compares their sizes with that count before it comes here.
double band_edge_at(const engine_array<double, 1>& edge, const double& time)
{
    const backlighter_settings_type& b = backlighter_settings();
    double value = 0.0;
    interpolator_1D(b.backlighter_model_time.data(), edge.data(), run_control_values().num_backlighter_model_times,
                    time, 0.0, 0, value);
    return value;
}

// The range test is made on the edge itself, so an edge gives both its points or neither, and the
// result has 0, 2 or 4 energies. A band from 1000 to 2000 gives about 999.99 and 1000.01, then
// 1999.8 and 2000.2.
void line_band_points(const double& time, std::int32_t& count, double* energies)
{
    const backlighter_settings_type& b = backlighter_settings();
    const double e_lo = band_edge_at(b.line_bl_min_phot_energy, time);
    const double e_hi = band_edge_at(b.line_bl_max_phot_energy, time);
    count = 0;
    if (in_grid_range(e_lo)) {
        energies[count++] = e_lo * lower_edge_below;
        energies[count++] = e_lo * lower_edge_above;
    }
    if (in_grid_range(e_hi)) {
        energies[count++] = e_hi * outer_below;
        energies[count++] = e_hi * outer_above;
    }
}

void file_points(const double& time, std::int32_t& count, double* energies)
{
    std::vector<double> file_energies(max_backlighter_mesh_points, 0.0);
    std::int32_t n = 0;
    installed_reader(time, n, file_energies.data());
    count = 0;
    if (engine_error_state.error_flag || n <= 0) return;
    // Up to n + 2 energies are written, one beyond each end of the table, so two places are held
    // back.
    if (n > max_backlighter_mesh_points - 2) {
        raise_engine_error(engine_error_code_phase, too_many_energies);
        return;
    }
    // Here each energy is tested after its factor is applied, so an outer point can drop out while
    // the table's end point stays.
    const auto append_in_range = [&](double hv) {
        if (in_grid_range(hv)) energies[count++] = hv;
    };
    append_in_range(file_energies[0] * outer_below);
    for (std::int32_t k = 0; k < n; ++k) append_in_range(file_energies[k]);
    append_in_range(file_energies[n - 1] * outer_above);
}

}  // namespace

void set_file_backlighter_reader(file_backlighter_reader reader)
{
    installed_reader = reader != nullptr ? reader : &unconnected_file_reader;
}

// For types below 2 count and energies keep the values the caller gave them. Types 2 and 4 use the
// interpolated line band, type 5 the file's energies, and the remaining types set count to 0.
void get_backlighter_hv_mesh_pts(const double& time, std::int32_t& count, double* energies)
{
    const std::int32_t type = backlighter_settings().backlighter_spectral_type;
    if (type < 2) return;
    const std::int32_t times = run_control_values().num_backlighter_model_times;
    if (times < 1) {
        raise_engine_error(engine_error_code_phase, no_model_times);
        return;
    }
    if (type == 2 || type == 4) {
        const backlighter_settings_type& b = backlighter_settings();
        if (b.backlighter_model_time.size() < times || b.line_bl_min_phot_energy.size() < times ||
            b.line_bl_max_phot_energy.size() < times) {
            raise_engine_error(engine_error_code_phase, tables_too_short);
            return;
        }
        line_band_points(time, count, energies);
    } else if (type == 5) {
        file_points(time, count, energies);
    } else {
        count = 0;
    }
}
