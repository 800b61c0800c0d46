/*
 * Reads the header records of one gas's data file, already open on the unit, into that gas's
 * entries of the atomic and atdata modules. Records are taken strictly in file order, so a step
 * that read one line too many or too few would misplace all later ones. The latest text line is
 * handed on from the version line through the grid lines to the comment skip. A helper that
 * returns false ends the header at once, while errors raised through raise_with_path let the
 * reading go on.
 */
#include "engine/atomic/atomic_data_file.h"

#include "engine/atomic/atomic_data_input.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"

#include <cmath>
#include <string>

namespace fio = didevod::fortran;

namespace {

constexpr std::string_view header_routine = "read_atomic_data_file_header";
constexpr int lowest_version = 3;
constexpr int highest_version = 14;
// The rate tables hold 10 temperatures and 4 densities per transition.
constexpr int max_rate_temperatures = 10;
constexpr int max_rate_densities = 4;
// Lines between the version block (and its comment lines) and the
// atomic-number line.
constexpr int lines_before_atomic_number = 6;

// Reads successive grid lines into the caller's last_line, so that skip_to_atomic_number can test
// the last of them for a leading "#".
struct grid_line_reader {
    atomic_data_input& in;
    std::string& last_line;

    // One grid line: an integer in columns 54-55, not negative.
    bool read(std::int32_t& value)
    {
        return in.text(last_line) && in.integer_field(last_line, 54, 55, value) &&
               in.in_range("grid point count", value, 0, 99);
    }
};

// Free-format message of 320 characters: a text followed by the gas's
// 320-character path field.
void raise_with_path(std::int32_t code, std::string_view text, std::int32_t igas)
{
    // Kept in a named string because the view passed on below points into its storage.
    const std::string message = fio::free_format({text, atomic_module().zozevu_filename(igas)});
    raise_engine_error(code, std::string_view(message).substr(0, 320));
}

// The version decides how many grid lines are consumed: none for 3 and 4, two for 5 to 11, five
// for 12 and 13, four for 14. Version 4 has a fixed count of 20 instead of a line, and version 3
// leaves the counts as they were.
bool read_grid_lines(atomic_data_input& in, std::int32_t igas, std::int32_t version, std::string& last_line)
{
    auto& atomic = atomic_module();
    grid_line_reader grid{in, last_line};
    if (version == 4) atomic.num_points_for_pix_grid(igas) = 20;
    if (version < 5) return true;
    if (!grid.read(atomic.num_points_for_pix_grid(igas)) || !grid.read(atomic.num_points_for_col_xsec_grid(igas)))
        return false;
    if (version <= 11) return true;
    if (!grid.read(atomic.num_points_for_proton_xsec_grid(igas))) return false;
    if (version <= 13) {
        if (!grid.read(atomic.relativistic_ele_format_id(igas)) || !grid.read(atomic.relativistic_ion_format_id(igas)))
            return false;
        // A relativistic electron format doubles the stored collision count: 12 in the file
        // becomes 24 in the table. Later code therefore must not take this entry for the number in
        // the file.
        if (atomic.relativistic_ele_format_id(igas) >= 1) atomic.num_points_for_col_xsec_grid(igas) *= 2;
        return true;
    }
    // Version 14 gives a relativistic point count in place of the two format ids, so both ids are
    // derived here as 0 or 1.
    std::int32_t& relativistic = atomic.num_points_for_rel_xsec_grid(igas);
    if (!grid.read(relativistic)) return false;
    atomic.relativistic_ele_format_id(igas) = relativistic != 0 ? 1 : 0;
    if (relativistic != 0) {
        // Must compare before the doubling below, while both counts are still as the file gives
        // them. A mismatch raises the error, yet the count is doubled and the reading continues.
        if (relativistic != atomic.num_points_for_col_xsec_grid(igas))
            raise_with_path(engine_error_code_exception,
                            "Exception thrown in -read_atomic_data_file_header-: X-sections data are not supported in  ",
                            igas);
        atomic.num_points_for_col_xsec_grid(igas) *= 2;
    }
    // No line of its own: the ion format is on exactly when there are proton grid points.
    atomic.relativistic_ion_format_id(igas) = atomic.num_points_for_proton_xsec_grid(igas) != 0 ? 1 : 0;
    return true;
}

// Comment lines after the version block, then the lines before the
// atomic-number line.
bool skip_to_atomic_number(atomic_data_input& in, std::string& last_line)
{
    // On entry last_line is the last grid line, or the version line if no grid line was read. The
    // loop also consumes the first line without "#", which is not one of the six skipped next.
    // With two more comment lines and then a plain one, three lines are read here, six below, and
    // the tenth is the atomic-number line.
    if (!last_line.empty() && last_line.front() == '#') {
        do {
            if (!in.text(last_line)) return false;
        } while (!last_line.empty() && last_line.front() == '#');
    }
    for (int k = 0; k < lines_before_atomic_number; ++k)
        if (!in.text(last_line)) return false;
    return true;
}

bool read_atomic_number_line(atomic_data_input& in, std::int32_t& izgas)
{
    // The binary record holds a text before the number; the text is read only to reach izgas and
    // is then dropped.
    if (in.unformatted()) {
        std::string text(atomic_data_input::text_record_length, ' ');
        return in.list({text, izgas});
    }
    std::string line;
    return in.text(line) && in.integer_field(line, 28, 30, izgas);
}

// The user's atomic number, when given, must be the file's; a negative one
// takes the file's.
bool check_atomic_number(std::int32_t izgas, double& atomic_number)
{
    // Any negative value counts as not given, whereas 0 is compared like a real atomic number.
    if (atomic_number < 0.0) {
        atomic_number = izgas;
        return true;
    }
    // Truncated, not rounded: 26.9 is compared as 26.
    const auto given = static_cast<std::int32_t>(atomic_number);
    if (given == izgas) return true;
    const std::string message = fio::free_format({"Exception thrown in -read_atomic_data_file_header-: ",
                                                  "  User Atomic Number does not match Atomic Number :  ", given,
                                                  izgas});
    raise_engine_error(engine_error_code_phase, std::string_view(message).substr(0, 320));
    return false;
}

// Binary files hold all six values in one record; formatted files use two lines, temperatures then
// densities, with count, minimum and logarithmic step in the same columns of both.
bool read_rate_grids(atomic_data_input& in, std::int32_t igas)
{
    auto& atdata = atdata_module();
    std::int32_t& ndatte = atdata.ndatte(igas);
    std::int32_t& ndatde = atdata.ndatde(igas);
    if (in.unformatted()) {
        if (!in.list({ndatte, atdata.temin(igas), atdata.dlogte(igas), ndatde, atdata.demin(igas),
                      atdata.dlogde(igas)}))
            return false;
    } else {
        std::string temperatures, densities;
        if (!in.text(temperatures) || !in.text(densities)) return false;
        if (!in.integer_field(temperatures, 18, 22, ndatte) ||
            !in.real_field(temperatures, 36, 46, atdata.temin(igas), 0, 1) ||
            !in.real_field(temperatures, 61, 71, atdata.dlogte(igas), 0, 1) ||
            !in.integer_field(densities, 18, 22, ndatde) ||
            !in.real_field(densities, 36, 46, atdata.demin(igas), 0, 1) ||
            !in.real_field(densities, 61, 71, atdata.dlogde(igas), 0, 1))
            return false;
    }
    // Checked before the upper temperature is computed, so the exponent below is never negative
    // through a point count of zero.
    if (!in.in_range("rate-table temperature points", ndatte, 1, max_rate_temperatures) ||
        !in.in_range("rate-table density points", ndatde, 1, max_rate_densities))
        return false;
    // The step is in decades and n points span n - 1 steps: a minimum of 2 with 5 points and step
    // 0.25 gives 2 * 10^1 = 20. A single point gives the minimum itself.
    atdata.temax(igas) = atdata.temin(igas) * std::pow(10.0, (ndatte - 1) * atdata.dlogte(igas));
    return true;
}

}  // namespace

void read_atomic_data_file_header(const int& unit, const int& igas, double& atomic_number, const int& variant)
{
    auto& atomic = atomic_module();
    atomic_data_input in(unit, variant == -1, without_padding(atomic.zozevu_filename(igas)));
    in.set_section(header_routine, "header");

    std::string line;
    std::int32_t version = 0;
    // The version is read through the text reader for both file forms, unlike the atomic number
    // and the rate grids.
    if (!in.text(line) || !in.integer_field(line, 18, 19, version)) return;
    // A version out of range is not stored and no grid lines are read for it; the skip then starts
    // from the version line itself.
    if (version < lowest_version || version > highest_version) {
        raise_with_path(engine_error_code_exception,
                        "Exception thrown in -read_atomic_data_file_header-:  Bad value for <format_version> in  ",
                        igas);
    } else {
        atomic.atomic_table_format_type(igas) = version;
        if (!read_grid_lines(in, igas, version, line)) return;
    }
    if (!skip_to_atomic_number(in, line)) return;
    // The file's number goes into the module before the comparison, so it stays there after a
    // mismatch.
    if (!read_atomic_number_line(in, atomic.izgas(igas))) return;
    if (!check_atomic_number(atomic.izgas(igas), atomic_number)) return;
    // Last step, so its result is not tested here; a failure shows in the engine error state.
    read_rate_grids(in, igas);
}
