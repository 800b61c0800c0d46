#pragma once
// Shared steps of the EXODUS-II operations: opening with the reader's open
// failure, composing reading failures, and checking counts read from a file.

#include "engine/hydro/netcdf_file_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class engine_text_array;
namespace didevod::hydro {
class exodus_file;
}

inline constexpr const char* open_failure_text =
    "Exception reported in -get_exodus_hydro_data- opening NetCDF file: ";

// Opens `path` for reading the mesh and `fields`; on failure raises code 1
// with `failure_text`, " datafile_name =  " and the path, in a message of
// `buffer_length` characters. A file the check could not be made of says
// so and why between the two.
bool open_exodus_file(didevod::hydro::exodus_file& file, const std::string& path,
                      const char* failure_text, std::size_t buffer_length = 200,
                      const std::vector<didevod::hydro::netcdf_field_read>& fields = {});

// Has the file that open_exodus_file opened checked for `fields` before
// they are read; a refusal is raised as open_exodus_file raises it.
bool check_exodus_reads(didevod::hydro::exodus_file& file, const std::string& path,
                        const std::vector<didevod::hydro::netcdf_field_read>& fields);

// Code 1: `fixed_text`, "nf_strerror =  " and the library's text for `status`.
void raise_netcdf_failure(const std::string& fixed_text, int status, std::size_t buffer_length);

// A length read from the file as a 32-bit count; code 1 when it does not fit.
bool store_count(std::size_t value, const char* name, std::int32_t& count);

// Code 1 naming the file, the item and the value unless lo <= value <= hi.
bool check_range(std::int64_t value, std::int64_t lo, std::int64_t hi, const char* item,
                 const std::string& path);

// Code 1 unless 1 <= t <= the number of entries of "time_whole".
bool check_data_set_index(const didevod::hydro::exodus_file& file, std::int32_t t,
                          const char* routine, const std::string& path);

// `base` followed by `number` without leading zeros ("connect" 10 -> "connect10").
std::string numbered_name(const char* base, std::int32_t number);
// "vals_elem_var" v "eb" b.
std::string element_variable_name(std::int32_t v, std::int32_t b);

// Reads a (entries, width) text variable into the first `entries` entries
// of `table`; a first dimension other than `entries` is a shape error.
int read_name_table(const didevod::hydro::exodus_file& file, int varid, std::int32_t entries,
                    engine_text_array& table);

// What an element variable is on a block that its truth table "elem_var_tab"
// leaves it out of: zero there, or a refusal naming the variable and the
// block. A file without a table must hold the variable's array on every
// block: a missing one is always refused so.
enum class undefined_block { reads_as_zero, is_refused };

// Element variable v of data set t, block by block in zone order: values(z)
// for z = 1 .. num_zones. A failing netCDF call raises "Exception throw in
// -`routine`- reading NetCDF file:" with the library's text. Blocks, their
// sizes and the variable names come from get_exodus_file_info.
bool read_element_variable(const didevod::hydro::exodus_file& file, std::int32_t t,
                           std::int32_t v, const char* routine, undefined_block undefined,
                           std::vector<float>& values);

// coor_names and name_nod_var, blank, with max(num_dim_len, num_nod_var_len)
// entries of 33 characters.
bool allocate_name_tables(const char* owner);
