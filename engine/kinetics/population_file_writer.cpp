// Writer of the population file; its layout is laid out column by column in
// the formats below and in population_file_layout.h.

#include "engine/kinetics/population_file.h"

#include "engine/kinetics/population_file_layout.h"
#include "engine/kinetics/population_line.h"
#include "engine/kinetics/population_stores.h"
#include "engine/kinetics/unit_text_writer.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fortran = didevod::fortran;
namespace layout = population_file;

namespace {

constexpr std::int32_t kind_local = 0;
constexpr std::int32_t kind_nonlocal = 1;

// The reader passes this line by count and does not compare its text, so the number of lines
// matters to it and the wording does not.
const std::string_view separator = "# --------------------------------------------------";

void report_io_failure(std::string_view detail, int status)
{
    raise_engine_error(engine_error_code_phase,
                       std::string("Exception thrown in -write_populations-:  ").append(detail));
    static const fortran::Format line("(A,I5)");
    fortran::write_line(main_output_unit, "");
    fortran::write_formatted(main_output_unit, line,
                             {"Exception reported in -write_populations-:  io_status =", status});
}

// Whole-number part of a statistical weight or atomic number, kept inside
// the range of a 32-bit integer so that the field shows asterisks, never a
// wrapped value.
std::int64_t truncated(double value)
{
    // NaN compares false with 0.0 and so takes the positive value. Seven digits are wider than the
    // I2 and I4 columns these numbers go to.
    if (!std::isfinite(value)) return value < 0.0 ? -9999999 : 9999999;
    // Clamping precedes the cast because converting a double outside the integer's range is
    // undefined. The fraction is dropped toward zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<std::int64_t>(std::fmax(-9999999.0, std::fmin(9999999.0, std::trunc(value))));
}

// A minus sign takes up one column, so the negative limit has one digit less: 99 allows down to
// -9, and 9999 down to -999.
bool fits(std::int64_t value, long long widest)
{
    return value <= widest && value >= -(widest / 10);
}

// One row of the level table or the group table.
struct level_row {
    std::int32_t index;
    double atomic_number;
    std::int32_t stage;
    double energy;
    double statwt;
    // These are views, so the texts must outlive the row; rows are built in the call to row() and
    // not kept.
    std::string_view term;
    std::string_view configuration;
};

// Rows are laid out column by column as the format
// "(I6,T13,I2,T25,I2,T37,1PE10.3,T49,I4,T61,A,T73,A)" writes them, without
// the format interpreter, which would cost more than the rest of a small
// file. Terms hold at most ten characters, within their twelve columns.
class level_table_writer {
public:
    explicit level_table_writer(unit_text_writer& out) : out_(out) {}

    void row(const level_row& r)
    {
        const std::int64_t weight = truncated(r.statwt);
        // Only noted here, as the row is still written; write_body logs the warning once after
        // both tables.
        if (!fits(weight, layout::widest_weight)) wide_weight_seen_ = true;
        // The cut at 72 - 60 = 12 characters keeps a long term from running into column 73, where
        // the reader expects the configuration.
        const std::string_view term = without_trailing_blanks(r.term).substr(0, configuration_begin - term_begin);
        // Wipes the previous row and gives the record its 72 columns, so the offsets below are
        // valid. An offset is the column less one: T13 becomes 12.
        record_.assign(configuration_begin, ' ');
        fortran::edit_integer({record_.data(), 6}, r.index);
        fortran::edit_integer({record_.data() + 12, 2}, truncated(r.atomic_number));
        fortran::edit_integer({record_.data() + 24, 2}, r.stage);
        fortran::edit_exponent({record_.data() + 36, 10}, 3, 1, r.energy);
        fortran::edit_integer({record_.data() + 48, 4}, weight);
        record_.replace(term_begin, term.size(), term);
        // The record still ends at column 72 here, because the term replaced an equal number of
        // blanks, so the configuration starts at column 73.
        record_.append(without_trailing_blanks(r.configuration));
        out_.line(without_trailing_blanks(record_));
    }
    bool wide_weight_seen() const { return wide_weight_seen_; }

private:
    static constexpr std::size_t term_begin = 60;
    static constexpr std::size_t configuration_begin = layout::configuration_column - 1;

    unit_text_writer& out_;
    // Kept as a member so that its storage can be reused from row to row.
    std::string record_;
    bool wide_weight_seen_ = false;
};

// Writes the seven lines that layout::preamble_lines counts; adding or dropping one would shift
// each section the reader looks for.
void write_preamble(unit_text_writer& out)
{
    static const fortran::Format first("(A,I4)");
    out.formatted(first, {"#  File format type:", layout::format_type});
    out.line("#");
    out.line("#  DIDEVOD population file.");
    out.line(std::string("#  RUN NAME:  ").append(without_trailing_blanks(step_output().run_name)));
    out.line("#");
    out.line("# -----------------------------------------------------");
    out.line("#");
}

// These two lines and the "#" from write_count_line are the three lines the reader skips after a
// count.
void write_table_titles(unit_text_writer& out, std::string_view first_title)
{
    static const fortran::Format titles("(A,T13,A,T25,A,T37,A,T49,A,T61,A,T73,A)");
    static const fortran::Format units("(A,T13,A,T25,A,T37,A,T49,A,T61,A)");
    out.formatted(titles, {first_title, "atomic", "ion", "energy", "stat.", "term", "configuration"});
    out.formatted(units, {"# index", "number", "stage", "(eV)", "weight", "symbol"});
}

// The label has to be 32 characters long to put the count in columns 33 to 38, where check_count
// reads it. Both labels in use are, one of them through padding before its parenthesis.
void write_count_line(unit_text_writer& out, std::string_view label, std::int32_t count, std::string_view unit_text)
{
    static const fortran::Format count_line("(A,I6,A)");
    out.formatted(count_line, {label, count, unit_text});
    out.line("#");
}

void write_level_section(unit_text_writer& out, level_table_writer& rows)
{
    const module_atomic& a = atomic_module();
    write_count_line(out, "# Energy Levels From ATM Files (", a.num_levels_level, " levels)");
    write_table_titles(out, "# Level");
    // The atomic number is reached through the level's gas index, not by the level number.
    for (std::int32_t i = 1; i <= a.num_levels_level; ++i)
        rows.row({i, a.atomnm(a.kgas_level(i)), a.ionstg_level(i), a.energy_level(i), a.statwt_level(i),
                  a.trmsym_level(i), a.config_level(i)});
}

void write_group_section(unit_text_writer& out, level_table_writer& rows)
{
    const module_atomic& a = atomic_module();
    // This line and the separator are the two the reader skips between the last level row and the
    // group count.
    out.line("#");
    out.line(separator);
    write_count_line(out, "# Energy Levels, collapsed     (", a.num_levels_group_spec, " groups)");
    write_table_titles(out, "# Group");
    for (std::int32_t g = 1; g <= a.num_levels_group_spec; ++g)
        rows.row({g, a.atomnm(a.kgas_group_spec(g)), a.ionstg_group_spec(g), a.energy_group_spec(g),
                  a.statwt_group_spec(g), a.trmsym_group_spec(g), a.config_group_spec(g)});
}

void write_map_section(unit_text_writer& out)
{
    const module_atomic& a = atomic_module();
    static const fortran::Format map_titles("(A,T13,A)");
    // Six title lines precede the map rows, matching layout::map_title_lines.
    out.line("#");
    out.line(separator);
    out.line("# Level to Group Mapping");
    out.line("#");
    out.formatted(map_titles, {"# Level", "Group"});
    out.formatted(map_titles, {"# index", "index"});
    // "(I6,T13,I6)" laid out directly, a line per level.
    std::string line(18, ' ');
    // The one string serves each row: the two number fields are rewritten, and the blanks in
    // columns 7 to 12 remain from its construction.
    for (std::int32_t i = 1; i <= a.num_levels_level; ++i) {
        fortran::edit_integer({line.data(), 6}, i);
        fortran::edit_integer({line.data() + 12, 6}, a.map_level_to_group_spec(i));
        out.line(line);
    }
}

// The two title lines over every zone's table, the same for all zones.
const std::string& population_titles()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::string titles = [] {
        static const fortran::Format title_lines("(A,T13,A,/,A,T13,A)");
        std::string text;
        fortran::write_formatted(text, title_lines, {"# Group", "Group", "# index", "population"});
        // The slash in the format breaks the line between the two titles; the final newline is
        // added here because the zone text is sent out as ready-made records.
        return text + '\n';
    }();
    return titles;
}

// The zones of the kind: their count, hydro zone numbers and store.
struct zone_blocks {
    std::int32_t count = 0;
    // Null when the kind names no zones. Neither pointer owns its array.
    const engine_array<std::int32_t, 1>* hydro_zone = nullptr;
    const engine_array<double, 2>* store = nullptr;
};

zone_blocks blocks_of(std::int32_t kind)
{
    const module_population_stores& s = population_stores_module();
    if (kind == kind_nonlocal)
        return {run_state().num_dca_zones, &population_stores_module().hydro_zone_from_dca, &s.dca_zone_populs_group_spec};
    if (kind == kind_local)
        return {run_state().num_intersected_zones, &run_state().intersected_zone_index, &s.stored_local_pop_group_spec};
    // An unknown kind gets a count of 0 and null pointers, so the checks before writing let it
    // pass; write_body turns it down later.
    return {};
}

// The population lines of a zone with their index columns, their
// populations to be written in.
std::string population_lines_without_populations()
{
    // A negative count would become a huge size once cast, so it is raised to 0 first.
    const std::int32_t groups = std::max(atomic_module().num_levels_group_spec, 0);
    std::string lines(static_cast<std::size_t>(groups) * layout::population_line_size, ' ');
    // The index columns are formatted once per file and copied for each zone; put_populations
    // later overwrites the 0.0.
    for (std::int32_t g = 1; g <= groups; ++g)
        layout::put_population_line(lines.data() + static_cast<std::size_t>(g - 1) * layout::population_line_size, g,
                                    0.0);
    return lines;
}

// A zone's block: the separator, the zone line, the titles and a line per
// group, appended to `text`.
void append_zone_block(std::string& text, const zone_blocks& blocks, std::int32_t zone,
                       std::optional<double> electron_density, const std::string& lines)
{
    // These are the two lines the reader skips before a zone line.
    text.append("#\n").append(separator).append("\n");
    layout::append_zone_line(text, zone, (*blocks.hydro_zone)(zone), electron_density);
    text.append(population_titles());
    // An offset is kept and not a pointer, since the append that follows may move the text to new
    // storage.
    const std::size_t first_line = text.size();
    text.append(lines);
    const auto groups = static_cast<std::size_t>(std::max(atomic_module().num_levels_group_spec, 0));
    // Hands over the address of group 1 and a length, which relies on the groups of one zone lying
    // next to each other in memory. Without groups there is no element (1, zone) to point at.
    if (groups > 0) layout::put_populations(text.data() + first_line, {&(*blocks.store)(1, zone), groups});
}

// The blocks gather in one text that goes to the unit in writes of some
// tens of kilobytes: few calls, and a text small enough to stay on the heap
// (larger allocations are mapped afresh, their pages faulted in each time).
constexpr std::size_t zone_text_flush_size = std::size_t{1} << 15;

void write_zone_population_blocks(unit_text_writer& out, std::int32_t kind)
{
    const zone_blocks blocks = blocks_of(kind);
    const engine_array<double, 1>& electron_density = population_stores_module().stored_local_e_dens;
    const std::string lines = population_lines_without_populations();
    std::string text;
    // Text is below 32768 characters before a block is added, so twice that size holds it without
    // growing as long as a block has at most 32768.
    text.reserve(2 * zone_text_flush_size);
    for (std::int32_t zone = 1; zone <= blocks.count; ++zone) {
        // The density array is indexed for local zones alone, as blocks_in_place checks its extent
        // only for that kind.
        append_zone_block(text, blocks, zone,
                          kind == kind_local ? std::optional<double>(electron_density(zone)) : std::nullopt, lines);
        if (text.size() >= zone_text_flush_size) {
            out.records(text);
            text.clear();
        }
    }
    // Sends the remainder that stayed below the flush size; with no zones there is nothing to
    // send.
    if (!text.empty()) out.records(text);
}

// The stores and maps must hold every value the blocks write.
bool blocks_in_place(std::int32_t kind, const zone_blocks& blocks)
{
    // An unknown kind or an empty set of zones reads nothing from the stores, so their state does
    // not matter.
    if (blocks.store == nullptr || blocks.count <= 0) return true;
    const std::int32_t groups = atomic_module().num_levels_group_spec;
    bool ok = blocks.store->allocated() && blocks.store->extent(1) >= groups &&
              blocks.store->extent(2) >= blocks.count && blocks.hydro_zone->allocated() &&
              blocks.hydro_zone->extent(1) >= blocks.count;
    if (kind == kind_local) {
        const engine_array<double, 1>& ne = population_stores_module().stored_local_e_dens;
        ok = ok && ne.allocated() && ne.extent(1) >= blocks.count;
    }
    return ok;
}

// Every integer column must hold its value: a wider one would shift the
// columns the reader parses.
bool values_fit_columns(const zone_blocks& blocks)
{
    // Statistical weights are left out of this test: a wide one is written as asterisks with a
    // warning, and the reader parses nothing from that column.
    const module_atomic& a = atomic_module();
    const std::int32_t levels = a.num_levels_level;
    const std::int32_t groups = a.num_levels_group_spec;
    if (!fits(levels, layout::widest_index) || !fits(groups, layout::widest_index) ||
        !fits(blocks.count, layout::widest_index))
        return false;
    for (std::int32_t i = 1; i <= levels; ++i)
        if (!fits(a.ionstg_level(i), layout::widest_small) ||
            !fits(truncated(a.atomnm(a.kgas_level(i))), layout::widest_small) ||
            !fits(a.map_level_to_group_spec(i), layout::widest_index))
            return false;
    for (std::int32_t g = 1; g <= groups; ++g)
        if (!fits(a.ionstg_group_spec(g), layout::widest_small) ||
            !fits(truncated(a.atomnm(a.kgas_group_spec(g))), layout::widest_small))
            return false;
    // The bound falls to 0 for a kind without zones, whose hydro_zone pointer is null.
    for (std::int32_t z = 1; z <= (blocks.hydro_zone != nullptr ? blocks.count : 0); ++z)
        if (!fits((*blocks.hydro_zone)(z), layout::widest_index)) return false;
    return true;
}

bool ready_to_write(std::int32_t kind)
{
    // Without levels only the preamble is written, and it has none of the columns checked below.
    if (atomic_module().num_levels_level <= 0) return true;
    const zone_blocks blocks = blocks_of(kind);
    if (!blocks_in_place(kind, blocks)) {
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -write_populations-:  population store does not hold the zones.");
        return false;
    }
    if (!values_fit_columns(blocks)) {
        raise_engine_error(engine_error_code_phase,
                           "Exception thrown in -write_populations-:  value too wide for the file format.");
        return false;
    }
    return true;
}

// Sections after the preamble; false for a kind that names no zones.
bool write_body(unit_text_writer& out, std::int32_t kind)
{
    // One row writer serves both tables, so its flag covers levels and groups and yields a single
    // warning.
    level_table_writer rows(out);
    write_level_section(out, rows);
    write_group_section(out, rows);
    write_map_section(out);
    if (rows.wide_weight_seen())
        fortran::write_line(main_output_unit,
                            " Warning from -write_populations-:  statistical weight above 9999 written as ****");
    // The kind is judged after the tables are out, so the caller has to remove the file when false
    // comes back.
    if (kind != kind_nonlocal && kind != kind_local) return false;
    write_zone_population_blocks(out, kind);
    return true;
}

void remove_partial_file(const std::string& name)
{
    // With an error code the removal does not throw, so a failed removal does not get in the way
    // of the error report that follows.
    std::error_code ignored;
    std::filesystem::remove(name, ignored);
}

}  // namespace

void write_populations(std::int32_t kind)
{
    // Has to precede the open, which replaces an existing file: a failed check leaves the earlier
    // file as it was.
    if (!ready_to_write(kind)) return;
    const std::string name = population_file_name();
    const int open_status = fortran::open_unit(
        population_unit, name, {fortran::OpenStatus::Replace, fortran::Form::Formatted, fortran::Action::Write});
    if (open_status != fortran::io_status::ok) {
        report_io_failure("Problem opening population output file.", open_status);
        return;
    }
    unit_text_writer out{population_unit};
    write_preamble(out);
    // With no levels the right-hand side is skipped and the kind is not examined, so a file
    // holding only the preamble is kept.
    const bool kind_known = atomic_module().num_levels_level <= 0 || write_body(out, kind);
    // The close status is taken in before the test below, so an error that shows up only when the
    // unit is closed still counts as a failed write.
    out.keep(fortran::close_unit(population_unit));
    if (out.status != fortran::io_status::ok) {
        remove_partial_file(name);
        report_io_failure("Problem writing population output file.", out.status);
        return;
    }
    // Reached only when writing and closing succeeded, so an I/O failure is reported in preference
    // to an unknown kind.
    if (!kind_known) {
        remove_partial_file(name);
        raise_engine_error(engine_error_code_phase, "Exception thrown in -write_populations-:  nothing to write");
    }
}
