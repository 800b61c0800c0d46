// The header scan of a table file: format, flags, grid sizes and group
// boundaries, read before any table array exists.

#include "engine/opacity/eosopa_file.h"

#include "engine/opacity/eosopa_format.h"
#include "engine/opacity/eosopa_stream.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_opacity_tables.h"

#include <string>
#include <vector>

namespace fortran = didevod::fortran;

namespace {

constexpr std::string_view routine = "get_opacity_table_grid";
constexpr int free_header_lines = 14;  // lines 4 to 17
constexpr std::int32_t max_stages_per_element = 101;

struct scan_outputs {
    std::int32_t& n_temp_eos;
    std::int32_t& n_dens_eos;
    std::int32_t& n_temp_opc;
    std::int32_t& n_dens_opc;
    std::int32_t& num_groups;
    double* group_bounds;
    std::int32_t& format;
    std::int32_t& num_elements;
    std::int32_t& ion_fractions;
    std::int32_t& populations;
    std::int32_t& atomic_model;
    std::int32_t& num_ion_stages;
    std::int32_t& num_levels;
    std::int32_t& opacity_present;
};

void refuse_format()
{
    raise_engine_error(engine_error_code_phase, "Rurorediz file format is not supported");
}

bool refuse_elements(std::string_view file)
{
    raise_engine_error(engine_error_code_phase, "FATAL ERROR:  More than 5 elements in tabular opacity file:  " +
                                                    eosopa_path_echo(file) +
                                                    "   [Exception thrown in -get_opacity_table_grid-]");
    return false;
}

// A header line and its integer in columns first..last.
bool field_line(eosopa_stream& in, int first, int last, std::int32_t& value)
{
    std::string record;
    return in.line(record) && in.integer_field(record, first, last, value);
}

// Lines 1 to 3 of a text file: the line-1 mark, then FORMAT_ID; a number
// field that holds no integer leaves the format as it was.
bool text_format(eosopa_stream& in, std::int32_t& format)
{
    std::string record;
    if (!in.line(record)) return false;
    const std::string_view mark = std::string_view(record).substr(0, 5);
    format = mark == "wwwww" || mark == "*****" ? 1 : 0;
    if (!in.line(record) || !in.line(record)) return false;
    if (record.size() >= 15 && std::string_view(record).substr(6, 9) == "FORMAT_ID") {
        std::int32_t number = 0;
        if (fortran::read_integer_field(record, 18, 19, number) == fortran::io_status::ok) format = number;
    }
    return true;
}

bool record_format(eosopa_stream& in, std::int32_t& format)
{
    std::int32_t marker = 0;
    std::int32_t comments = 0;
    if (!in.integer(marker) || !in.integer(comments)) return false;
    if (!in.check(comments >= 0, "comment count")) return false;
    for (std::int32_t c = 0; c < comments; ++c)
        if (!in.skip_record_of(comment_record_bytes)) return false;
    return in.integer(format);
}

bool element_count_fits(eosopa_stream& in, std::string_view file, std::int32_t count)
{
    if (!in.check(count >= 0, "number of elements")) return false;
    if (in.unformatted()) return in.check(count <= max_record_elements, "number of elements");
    return count <= max_text_elements || refuse_elements(file);
}

// Step 7: element count, flags, ion stages and levels (formats 4 to 7).
bool element_counts(eosopa_stream& in, std::string_view file, scan_outputs& out)
{
    std::int32_t* flags[] = {&out.num_elements, &out.ion_fractions, &out.populations, &out.atomic_model};
    for (std::int32_t* flag : flags)
        if (!(in.unformatted() ? in.integer(*flag) : field_line(in, 32, 35, *flag))) return false;
    if (!element_count_fits(in, file, out.num_elements)) return false;
    std::int32_t ignored = 0;
    if (in.unformatted()) {
        if (has_ignored_header_lines(out.format) && !in.integer(ignored)) return false;
        if (!in.integer(out.num_ion_stages)) return false;
        for (std::int32_t e = 0; e < 2 * out.num_elements; ++e)
            if (!in.skip_record_of(4)) return false;
        if (!in.integer(out.num_levels)) return false;
    } else {
        if (has_ignored_header_lines(out.format) && !in.skip_lines(1)) return false;
        if (!in.skip_lines(1) || !field_line(in, 30, 35, out.num_ion_stages)) return false;
        if (!in.skip_lines(2) || !field_line(in, 30, 35, out.num_levels) || !in.skip_lines(1)) return false;
    }
    // No element has more than 101 ion stages (Z <= 100); the levels size
    // an array of their own, so the file must at least hold that many values.
    const long long most_stages = static_cast<long long>(max_stages_per_element) * out.num_elements;
    return in.check(out.num_ion_stages >= 0 && out.num_ion_stages <= most_stages, "number of ion stages") &&
           in.check(out.num_levels >= 0, "number of levels") && in.can_hold(out.num_levels, "number of levels");
}

// Step 8: the rest of the element block.
bool element_block_rest(eosopa_stream& in, std::string_view file, scan_outputs& out)
{
    if (in.unformatted()) {
        for (std::int32_t e = 0; e < out.num_elements; ++e) {
            if (!in.skip_record_of(4) || (has_aux_ids(out.format) && !in.skip_record_of(4)) || !in.skip_record_of(4))
                return false;
        }
        return !has_ignored_header_lines(out.format) || in.skip_record_of(ignored_record_bytes);
    }
    if (out.format == 2) {
        std::string record;
        if (!in.line(record)) return false;
        const std::size_t end = record.find_last_not_of(' ');
        const int length = end == std::string::npos ? 0 : static_cast<int>(end + 1);
        out.num_elements = (length - 21) / 10;
        return element_count_fits(in, file, out.num_elements) && in.skip_lines(6);
    }
    const int lines = has_aux_ids(out.format) ? 9 : has_ignored_header_lines(out.format) ? 8 : 7;
    return in.skip_lines(lines);
}

// A grid: its count (at least 2) and its values, skipped.
bool skipped_grid(eosopa_stream& in, std::int32_t& count, std::string_view name)
{
    if (!in.integer(count) || !in.check(count >= 2, name) || !in.can_hold(count, name)) return false;
    std::vector<float> values(static_cast<std::size_t>(count));
    return in.values(values, name);
}

bool group_count(eosopa_stream& in, std::int32_t& groups)
{
    if (!in.integer(groups)) return false;
    if (groups > max_opacity_groups) {
        std::string text;
        fortran::write_formatted(text, fortran::Format("(A,I7,A,I7,A,A)"),
                                 {"FATAL ERROR:  Number of groups in tabular opacity file (", groups,
                                  ") exceeds max allowed (", max_opacity_groups, ").",
                                  "  [Exception thrown in -get_opacity_table_grid-]"});
        raise_engine_error(engine_error_code_exception, text);
        return false;
    }
    return in.check(groups >= 1, "number of groups") && in.can_hold(groups + 1LL, "number of groups");
}

bool ascending(const double* values, std::int32_t n)
{
    for (std::int32_t i = 1; i < n; ++i)
        if (!(values[i] > values[i - 1])) return false;
    return true;
}

bool group_boundaries(eosopa_stream& in, std::int32_t groups, double* bounds)
{
    const std::span<double> all(bounds, static_cast<std::size_t>(groups) + 1);
    if (in.unformatted()) {
        for (double& bound : all)
            if (!in.values(std::span<double>(&bound, 1), "group boundaries")) return false;
    } else if (!in.skip_lines(1) || !in.values(all, "group boundaries")) {
        return false;
    }
    return in.check(ascending(bounds, groups + 1), "group boundaries");
}

// Steps 9 to 12: the grid sizes and the group boundaries.
bool grids(eosopa_stream& in, scan_outputs& out)
{
    if (!skipped_grid(in, out.n_temp_eos, "number of temperatures") ||
        !skipped_grid(in, out.n_dens_eos, "number of densities"))
        return false;
    double ignored = 0.0;
    if (!in.unformatted() && (!in.values(std::span<double>(&ignored, 1), "header value") || !in.skip_lines(4)))
        return false;
    if (out.opacity_present <= 0) return true;
    return skipped_grid(in, out.n_temp_opc, "number of opacity temperatures") &&
           skipped_grid(in, out.n_dens_opc, "number of opacity densities") && group_count(in, out.num_groups) &&
           group_boundaries(in, out.num_groups, out.group_bounds);
}

void scan(eosopa_stream& in, std::string_view file, scan_outputs& out)
{
    if (!(in.unformatted() ? record_format(in, out.format) : text_format(in, out.format))) return;
    if (out.format == 0 || (in.unformatted() && out.format >= 1 && out.format <= 3)) return refuse_format();
    if (!in.unformatted() && !in.skip_lines(free_header_lines)) return;
    if (has_opacity_flag(out.format)) {
        if (in.unformatted() ? !in.skip_record_of(4) || !in.integer(out.opacity_present)
                             : !in.skip_lines(1) || !field_line(in, 32, 35, out.opacity_present))
            return;
    }
    if (has_element_block(out.format) && !element_counts(in, file, out)) return;
    if (!element_block_rest(in, file, out)) return;
    grids(in, out);
}

}  // namespace

void get_opacity_table_grid(std::string_view file, const std::int32_t& /*table*/, std::int32_t& n_temp_eos,
                            std::int32_t& n_dens_eos, std::int32_t& n_temp_opc, std::int32_t& n_dens_opc,
                            std::int32_t& num_groups, double* group_bounds, std::int32_t& format,
                            std::int32_t& num_elements, std::int32_t& ion_fractions, std::int32_t& populations,
                            std::int32_t& atomic_model, std::int32_t& num_ion_stages, std::int32_t& num_levels,
                            std::int32_t& opacity_present)
{
    std::int32_t unformatted = 0;
    open_eosopa_file(eosopa_unit, file, unformatted);
    if (engine_error_state.error_flag) return;
    scan_outputs out{n_temp_eos,  n_dens_eos,    n_temp_opc,  n_dens_opc,  num_groups,     group_bounds, format,
                     num_elements, ion_fractions, populations, atomic_model, num_ion_stages, num_levels,
                     opacity_present};
    for (std::int32_t* value : {&n_temp_eos, &n_dens_eos, &n_temp_opc, &n_dens_opc, &num_groups, &format,
                                &num_elements, &ion_fractions, &populations, &atomic_model, &num_ion_stages,
                                &num_levels})
        *value = 0;
    opacity_present = 1;
    eosopa_stream in(eosopa_unit, unformatted == eosopa_unformatted, file, routine);
    scan(in, file, out);
    fortran::close_unit(eosopa_unit);
}
