// Spectrum files of the backlighter: comment lines beginning with "#", then
// one "photon coordinate, specific intensity" pair per line, read with the
// backlighter's photon-energy and intensity units, and the backlighter
// spectrum interpolated between the files of its time steps.

#include "engine/los/detector_spectra.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/radtrans/boundary_sources.h"
#include "engine/radtrans/source_models.h"
#include "engine/radtrans/source_text_file.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/interpolation.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/numeric_utils.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace fortran = didevod::fortran;

namespace {

constexpr std::int32_t file_backlighter = 5;
constexpr const char* reader_tag = "   [Exception thrown in -read_backlighter_data_file-]";

constexpr double ev_angstrom = 12398.0;
// erg cm^-2 s^-1 sr^-1 eV^-1 per eV cm^-2 s^-1 sr^-1 Hz^-1.
constexpr double erg_per_ev_intensity_unit = 387.34299439065364;
constexpr std::string_view erg_intensity_unit = "erg/cm^2/s/ster/eV";

void raise_fatal(std::string_view text)
{
    raise_engine_error(engine_error_code_phase, std::string("FATAL ERROR:  ").append(text));
}

void raise_read_error(std::string_view path)
{
    raise_fatal("Error reading backlighter data file:  filepath:  " + path_for_message(path, 120) + reader_tag);
}

// The photon coordinate of a file in eV; false after raising the unit's
// error.
bool photon_energy_in_ev(double value, std::string_view path, double& energy)
{
    const std::string_view unit = backlighter_settings().file_photon_energy_units;
    if (unit.starts_with("eV")) {
        energy = value;
    } else if (unit.starts_with("keV")) {
        energy = value * 1000.0;
    } else if (unit.starts_with("Angstrom")) {
        if (!(value > 0.0)) {
            raise_fatal("Bad value for photon energy in backlighter data file:  filepath:  " +
                        path_for_message(path, 100) + reader_tag);
            return false;
        }
        energy = ev_angstrom / value;
    } else {
        raise_fatal(std::string("Bad string for photon energy unit conversion.") + reader_tag);
        return false;
    }
    return true;
}

bool intensity_in_engine_unit(double value, double& intensity)
{
    if (!std::string_view(backlighter_settings().file_intensity_units).starts_with(erg_intensity_unit)) {
        raise_fatal(std::string("Bad string for intensity unit conversion.") + reader_tag);
        return false;
    }
    intensity = value / erg_per_ev_intensity_unit;
    return true;
}

bool is_blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

bool read_point(const std::string& line, double& coordinate, double& intensity)
{
    coordinate = intensity = NAN;
    return fortran::read_list(line, {coordinate, intensity}) == fortran::io_status::ok && std::isfinite(coordinate) &&
           std::isfinite(intensity);
}

void raise_too_many_points(std::string_view path)
{
    const std::string message = "FATAL ERROR:  Number of photon energy points exceeds maximum allowed in"
                                " backlighter data file:  filepath:  " +
                                path_for_message(path, path.size()) + reader_tag;
    static const fortran::Format text("(A)");
    fortran::write_formatted(6, text, {message});
    raise_engine_error(engine_error_code_phase, message);
}

// Reads the data lines after the comment block; false after raising.
bool read_points(source_text_file& file, std::string_view path, std::int32_t& count, double* energies,
                 double* intensities)
{
    std::string line;
    bool in_comments = true;
    while (file.next_line(line)) {
        if (in_comments && line.starts_with('#')) continue;
        in_comments = false;
        if (is_blank(line)) continue;
        if (count == max_backlighter_file_points) {
            raise_too_many_points(path);
            return false;
        }
        double coordinate = 0.0;
        double intensity = 0.0;
        if (line.starts_with('#') || !read_point(line, coordinate, intensity)) {
            raise_read_error(path);
            return false;
        }
        if (intensity < 0.0) {
            raise_fatal(negative_intensity_text("backlighter data", path_for_message(path, path.size()),
                                                file.line_number(), intensity) +
                        reader_tag);
            return false;
        }
        if (!photon_energy_in_ev(coordinate, path, energies[count])) return false;
        if (!intensity_in_engine_unit(intensity, intensities[count])) return false;
        ++count;
    }
    if (count == 0) {
        raise_read_error(path);
        return false;
    }
    return true;
}

void check_energy_order(std::string_view path, std::int32_t count, const double* energies)
{
    const int index = first_out_of_order_energy(energies, count);
    if (index == 0) return;
    static const fortran::Format format("(A,I4,A)");
    std::string message;
    fortran::write_formatted(message, format,
                             {"FATAL ERROR:  Photon energies in backlighter data file must be monotonically"
                              " increasing or decreasing:  photon index =",
                              index, ",    filepath:  " + path_for_message(path, path.size()) + reader_tag});
    raise_engine_error(engine_error_code_phase, message);
}

bool backlighter_files_usable(std::string_view routine)
{
    const std::string tag = std::string("[Exception thrown in -").append(routine).append("-]");
    if (backlighter_settings().backlighter_spectral_type != file_backlighter) {
        raise_fatal("Backlighter type .ne. 5.   " + tag);
        return false;
    }
    if (run_control_values().num_backlighter_model_times < 1) {
        raise_fatal("Number of backlighter model times < 1.   " + tag);
        return false;
    }
    return true;
}

// The 1-based time steps whose files give the spectrum at time: one alone
// (later == earlier) or a bracket.
struct time_step_bracket {
    std::int32_t earlier = 1;
    std::int32_t later = 1;
};

time_step_bracket bracket_of(double time)
{
    const auto& times = backlighter_settings().backlighter_model_time;
    const std::int32_t n = run_control_values().num_backlighter_model_times;
    if (n == 1 || time <= times(1)) return {1, 1};
    if (time >= times(n)) return {n, n};
    int j = 0;
    locate_in_array(times.data(), n, time, j);
    return {j, j + 1};
}

struct file_spectrum {
    std::int32_t count = 0;
    std::vector<double> energies = std::vector<double>(max_backlighter_file_points, 0.0);
    std::vector<double> intensities = std::vector<double>(max_backlighter_file_points, 0.0);

    double at(double energy) const
    {
        double intensity = 0.0;
        interpolator_1D(energies.data(), intensities.data(), count, energy, 0.0, 1, intensity);
        return intensity;
    }
};

bool read_time_step(std::int32_t step, file_spectrum& spectrum)
{
    const backlighter_settings_type& bl = backlighter_settings();
    read_backlighter_data_file(bl.file_bl_filepath(step), spectrum.count, spectrum.energies.data(),
                               spectrum.intensities.data());
    if (engine_error_state.error_flag) return false;
    const double multiplier = bl.file_bl_intens_multiplier(step);
    for (std::int32_t i = 0; i < spectrum.count; ++i) spectrum.intensities[i] *= multiplier;
    return true;
}

}  // namespace

void read_backlighter_data_file(std::string_view path, std::int32_t& count, double* energies, double* intensities)
{
    count = 0;
    source_text_file file;
    if (!file.open(path_for_message(path, path.size()))) {
        raise_fatal("Cannot open backlighter data file:  filepath:  " + path_for_message(path, 120) + reader_tag);
        return;
    }
    if (!read_points(file, path, count, energies, intensities)) return;
    check_energy_order(path, count, energies);
}

void compute_file_backlighter_intens(const double& time)
{
    static constexpr const char* routine = "compute_file_backlighter_intens";
    if (!backlighter_files_usable(routine)) return;
    const time_step_bracket steps = bracket_of(time);
    file_spectrum earlier;
    file_spectrum later;
    if (!read_time_step(steps.earlier, earlier)) return;
    if (steps.later != steps.earlier && !read_time_step(steps.later, later)) return;
    auto& result = detector_spectra().spec_intens_back_boundary;
    result.fill(0.0);
    const auto& times = backlighter_settings().backlighter_model_time;
    const auto& photen = photon_grid_module().photen;
    for (std::int32_t i = 1; i <= num_photon_energies; ++i) {
        const double i1 = earlier.at(photen(i));
        if (steps.later == steps.earlier) {
            result(i) = i1;
            continue;
        }
        const double t1 = times(steps.earlier);
        const double t2 = times(steps.later);
        if (t2 == t1) {
            raise_fatal(std::string("Backlighter model times are identical.   [Exception thrown in -") + routine +
                        "-]");
            return;
        }
        const double w = (t2 - time) / (t2 - t1);
        result(i) = (1.0 - w) * later.at(photen(i)) + w * i1;
    }
}

void get_file_backlighter_hv(const double& time, std::int32_t& count, double* energies)
{
    if (!backlighter_files_usable("get_file_backlighter_hv")) return;
    std::vector<double> scratch(max_backlighter_file_points, 0.0);
    read_backlighter_data_file(backlighter_settings().file_bl_filepath(bracket_of(time).earlier), count, energies,
                               scratch.data());
}
