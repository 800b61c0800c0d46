/*
 * Reads element variables, name tables and counts for the operations that work on an open file,
 * and turns whatever goes wrong into engine error 1. A bool result of false tells the caller to
 * leave; the error has been raised by then, except after a read that the abort request ended. An
 * element variable is read in stages: the truth table, the array id on each block, the refusal of
 * blocks that lack it, and only then the values. Those stages take block sizes, variable count and
 * names from exodus_reader(), which must already describe the same file.
 */
#include "engine/hydro/exodus_reader_support.h"

#include "engine/hydro/exodus_file.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/netcdf_file_check.h"
#include "engine/state/engine_array.h"
#include "engine/state/engine_error.h"

#include <netcdf.h>

#include <limits>
#include <vector>

using didevod::hydro::exodus_file;
using didevod::hydro::netcdf_field_read;

namespace {

void raise_open_failure(const exodus_file& file, int status, const std::string& path, const char* failure_text,
                        std::size_t buffer_length) {
    // A refusal of the check itself says so and why, in as much of the
    // engine's message as that takes; the library's statuses keep the
    // reader's own text.
    std::string unchecked;
    if (status == didevod::hydro::netcdf_file_not_checked) {
        unchecked.append(" ").append(didevod::hydro::netcdf_status_text(status));
        unchecked.append(": ").append(file.unchecked_reason());
        // The caller's length, 200 by default, could cut the reason off.
        buffer_length = engine_message_length;
    }
    // For other statuses `unchecked` is still empty, so the file name follows failure_text
    // directly.
    raise_engine_error(
        1, free_format_message({failure_text, unchecked, " datafile_name =  ", clean_name(path)}, buffer_length));
}

}  // namespace

// The path passes through clean_name for the open and for the message alike, so the error names
// the file as it was tried.
bool open_exodus_file(exodus_file& file, const std::string& path, const char* failure_text,
                      std::size_t buffer_length, const std::vector<netcdf_field_read>& fields) {
    const int status = file.open(clean_name(path), fields);
    if (status == NC_NOERR) return true;
    raise_open_failure(file, status, path, failure_text, buffer_length);
    return false;
}

// Always words a refusal with open_failure_text and length 200, even when the file was opened with
// another text or length.
bool check_exodus_reads(exodus_file& file, const std::string& path, const std::vector<netcdf_field_read>& fields) {
    const int status = file.check_reads(fields);
    if (status == NC_NOERR) return true;
    raise_open_failure(file, status, path, open_failure_text, 200);
    return false;
}

// Callers must return on their own after this call: for a stopped read nothing is raised, so
// error_flag alone does not tell whether the values arrived.
void raise_netcdf_failure(const std::string& fixed_text, int status, std::size_t buffer_length) {
    // A read the abort request ended has answered the request: the step
    // ends as aborted, not as failed.
    if (status == didevod::hydro::netcdf_read_stopped) return;
    // A variable of other dimensions is named with the file, in as much of
    // the engine's message as that takes.
    if (status == didevod::hydro::netcdf_wrong_dimensions) {
        raise_engine_error(1, free_format_message({fixed_text, "  ", didevod::hydro::last_dimension_fault()},
                                                  engine_message_length));
        return;
    }
    // The library's words name no variable: what failed follows them, in as
    // much of the engine's message as that takes.
    const std::string library_text = padded_text(didevod::hydro::netcdf_status_text(status), 80);
    const std::string subject = didevod::hydro::failure_subject(status);
    if (!subject.empty()) {
        raise_engine_error(1, free_format_message({fixed_text, "nf_strerror =  ", library_text, "  (", subject, ")"},
                                                  engine_message_length));
        return;
    }
    // Only this plain form keeps to the caller's buffer_length.
    raise_engine_error(1, free_format_message({fixed_text, "nf_strerror =  ", library_text}, buffer_length));
}

bool store_count(std::size_t value, const char* name, std::int32_t& count) {
    // Compared in the unsigned type, before the cast: 2147483647 is stored, 2147483648 is refused.
    // On refusal `count` keeps its former value.
    if (value > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        raise_engine_error(1, free_format_message({"Exception thrown in -get_hydro_info-:  ", name,
                                                   " = ", std::to_string(value),
                                                   " is too large"},
                                                  1024));
        return false;
    }
    count = static_cast<std::int32_t>(value);
    return true;
}

// Both bounds are inclusive, and the 64-bit parameters let a caller pass a sum of 32-bit counts
// without wrapping it. With hi below lo, as in 1..0 for an empty file, every value is refused.
bool check_range(std::int64_t value, std::int64_t lo, std::int64_t hi, const char* item,
                 const std::string& path) {
    if (value >= lo && value <= hi) return true;
    raise_engine_error(1, free_format_message({"Exception thrown in -get_hydro_info-:  ", item,
                                               " = ", std::to_string(value), " outside ",
                                               std::to_string(lo), "..", std::to_string(hi),
                                               " in file ", clean_name(path)},
                                              1024));
    return false;
}

bool check_data_set_index(const exodus_file& file, std::int32_t t, const char* routine,
                          const std::string& path) {
    int varid = -1;
    std::vector<std::size_t> shape;
    int status = file.variable_id("time_whole", varid);
    if (status == NC_NOERR) status = file.variable_shape(varid, shape);
    // A variable of the wrong rank comes with a success status, so NC_EEDGE is reported in its
    // place below.
    if (status != NC_NOERR || shape.size() != 1) {
        raise_netcdf_failure(std::string("Exception throw in -") + routine +
                                 "- reading NetCDF file:  <time_whole>  ",
                             status != NC_NOERR ? status : NC_EEDGE, 200);
        return false;
    }
    // The test against 1 is what stops t = 0, which would pass the unsigned comparison and later
    // give a start index of t - 1 that wraps. With five times 1 to 5 pass; with none every t is
    // refused.
    if (t >= 1 && static_cast<std::size_t>(t) <= shape[0]) return true;
    raise_engine_error(1, free_format_message({"Exception thrown in -", routine, "-:  data set index ",
                                               std::to_string(t), " outside 1..",
                                               std::to_string(shape[0]), " in file ",
                                               clean_name(path)},
                                              1024));
    return false;
}

std::string numbered_name(const char* base, std::int32_t number) {
    return base + std::to_string(number);
}

// Variable first, then block: v = 3 on block 12 gives "vals_elem_var3eb12". Neither number is
// padded, since the name has to match the file's exactly.
std::string element_variable_name(std::int32_t v, std::int32_t b) {
    return "vals_elem_var" + std::to_string(v) + "eb" + std::to_string(b);
}

int read_name_table(const exodus_file& file, int varid, std::int32_t entries,
                    engine_text_array& table) {
    std::vector<std::size_t> shape;
    int status = file.variable_shape(varid, shape);
    if (status != NC_NOERR) return status;
    // The table must have been allocated beforehand with room for `entries`; a shorter one is
    // refused here, before assign could run past its end. The file's text width may differ from
    // the table's, as both widths go to split_name_table.
    if (shape.size() != 2 || shape[0] != static_cast<std::size_t>(entries) ||
        entries > table.extent())
        return NC_EEDGE;
    std::string text;
    status = file.read_text(varid, text);
    if (status != NC_NOERR) return status;
    const auto names = didevod::hydro::split_name_table(text, shape[0], shape[1],
                                                        static_cast<std::size_t>(table.element_length()));
    // Table entries count from 1, the split names from 0.
    for (std::int32_t j = 1; j <= entries; ++j) table.assign(j, names[static_cast<std::size_t>(j - 1)]);
    return NC_NOERR;
}

namespace {

// The truth table's entries, block after block (one per element variable),
// or none when the file has no table.
int read_truth_table(const exodus_file& file, std::vector<int>& table) {
    table.clear();
    int table_id = -1;
    int status = file.variable_id("elem_var_tab", table_id);
    // No table is a success with `table` left empty, and the callers tell the two kinds of file
    // apart by that emptiness.
    if (status == didevod::hydro::netcdf_no_such_variable) return NC_NOERR;
    std::vector<std::size_t> shape;
    if (status == NC_NOERR) status = file.variable_shape(table_id, shape);
    const auto& reader = exodus_reader();
    const std::vector<std::size_t> expected{static_cast<std::size_t>(reader.num_el_in_blk_len.extent(1)),
                                            static_cast<std::size_t>(reader.num_elem_var_len)};
    // Requiring this exact shape is what keeps the row and column index in find_block_arrays
    // inside the table.
    if (status == NC_NOERR && shape != expected) status = NC_EEDGE;
    return status == NC_NOERR ? file.read_ints(table_id, table) : status;
}

// In place of the id of an element variable's array on a block: the truth
// table leaves the variable out there, or the file has no table and no array.
constexpr int left_out_by_table = -1;
// Both markers are negative because netCDF variable ids start at 0, so neither can be mistaken for
// an array.
constexpr int array_missing = -2;

// The id of element variable v's array on each block, or why there is none.
// A failing netCDF call gives its status.
int find_block_arrays(const exodus_file& file, std::int32_t v, std::vector<int>& varids) {
    std::vector<int> table;
    int status = read_truth_table(file, table);
    if (status != NC_NOERR) return status;
    const std::int32_t blocks = exodus_reader().num_el_in_blk_len.extent(1);
    const auto variables = static_cast<std::size_t>(exodus_reader().num_elem_var_len);
    // Prefilled so that a block skipped by the loop already carries its reason.
    varids.assign(static_cast<std::size_t>(blocks), left_out_by_table);
    for (std::int32_t b = 1; b <= blocks; ++b) {
        const auto block = static_cast<std::size_t>(b - 1);
        // Rows are blocks and columns variables: with 3 variables, v = 3 on block 2 looks at entry
        // 1 * 3 + 2 = 5. This needs v within 1..num_elem_var_len.
        if (!table.empty() && table[block * variables + static_cast<std::size_t>(v - 1)] == 0) continue;
        status = file.variable_id(element_variable_name(v, b).c_str(), varids[block]);
        // Without a table the gap is only marked, so that the refusal can name variable and block.
        // With a table that promises the array, its absence is a contradiction in the file and the
        // status is returned as a failure.
        if (status == didevod::hydro::netcdf_no_such_variable && table.empty()) varids[block] = array_missing;
        else if (status != NC_NOERR) return status;
    }
    return NC_NOERR;
}

// Refuses, before anything is read, a variable that a block lacks: always
// where its array is missing from a file without a truth table, and where
// the table leaves it out when `undefined` says so.
bool refuse_undefined_blocks(const std::vector<int>& varids, const char* routine, std::int32_t v,
                             undefined_block undefined) {
    for (std::size_t block = 0; block < varids.size(); ++block) {
        const int varid = varids[block];
        // An id of a real array passes, and so does a block left out by the table when zeros are
        // wanted. The first block that does not pass raises the one error and ends the search.
        if (varid != array_missing && (varid != left_out_by_table || undefined != undefined_block::is_refused))
            continue;
        raise_engine_error(1, free_format_message({"Exception thrown in -", routine, "-:  element variable ",
                                                   clean_name(exodus_reader().name_elem_var(v)),
                                                   " is not defined on element block ", std::to_string(block + 1)},
                                                  200));
        return true;
    }
    return false;
}

}  // namespace

// The caller must have checked t, with check_data_set_index for instance, because t - 1 becomes an
// unsigned start index here without a test.
bool read_element_variable(const exodus_file& file, std::int32_t t, std::int32_t v, const char* routine,
                           undefined_block undefined, std::vector<float>& values) {
    const std::string failure_text = std::string("Exception throw in -") + routine + "- reading NetCDF file:";
    const auto& reader = exodus_reader();
    std::vector<int> varids;
    if (const int status = find_block_arrays(file, v, varids); status != NC_NOERR) {
        raise_netcdf_failure(failure_text, status, 200);
        return false;
    }
    // Past this point the only marker left in `varids` is left_out_by_table, and only when it
    // reads as zero.
    if (refuse_undefined_blocks(varids, routine, v, undefined)) return false;
    // Cleared only now, so the earlier failures leave the caller's vector as it was. A read that
    // fails in a later block leaves the preceding blocks in it, so the contents count only when
    // the result is true.
    values.clear();
    std::vector<float> block_values;
    for (std::int32_t b = 1; b <= reader.num_el_in_blk_len.extent(1); ++b) {
        const std::size_t elements = static_cast<std::size_t>(reader.num_el_in_blk_len(b));
        const int varid = varids[static_cast<std::size_t>(b - 1)];
        if (varid == left_out_by_table) {
            // The zeros hold the place of the block's zones, so later blocks stay aligned: with
            // sizes 4, 2 and 3 and the second left out, entries 4 and 5 are zero and the third
            // block starts at entry 6.
            values.insert(values.end(), elements, 0.0f);
            continue;
        }
        // One data set, all elements of the block: t = 2 on a block of 4 starts at {1, 0} and
        // takes {1, 4}.
        const int status =
            file.read_float_slice(varid, {static_cast<std::size_t>(t - 1), 0}, {1, elements}, block_values);
        if (status != NC_NOERR) {
            raise_netcdf_failure(failure_text, status, 200);
            return false;
        }
        values.insert(values.end(), block_values.begin(), block_values.end());
    }
    return true;
}
