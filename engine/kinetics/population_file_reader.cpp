// Reader of the population file. Everything is parsed into temporaries and
// committed to the stores only once the whole file has been read, so a
// foreign, old or damaged file never changes the engine's state.

#include "engine/kinetics/population_file.h"

#include "engine/kinetics/population_file_layout.h"
#include "engine/kinetics/population_stores.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"

#include <cmath>
#include <filesystem>
#include <string_view>
#include <vector>

namespace fortran = didevod::fortran;
namespace layout = population_file;

namespace {

constexpr std::int32_t kind_local = 0;
constexpr std::int32_t kind_nonlocal = 1;
// Files of a lower type have a narrower zone index and an earlier density column; read_zone_line
// picks the columns by this limit.
constexpr int first_current_format_type = 3;

// Where a read stopped: the routine that reports it and the I/O status.
// Only I/O and parse failures log their status.
struct read_outcome {
    // Empty marks success, so a default-constructed outcome is a success and a failure has to name
    // a routine. Both views refer to constant text, which lets outcomes be returned freely.
    std::string_view routine;
    std::string_view detail;
    int status = fortran::io_status::ok;
    std::int32_t code = engine_error_code_phase;
    // False for failures found by a check on shapes or kind, which have no I/O status to print.
    bool logs_status = true;
    bool failed() const { return !routine.empty(); }
};

read_outcome read_failure(int status)
{
    return {"read_populations", layout::read_error_detail, status == 0 ? fortran::io_status::bad_field : status};
}

// Unlike read_failure, this keeps a status of ok. That is how a readable file from another atomic
// model arrives, and report then prints the close status.
read_outcome header_failure(int status)
{
    return {"read_dca_populations_header", layout::read_error_detail, status};
}

// Line-by-line access to the open file; every call reports the I/O status.
class line_source {
public:
    // Replaces the held line, so its fields must be taken, and views from text_from used, before
    // the next call.
    int next() { return fortran::read_line(population_unit, line_); }
    int skip(int lines)
    {
        // Stops at the first line that fails; a count of zero reads nothing and succeeds.
        for (int i = 0; i < lines; ++i)
            if (const int status = next(); status != fortran::io_status::ok) return status;
        return fortran::io_status::ok;
    }
    // A count or index: an integer, not negative.
    int integer(int first, int last, std::int32_t& value) const
    {
        const int status = fortran::read_integer_field(line_, first, last, value);
        if (status != fortran::io_status::ok) return status;
        // A negative number has already been stored in value at this point, so callers must test
        // the status before using it.
        return value < 0 ? fortran::io_status::bad_field : fortran::io_status::ok;
    }
    // A population or density: a finite real, not negative.
    int real(int first, int last, double& value) const
    {
        const int status = fortran::read_real_field(line_, first, last, value);
        if (status != fortran::io_status::ok) return status;
        // The comparison alone would reject NaN but let infinity through, hence the isfinite test.
        return std::isfinite(value) && value >= 0.0 ? fortran::io_status::ok : fortran::io_status::bad_field;
    }
    std::string_view text_from(int column) const
    {
        // Column 73 becomes offset 72. A line that ends earlier gives an empty view, where substr
        // would throw; the writer trims its rows, so a blank configuration produces such a short
        // line.
        const std::size_t start = static_cast<std::size_t>(column - 1);
        return start < line_.size() ? std::string_view(line_).substr(start) : std::string_view();
    }

private:
    std::string line_;
};

read_outcome read_format_type(line_source& in, std::int32_t& format_type)
{
    int status = in.next();
    if (status == fortran::io_status::ok)
        status = in.integer(layout::format_type_first_column, layout::format_type_last_column, format_type);
    // Types start at 1. A type above 3 is accepted and read with the current columns.
    if (status == fortran::io_status::ok && format_type < 1) status = fortran::io_status::bad_field;
    if (status == fortran::io_status::ok) status = in.skip(layout::preamble_lines - 1);
    return status == fortran::io_status::ok ? read_outcome{} : read_failure(status);
}

// A count line must hold exactly the expected count.
read_outcome check_count(line_source& in, std::int32_t expected)
{
    std::int32_t count = 0;
    int status = in.next();
    if (status == fortran::io_status::ok)
        status = in.integer(layout::count_first_column, layout::count_last_column, count);
    // Passes the "#" line and the two title lines, which leaves the source just before the first
    // table row.
    if (status == fortran::io_status::ok) status = in.skip(layout::lines_after_count);
    if (status != fortran::io_status::ok || count != expected) return header_failure(status);
    return {};
}

// Sections 2 to 4: the file must come from the run's atomic model.
read_outcome read_dca_populations_header(line_source& in)
{
    const module_atomic& a = atomic_module();
    if (read_outcome r = check_count(in, a.num_levels_level); r.failed()) return r;
    for (std::int32_t i = 1; i <= a.num_levels_level; ++i) {
        if (const int status = in.next(); status != fortran::io_status::ok) return header_failure(status);
        // Both sides are trimmed because the model's text may be blank-padded while the writer
        // cuts trailing blanks. The configuration is the one field of the row that is compared.
        const std::string_view in_file = without_trailing_blanks(in.text_from(layout::configuration_column));
        if (in_file != without_trailing_blanks(a.config_level(i)))
            return header_failure(fortran::io_status::ok);
    }
    if (const int status = in.skip(layout::lines_before_group_count); status != fortran::io_status::ok)
        return header_failure(status);
    if (read_outcome r = check_count(in, a.num_levels_group_spec); r.failed()) return r;
    // Passes the group rows, the map titles and one map line per level without parsing them: 10
    // levels and 4 groups make 4 + 6 + 10 = 20 lines.
    const int status = in.skip(a.num_levels_group_spec + layout::map_title_lines + a.num_levels_level);
    return status == fortran::io_status::ok ? read_outcome{} : header_failure(status);
}

// The zone blocks as read, zone by zone, before they are committed.
struct zone_values {
    std::vector<double> populations;  // group fastest
    // One entry per zone for both kinds; the entries stay 0.0 when the blocks carry no density.
    std::vector<double> elec_density;
};

read_outcome read_zone_line(line_source& in, std::int32_t format_type, bool with_density, double& density)
{
    int status = in.skip(layout::lines_before_zone_line);
    if (status == fortran::io_status::ok) status = in.next();
    const bool current = format_type >= first_current_format_type;
    // Parsed to confirm that a number stands where a zone line has one. Its value is not used, as
    // blocks are assigned to zones by their order in the file.
    std::int32_t unused_zone_index = 0;
    if (status == fortran::io_status::ok)
        status = in.integer(layout::zone_index_first_column,
                            current ? layout::zone_index_last_column : layout::zone_index_last_column_before_3,
                            unused_zone_index);
    if (status == fortran::io_status::ok && with_density) {
        // With a width of 12 the field covers columns 80 to 91 in the current type and 74 to 85 in
        // older ones.
        const int first = current ? layout::elec_density_first_column : layout::elec_density_first_column_before_3;
        status = in.real(first, first + layout::elec_density_width - 1, density);
    }
    if (status == fortran::io_status::ok) status = in.skip(layout::lines_after_zone_line);
    return status == fortran::io_status::ok ? read_outcome{} : read_failure(status);
}

read_outcome read_zone_blocks(line_source& in, std::int32_t format_type, std::int32_t zones, bool with_density,
                              zone_values& values)
{
    const std::int32_t groups = atomic_module().num_levels_group_spec;
    // Both factors are widened before the multiplication, so the product is not formed in 32-bit
    // signed arithmetic.
    values.populations.assign(static_cast<std::size_t>(groups) * static_cast<std::size_t>(zones), 0.0);
    values.elec_density.assign(static_cast<std::size_t>(zones), 0.0);
    // Runs on across zones and is not reset per zone, which yields the group-fastest order that
    // commit relies on.
    std::size_t next_value = 0;
    for (std::int32_t z = 1; z <= zones; ++z) {
        if (read_outcome r = read_zone_line(in, format_type, with_density, values.elec_density[z - 1]); r.failed())
            return r;
        for (std::int32_t g = 1; g <= groups; ++g) {
            int status = in.next();
            if (status == fortran::io_status::ok)
                status = in.real(layout::population_first_column, layout::population_last_column,
                                 values.populations[next_value++]);
            if (status != fortran::io_status::ok) return read_failure(status);
        }
    }
    return {};
}

bool store_holds(const engine_array<double, 2>& store, std::int32_t zones)
{
    if (zones <= 0) return true;
    return store.allocated() && store.extent(1) >= atomic_module().num_levels_group_spec && store.extent(2) >= zones;
}

// Takes values by position, so the loop nesting must match read_zone_blocks: with 4 groups, group
// 1 of zone 2 is element 4. The caller has checked the store's shape beforehand.
void commit(engine_array<double, 2>& store, const zone_values& values, std::int32_t zones)
{
    const std::int32_t groups = atomic_module().num_levels_group_spec;
    std::size_t next_value = 0;
    for (std::int32_t z = 1; z <= zones; ++z)
        for (std::int32_t g = 1; g <= groups; ++g) store(g, z) = values.populations[next_value++];
}

// read_nonlocal_dca_populations and read_local_dca_populations: the blocks
// of the kind into the spectral-group store, then the kind's view on it.
read_outcome read_kind_blocks(line_source& in, std::int32_t kind, std::int32_t format_type)
{
    module_population_stores& s = population_stores_module();
    const bool local = kind == kind_local;
    const std::int32_t zones = local ? run_state().num_intersected_zones : run_state().num_dca_zones;
    engine_array<double, 2>& store = local ? s.stored_local_pop_group_spec : s.dca_zone_populs_group_spec;
    // Checked before any zone line is parsed, so the copy after a successful read has its storage
    // in place. The density store matters for local zones alone.
    if (!store_holds(store, zones) ||
        (local && zones > 0 && (!s.stored_local_e_dens.allocated() || s.stored_local_e_dens.extent(1) < zones)))
        return {"read_populations", "population store does not hold the zones.", fortran::io_status::ok,
                engine_error_code_exception, false};
    zone_values values;
    // A bad line in the last zone returns here with the stores and the view as they were.
    if (read_outcome r = read_zone_blocks(in, format_type, zones, local, values); r.failed()) return r;
    commit(store, values, zones);
    if (local) {
        for (std::int32_t z = 1; z <= zones; ++z) s.stored_local_e_dens(z) = values.elec_density[z - 1];
        s.stored_local_pop.associate(store);
    } else {
        s.dca_zone_populs.associate(store);
    }
    return {};
}

read_outcome read_file(line_source& in, std::int32_t kind)
{
    std::int32_t format_type = 0;
    if (read_outcome r = read_format_type(in, format_type); r.failed()) return r;
    // Without levels the writer stops after the preamble, so such a file is complete here and
    // read_populations reports it as found.
    if (atomic_module().num_levels_level <= 0) return {};
    if (read_outcome r = read_dca_populations_header(in); r.failed()) return r;
    // Comes after the header check, so a file from another atomic model is reported as that even
    // when the kind is unknown.
    if (kind != kind_local && kind != kind_nonlocal)
        return {"read_populations", "nothing to read", fortran::io_status::ok, engine_error_code_phase, false};
    return read_kind_blocks(in, kind, format_type);
}

void report(const read_outcome& outcome, int close_status)
{
    raise_engine_error(
        outcome.code,
        std::string("Exception thrown in -").append(outcome.routine).append("-:  ").append(outcome.detail));
    if (!outcome.logs_status) return;
    static const fortran::Format line("(A,I5)");
    fortran::write_line(main_output_unit, "");
    fortran::write_formatted(main_output_unit, line,
                             {std::string("Exception reported in -").append(outcome.routine).append("-:  io_status ="),
                              outcome.status != fortran::io_status::ok ? outcome.status : close_status});
}

// Kept apart from report because the unit did not open: there is no outcome from parsing and no
// close status.
void report_open_failure(int status)
{
    raise_engine_error(engine_error_code_phase,
                       "Exception thrown in -read_populations-:  Problem opening population output file.");
    static const fortran::Format line("(A,I5)");
    fortran::write_line(main_output_unit, "");
    fortran::write_formatted(main_output_unit, line,
                             {"Exception reported in -read_populations-:  io_status =", status});
}

}  // namespace

void read_populations(const std::int32_t& kind, bool& found)
{
    // Cleared first so that each early return below leaves it false; only the last statement sets
    // it.
    found = false;
    const std::string name = population_file_name();
    std::error_code no_file;
    // The overload with an error code does not throw, and a failed query returns false, so it is
    // treated like a missing file.
    if (!std::filesystem::exists(name, no_file)) return;
    const int open_status = fortran::open_unit(
        population_unit, name, {fortran::OpenStatus::Old, fortran::Form::Formatted, fortran::Action::Read});
    if (open_status != fortran::io_status::ok) {
        report_open_failure(open_status);
        return;
    }
    line_source in;
    const read_outcome outcome = read_file(in, kind);
    // Closed before the outcome is examined, so the unit is released on success and failure alike.
    const int close_status = fortran::close_unit(population_unit);
    if (outcome.failed()) {
        report(outcome, close_status);
        return;
    }
    found = true;
}
