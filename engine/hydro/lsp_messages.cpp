/*
 * Builds the messages for LSP and LSP-2 files that cannot be used and raises them as engine
 * errors. Each raiser composes its text with the path shortened by lsp_message_path and hands it
 * to raise_lsp_failure, the one place that calls the engine. While a stop is in progress nothing
 * is raised there, but control still returns to the reader, which has to give up by itself.
 */
#include "engine/hydro/lsp_messages.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/lsp_state.h"
#include "engine/runtime/error_messages.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

namespace {

constexpr std::size_t shown_path_length = 120;

// A read a stop ended fails for the stop, which the step answers as a stop:
// there is nothing wrong with the file to report.
void raise_lsp_failure(const std::string& text) {
    if (!reading_stopped()) raise_engine_error(engine_error_code_exception, text);
}

}  // namespace

std::string lsp_message_path(const std::string& path) {
    // The name is cleaned before it is cut, so the limit applies to the cleaned text; a shorter
    // one is kept whole.
    return clean_name(path).substr(0, shown_path_length);
}

void raise_lsp_cannot_open(const std::string& path) {
    raise_lsp_failure("Cannot open file " + lsp_message_path(path));
}

void raise_lsp_wrong_format(const std::string& path) {
    raise_lsp_failure("File " + lsp_message_path(path) + " has the wrong format");
}

void raise_lsp_nul_character(const std::string& path, std::int64_t line) {
    raise_lsp_failure("File " + lsp_message_path(path) + " holds a NUL character at line " + std::to_string(line));
}

void raise_lsp_bad_zone_number(const std::string& path) {
    // Serves both a grid with too many cells and a block whose sizes disagree with the header.
    raise_lsp_failure("Bad zone number in " + lsp_message_path(path));
}

void raise_lsp_bad_data(const std::string& path, std::int32_t zone) {
    // The format is built once, on the first call. Its field is 4 wide, so zone 7 is shown with
    // three leading blanks, and by Fortran rules a number above 9999 becomes asterisks.
    static const didevod::fortran::Format zone_field("(I4)");
    std::string zone_text;
    didevod::fortran::write_formatted(zone_text, zone_field, {zone});
    raise_lsp_failure("Bad data in file " + lsp_message_path(path) + " at zone " + zone_text);
}

void raise_lsp_no_data_set(const std::string& path, std::int32_t index) {
    raise_lsp_failure("No data set " + std::to_string(index) + " in file " + lsp_message_path(path));
}

void raise_lsp_too_many_materials(const std::string& path, std::int32_t species, std::int32_t materials) {
    // The text names the materials first, in the reverse of the parameter order; both are 32-bit
    // integers, so swapped arguments would compile unnoticed.
    raise_lsp_failure("The run has " + std::to_string(materials) + " materials but file " +
                      lsp_message_path(path) + " has " + std::to_string(species) + " ion species");
}

void raise_lsp_few_velocity_groups(const std::string& path) {
    raise_lsp_failure("Only one or fewer velocity groups in: " + lsp_message_path(path));
}

namespace {

// Shared by the single density and the sum over species, which are held to the same limit. The
// limit is printed from the constant that the checks use, so text and test cannot drift apart.
void raise_hot_density_failure(std::string_view what, const std::string& path, std::string_view kind,
                               std::int64_t line, double value) {
    raise_lsp_failure(refused_value_text(std::string(what) + " outside 0 to " +
                                             shortest_number_text(lsp_largest_hot_density),
                                         kind, lsp_message_path(path), line, value));
}

}  // namespace

void raise_lsp_bad_hot_density(const std::string& path, std::string_view kind, std::int64_t line, double value) {
    raise_hot_density_failure("Hot-electron density", path, kind, line, value);
}

void raise_lsp_bad_hot_density_sum(const std::string& path, std::int64_t line, double sum) {
    // The kind is fixed because the sum is reported for LSP files. `line` is that of the value
    // that took the sum over the limit, while the number shown is the sum and so need not appear
    // in the file.
    raise_hot_density_failure("Hot-electron density of the species together", path, "LSP", line, sum);
}

void raise_lsp_bad_ion_density(const std::string& path, std::string_view kind, std::int64_t line, double value) {
    raise_lsp_failure(refused_value_text("Ion density outside 0 to " + shortest_number_text(lsp_largest_ion_density) +
                                             " cm^-3",
                                         kind, lsp_message_path(path), line, value));
}

void raise_lsp_bad_temperature(const std::string& path, std::string_view kind, std::int64_t line, double value) {
    // Names just an upper limit, matching lsp_temperature_in_range, which tests no lower one.
    raise_lsp_failure(refused_value_text("Temperature above " + shortest_number_text(lsp_largest_temperature), kind,
                                         lsp_message_path(path), line, value));
}

void raise_lsp2_bad_bin_centre(const std::string& path, std::int64_t line, double value) {
    // Bin centres are reported for LSP-2 files, hence the fixed kind and no parameter for it.
    raise_lsp_failure(refused_value_text("Hot-electron bin centre outside 0 to " +
                                             shortest_number_text(lsp2_largest_bin_centre),
                                         "LSP-2", lsp_message_path(path), line, value));
}
