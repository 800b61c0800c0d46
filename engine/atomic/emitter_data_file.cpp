// Reading the spectrum file of an opaque emitter into the emitter tables.

#include "engine/atomic/emitter_data_file.h"

#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_plasma.h"

#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fortran = didevod::fortran;

// Also the column length the emitter tables must provide, which emitter_index_fits checks before
// the file is opened.
constexpr std::int32_t max_emitter_points = 10000;
constexpr std::size_t open_failure_path_length = 120;
constexpr double photon_energy_per_inverse_angstrom = 12398.0;  // eV Angstrom
constexpr double intensity_scale = 4.0 * 6.242e11;             // to the engine's intensity unit
constexpr double speed_of_light = 2.9978364e18;                 // Angstrom/s
constexpr std::string_view thrown_here = "   [Exception thrown in -read_emitter_data_file-]";
// Largest intensity per unit frequency the table takes (eV s^-1 cm^-2 Hz^-1
// sr^-1): a black body of 1 GeV stays below 1e36, and the transfer's
// products of such values stay far from the largest double.
constexpr double largest_table_intensity = 1e50;

struct emitter_pair {
    double wavelength = 0.0;  // Angstrom
    double intensity = 0.0;   // as the file gives it, per Angstrom
};

// The pair's intensity per unit frequency, as the table holds it.
double table_intensity(const emitter_pair& pair)
{
    // Converts from per wavelength to per frequency with the factor lambda^2 / c. An intensity of
    // 1 at 100 Angstrom gives 2.4968e12 * 1e4 / 2.9978364e18, about 8.33e-3.
    return pair.intensity * intensity_scale * pair.wavelength * pair.wavelength / speed_of_light;
}

// Removes trailing blanks only; leading blanks stay, and an all-blank text becomes empty. The
// result is a view into the caller's characters, so it must not outlive them.
std::string_view trimmed(std::string_view text)
{
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// std::getline strips the line feed but can leave a carriage return from files with two-character
// line ends, which would otherwise make a blank line look like data.
std::string without_line_end(std::string line)
{
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Raises engine error 1 with text and writes it to the main output.
void fail_and_log(const std::string& text)
{
    raise_engine_error(engine_error_code_phase, text);
    fortran::write_line(main_output_unit, text);
}

std::string path_failure(std::string_view what, std::string_view path)
{
    return "FATAL ERROR:  " + std::string(what) + ":  filepath:  " + std::string(path) + std::string(thrown_here);
}

std::string index_failure(std::string_view what, std::int32_t index, std::string_view path)
{
    std::string number;
    static const fortran::Format i4("(I4)");
    fortran::write_formatted(number, i4, {index});
    return "FATAL ERROR:  " + std::string(what) + ":  wavelength index =" + number + ",    filepath:  " +
           std::string(path) + std::string(thrown_here);
}

// The two failures are kept apart because they have different effects: not_numbers ends the data
// normally, as with a trailing remark, while bad_number rejects the whole file.
enum class record_kind { pair, not_numbers, bad_number };

// Reads into locals and assigns pair only on success, so a half-read line cannot leave one new
// value beside one old one.
record_kind read_pair(const std::string& line, emitter_pair& pair)
{
    double wavelength = 0.0, intensity = 0.0;
    if (fortran::read_list(line, {wavelength, intensity}) != 0) return record_kind::not_numbers;
    if (!std::isfinite(wavelength) || !std::isfinite(intensity)) return record_kind::bad_number;
    pair = {wavelength, intensity};
    return record_kind::pair;
}

// The pairs of the file after its comments; false after a failure.
bool read_pairs(std::ifstream& file, std::string_view path, std::vector<emitter_pair>& pairs)
{
    std::string line;
    bool data_seen = false;
    std::int64_t line_number = 0;
    while (std::getline(file, line)) {
        ++line_number;
        line = without_line_end(std::move(line));
        // Comment lines are skipped only until the first line that does not begin with "#". A
        // blank line counts as that first line too, so a "#" line after it is read as data, is not
        // a pair of numbers and ends the table.
        if (!data_seen && !line.empty() && line.front() == '#') continue;
        if (!data_seen) data_seen = true;
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        emitter_pair pair;
        const record_kind kind = read_pair(line, pair);
        if (kind == record_kind::not_numbers) break;
        if (kind == record_kind::bad_number) {
            fail_and_log(path_failure("Problem reading emitter data file", path));
            return false;
        }
        if (pair.intensity < 0.0) {
            fail_and_log("FATAL ERROR:  " +
                         negative_intensity_text("emitter data", trimmed(path), line_number, pair.intensity) +
                         std::string(thrown_here));
            return false;
        }
        // Written as a negated comparison so that a NaN is refused as well as an infinity. Both
        // inputs are finite here, but their product can overflow, and an overflowed intensity
        // times a zero wavelength is NaN.
        if (!(table_intensity(pair) <= largest_table_intensity)) {
            fail_and_log("FATAL ERROR:  " +
                         refused_value_text("Intensity beyond any source (above " +
                                                shortest_number_text(largest_table_intensity) +
                                                " per unit frequency at its wavelength)",
                                            "emitter data", trimmed(path), line_number, pair.intensity) +
                         std::string(thrown_here));
            return false;
        }
        // Tested before the append, so 10000 pairs are accepted and the next valid one fails. A
        // closing line of text after the 10000th pair does no harm, as it has already left the
        // loop.
        if (static_cast<std::int32_t>(pairs.size()) == max_emitter_points) {
            fail_and_log(path_failure(
                "Number of photon energy points exceeds maximum allowed in emitter data file", path));
            return false;
        }
        pairs.push_back(pair);
    }
    if (!data_seen) {
        fail_and_log(path_failure("Problem reading emitter data file", path));
        return false;
    }
    return true;
}

// The first index (from 2) at which the wavelengths stop being strictly
// monotonic in the direction of the first two, or 0. A single pair
// compares with 0 and counts as decreasing.
std::int32_t first_non_monotonic(const std::vector<emitter_pair>& pairs)
{
    // Takes an index from 1 and gives 0 beyond the end. With no pairs at all, both of the first
    // two values are 0, so the equality test below returns 2 and an empty list is reported as not
    // monotonic.
    const auto lambda = [&](std::int32_t k) {
        return k <= static_cast<std::int32_t>(pairs.size()) ? pairs[static_cast<std::size_t>(k - 1)].wavelength : 0.0;
    };
    if (lambda(2) == lambda(1)) return 2;
    const bool increasing = lambda(2) > lambda(1);
    // The direction is fixed by the first two values: 10, 20, 20 returns 3, and 30, 20, 25 also
    // returns 3.
    for (std::int32_t k = 3; k <= static_cast<std::int32_t>(pairs.size()); ++k)
        if (increasing ? !(lambda(k) > lambda(k - 1)) : !(lambda(k) < lambda(k - 1))) return k;
    return 0;
}

// Returns the index, counted from 1, of the first wavelength that is zero or negative, or 0 if
// there is none. It must pass before store_table, which divides by the wavelength.
std::int32_t first_non_positive(const std::vector<emitter_pair>& pairs)
{
    for (std::size_t k = 0; k < pairs.size(); ++k)
        if (!(pairs[k].wavelength > 0.0)) return static_cast<std::int32_t>(k + 1);
    return 0;
}

// Fills the column from the last pair backwards. Wavelengths 100, 200, 400 become energies 30.995,
// 61.99, 123.98 eV at j = 1, 2, 3; a file with decreasing wavelengths gives decreasing energies.
// Entries beyond the point count keep their old values.
void store_table(const std::vector<emitter_pair>& pairs, std::int32_t emitter)
{
    module_plasma& p = plasma_module();
    const auto n = static_cast<std::int32_t>(pairs.size());
    for (std::int32_t j = 1; j <= n; ++j) {
        const emitter_pair& pair = pairs[static_cast<std::size_t>(n - j)];
        p.opaque_emit_hv_from_file(j, emitter) = photon_energy_per_inverse_angstrom / pair.wavelength;
        p.opaque_emit_intens_from_file(j, emitter) = table_intensity(pair);
    }
}

// Checks the emitter number against every array the reader touches, testing allocated() before
// extent() in each case. The first extent of both tables must hold max_emitter_points, because
// store_table writes without checking bounds.
bool emitter_index_fits(std::int32_t emitter)
{
    const module_plasma& p = plasma_module();
    return emitter >= 1 && emitter <= p.num_opaque_emitters && p.opaque_emit_filename.allocated() &&
           emitter <= p.opaque_emit_filename.extent(1) && p.emitter_table_num_points.allocated() &&
           emitter <= p.emitter_table_num_points.extent(1) && p.opaque_emit_hv_from_file.allocated() &&
           p.opaque_emit_hv_from_file.extent(1) >= max_emitter_points &&
           emitter <= p.opaque_emit_hv_from_file.extent(2) && p.opaque_emit_intens_from_file.allocated() &&
           p.opaque_emit_intens_from_file.extent(1) >= max_emitter_points &&
           emitter <= p.opaque_emit_intens_from_file.extent(2);
}

}  // namespace

void read_emitter_data_file(const std::int32_t& emitter)
{
    if (!emitter_index_fits(emitter)) {
        raise_bad_value("read_emitter_data_file", "i_emitter");
        return;
    }
    module_plasma& p = plasma_module();
    const std::string_view padded_path = p.opaque_emit_filename(emitter);
    // The trimmed path opens the file, while most messages take the padded field, so their text
    // keeps its trailing blanks.
    const std::string_view path = trimmed(padded_path);
    std::ifstream file{std::string(path), std::ios::in};
    if (!file.is_open()) {
        fail_and_log(path_failure("Cannot open emitter data file", path.substr(0, open_failure_path_length)));
        return;
    }
    std::vector<emitter_pair> pairs;
    if (!read_pairs(file, padded_path, pairs)) return;
    file.close();
    // Set before the two wavelength checks, so after either of them fails the new count stands
    // beside the old table contents.
    p.emitter_table_num_points(emitter) = static_cast<std::int32_t>(pairs.size());

    if (const std::int32_t k = first_non_monotonic(pairs); k != 0) {
        raise_engine_error(engine_error_code_phase,
                           index_failure("Wavelength in emitter data file must be monotonically increasing or "
                                         "decreasing",
                                         k, padded_path));
        return;
    }
    if (const std::int32_t k = first_non_positive(pairs); k != 0) {
        fail_and_log(index_failure("Wavelength in emitter data file must be positive", k, padded_path));
        return;
    }
    store_table(pairs, emitter);
}
