// Incident-flux files of the view-factor code: a series of spectra of the
// flux arriving at a boundary, each under a header that gives its time.
//
// Line 1 is free text, columns 31-40 of line 2 hold the number of photon
// energies of every spectrum. A header line begins with header_text and
// holds its time (s) in columns 51-62 (F12.4 input); five heading lines
// follow, then one "energy (eV), flux (W cm^-2 eV^-1)" pair per line.
// Other lines are skipped.

#include "engine/radtrans/source_models.h"
#include "engine/radtrans/source_text_file.h"
#include "engine/runtime/error_messages.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/interpolation.h"
#include "engine/state/module_radbc.h"
#include "engine/state/numeric_utils.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace fortran = didevod::fortran;

namespace {

constexpr std::string_view header_text = "#  INCIDENT SPECTRUM: ";
constexpr std::size_t max_spectrum_blocks = 1000;
constexpr int heading_lines = 5;
constexpr const char* owner = "set_vovuro_radbc_intensities";
constexpr const char* message_tag = "   [Exception thrown in -read_vovuro_radbc_intensities-]";

// W cm^-2 eV^-1 to eV cm^-2 s^-1 sr^-1 Hz^-1: eV per joule, over pi (an
// isotropic intensity on the hemisphere) times hertz per eV.
constexpr double ev_per_joule = 6.2415e18;
constexpr double pi_hz_per_ev = 759637103640480.0;
// The highest photon energy a run's photon grid may reach, eV.
constexpr double largest_photon_energy = 1.0e10;

void raise_read_error()
{
    raise_engine_error(engine_error_code_phase, "Error occured reading Vovuro incident flux file");
}

void raise_tagged(const fortran::Format& format, std::initializer_list<fortran::OutItem> items)
{
    std::string message;
    fortran::write_formatted(message, format, items);
    raise_engine_error(engine_error_code_exception, message);
}

bool is_header(const std::string& line) { return line.compare(0, header_text.size(), header_text) == 0; }

bool header_time(const std::string& line, double& time)
{
    return fortran::read_real_field(line, 51, 62, time, 4) == fortran::io_status::ok && std::isfinite(time);
}

// The header times in file order, rewound after. More than
// max_spectrum_blocks headers, an unreadable time or a time below the one
// before it is a read error.
bool scan_vovuro_spectrum_times(source_text_file& file, std::vector<double>& times)
{
    times.clear();
    std::string line;
    bool readable = true;
    while (readable && file.next_line(line)) {
        if (!is_header(line)) continue;
        double time = 0.0;
        readable = times.size() < max_spectrum_blocks && header_time(line, time) &&
                   (times.empty() || time >= times.back());
        if (readable) times.push_back(time);
    }
    file.rewind();
    if (!readable) raise_read_error();
    return readable;
}

// The count of photon energies in line 2, rewound after.
bool read_energy_count(source_text_file& file, std::int32_t& count)
{
    std::string line;
    const bool readable = file.next_line(line) && file.next_line(line) &&
                          fortran::read_integer_field(line, 31, 40, count) == fortran::io_status::ok;
    file.rewind();
    if (!readable) raise_read_error();
    return readable;
}

bool skip_lines(source_text_file& file, int count)
{
    std::string line;
    for (int k = 0; k < count; ++k)
        if (!file.next_line(line)) return false;
    return true;
}

bool find_block(source_text_file& file, double time)
{
    std::string line;
    while (file.next_line(line)) {
        double t = 0.0;
        if (is_header(line) && header_time(line, t) && t == time) return true;
    }
    static const fortran::Format format("(A,F12.4,A)");
    raise_tagged(format, {" Time value not found in Vovuro file:  time = ", time,
                          "   [Exception thrown in -read_vovuro_radbc_data-]"});
    return false;
}

bool read_data_point(source_text_file& file, double& energy, double& flux)
{
    std::string line;
    energy = flux = NAN;
    return file.next_line(line) && fortran::read_list(line, {energy, flux}) == fortran::io_status::ok &&
           std::isfinite(energy) && std::isfinite(flux);
}

void raise_refused_value(const std::string& what, const std::string& path, std::int64_t line, double value)
{
    raise_engine_error(engine_error_code_phase,
                       "FATAL ERROR:  " + refused_value_text(what, "Vovuro incident flux", path, line, value) +
                           message_tag);
}

// False after raising the error of a negative flux on the line last read.
bool flux_not_negative(const source_text_file& file, const std::string& path, double flux)
{
    if (!(flux < 0.0)) return true;
    raise_engine_error(engine_error_code_phase,
                       "FATAL ERROR:  " + negative_intensity_text("Vovuro incident flux", path, file.line_number(),
                                                                  flux) +
                           message_tag);
    return false;
}

// False after raising: the photon energy on the line last read lies outside
// 0 to largest_photon_energy eV.
bool photon_energy_in_range(const source_text_file& file, const std::string& path, double energy)
{
    if (energy >= 0.0 && energy <= largest_photon_energy) return true;
    raise_refused_value("Photon energy outside 0 to " + shortest_number_text(largest_photon_energy) + " eV", path,
                        file.line_number(), energy);
    return false;
}

// False after raising: the n energies, read from consecutive lines from
// first_line on, must rise or fall strictly; the first one out of order
// is named with its line.
bool energies_in_order(const std::string& path, const double* energies, std::int32_t n, std::int64_t first_line)
{
    const int out_of_order = first_out_of_order_energy(energies, n);
    if (out_of_order == 0) return true;
    raise_refused_value("Photon energy out of order (the energies must rise or fall strictly)", path,
                        first_line + out_of_order - 1, energies[out_of_order - 1]);
    return false;
}

// The n points of the block whose header time equals time, rewound after.
bool read_vovuro_radbc_data(source_text_file& file, const std::string& path, double time, std::int32_t n,
                            double* energies, double* fluxes)
{
    for (std::int32_t i = 0; i < n; ++i) energies[i] = fluxes[i] = 0.0;
    bool readable = skip_lines(file, 2);
    if (readable && !find_block(file, time)) {
        file.rewind();
        return false;
    }
    readable = readable && skip_lines(file, heading_lines);
    const std::int64_t first_line = file.line_number() + 1;
    for (std::int32_t i = 0; readable && i < n; ++i) {
        readable = read_data_point(file, energies[i], fluxes[i]);
        if (readable && (!photon_energy_in_range(file, path, energies[i]) ||
                         !flux_not_negative(file, path, fluxes[i]))) {
            file.rewind();
            return false;
        }
    }
    if (readable && !energies_in_order(path, energies, n, first_line)) {
        file.rewind();
        return false;
    }
    file.rewind();
    if (!readable) raise_read_error();
    return readable;
}

struct block_bracket {
    double t_earlier = 0.0;
    double t_later = 0.0;
    bool two_blocks = false;
};

block_bracket bracket_of(const std::vector<double>& times, double time)
{
    const int m = static_cast<int>(times.size());
    if (time <= times.front()) return {times.front(), times.front(), false};
    if (time >= times.back()) return {times.back(), times.back(), false};
    int j = 0;
    locate_in_array(times.data(), m, time, j);
    return {times[j - 1], times[j], true};
}

struct work_arrays {
    engine_array<double, 1> energies{"Vovuro photon energies"};
    engine_array<double, 1> earlier_flux{"Vovuro intensity"};
    engine_array<double, 1> later_flux{"Vovuro intensity"};
};

bool allocate_work(work_arrays& work, std::int32_t n, bool two_blocks)
{
    allocate_r8_1d(work.energies, "Vovuro photon energies", owner, n, 0.0);
    if (!engine_error_state.error_flag) allocate_r8_1d(work.earlier_flux, "Vovuro intensity", owner, n, 0.0);
    if (two_blocks && !engine_error_state.error_flag)
        allocate_r8_1d(work.later_flux, "Vovuro intensity", owner, n, 0.0);
    return !engine_error_state.error_flag;
}

double flux_at(const work_arrays& work, const engine_array<double, 1>& fluxes, std::int32_t n, double energy)
{
    double flux = 0.0;
    interpolator_1D(work.energies.data(), fluxes.data(), n, energy, 0.0, 0, flux);
    return flux;
}

}  // namespace

void set_vovuro_radbc_intensities(std::int32_t record, double time, std::int32_t n_grid, const double* energies,
                                  double* intensities)
{
    const radbc_edge_record& source = radbc_module().radbc_edge(record);
    const std::string_view stored(source.view_factor_file, radbc_file_name_length);
    const std::string path = path_for_message(stored, radbc_file_name_length);
    source_text_file file;
    if (!file.open(path)) {
        static const fortran::Format format("(A,A,A)");
        raise_tagged(format, {" Cannot open Vovuro input file:  ", path_for_message(stored, 120), message_tag});
        return;
    }
    std::vector<double> times;
    if (!scan_vovuro_spectrum_times(file, times)) return;
    if (times.empty()) {
        static const fortran::Format format("(A,A)");
        raise_tagged(format, {" No times in the Vovuro file.   ", message_tag});
        return;
    }
    const block_bracket bracket = bracket_of(times, time);
    std::int32_t n = 0;
    if (!read_energy_count(file, n)) return;
    if (n < 1) {
        static const fortran::Format format("(A,I6,A)");
        raise_tagged(format, {" Bad value for number of photon energies in Vovuro file:  number = ", n, message_tag});
        return;
    }
    work_arrays work;
    if (!allocate_work(work, n, bracket.two_blocks)) return;
    if (!read_vovuro_radbc_data(file, path, bracket.t_earlier, n, work.energies.data(), work.earlier_flux.data())) return;
    if (bracket.two_blocks &&
        !read_vovuro_radbc_data(file, path, bracket.t_later, n, work.energies.data(), work.later_flux.data()))
        return;
    const double w = bracket.two_blocks ? (bracket.t_later - time) / (bracket.t_later - bracket.t_earlier) : 1.0;
    for (std::int32_t i = 0; i < n_grid; ++i) {
        double flux = flux_at(work, work.earlier_flux, n, energies[i]);
        if (bracket.two_blocks) flux = (1.0 - w) * flux_at(work, work.later_flux, n, energies[i]) + w * flux;
        intensities[i] = flux * ev_per_joule / pi_hz_per_ev;
    }
}
