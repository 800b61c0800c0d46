#pragma once

// A netCDF-4 file is an HDF5 file, and a damaged one can crash the HDF5
// library inside nc_open or a read, where no status is ever returned. What a
// reader is about to read of such a file is therefore read first by another
// process: the application registers the check (it starts that process and
// remembers the verdicts per file). Classic files (classic, 64-bit offset and
// 64-bit data, told by their magic bytes) are checked in process against
// their own size instead and never reach the registered check. Without a
// registered check every file opens as it is.
//
// A check covers the file's structure and mesh (every dimension, attribute
// and variable description; the EXODUS-II sizes, names, maps, connectivity,
// times and coordinates) and the time-dependent variables the reader names,
// each at one data set: every variable of the name, as a reader may take any
// of them. It never reads the data of any other variable, and a name the
// file does not hold fails the check: it never passes what it did not read.

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace didevod::hydro {

// One time-dependent variable a reader takes from an EXODUS-II file: an
// element or a nodal variable by its name in the file's name table, at data
// set `data_set` (from 1), or at every data set of the file.
struct netcdf_field_read {
    enum class variable_kind { element, nodal };
    static constexpr std::int32_t every_data_set = 0;
    variable_kind kind = variable_kind::element;
    std::string name;
    std::int32_t data_set = 1;
    auto operator<=>(const netcdf_field_read&) const = default;
};

// What a check found: the file may be opened; it is damaged; or the check
// itself could not run, `why` saying what stopped it.
struct netcdf_check_result {
    enum class verdict_kind { passed, damaged, not_checked };
    verdict_kind verdict = verdict_kind::passed;
    std::string why;
};

using netcdf_file_check =
    std::function<netcdf_check_result(const std::string& path, const std::vector<netcdf_field_read>& fields)>;

// An empty function removes the check. Registered before any thread reads
// a file; the check itself must be safe to call from several threads.
void register_netcdf_file_check(netcdf_file_check check);

// Passed for a classic file or when no check is registered; otherwise the
// registered check's result for the structure, the mesh and `fields`.
netcdf_check_result check_netcdf_file(const std::string& path, const std::vector<netcdf_field_read>& fields = {});

// The checking process's progress: the check's reading calls
// netcdf_check_progressed() as it goes (a variable described, a piece of
// values read), and the registered function tells whoever waits for the
// check, which ends a check only when it stops making progress, never for
// its length. Null (as outside the checking process) tells no one. The
// function must be safe to call often: it is called between the library's
// calls.
void register_netcdf_check_progress(void (*progressed)());
void netcdf_check_progressed();

// True when the file starts with the magic bytes of a classic format.
bool is_classic_netcdf_file(const std::string& path);

// Results of read_as_the_run_reads, the checking process's status.
enum class netcdf_walk_result {
    readable = 0,          // everything asked for was read
    cannot_open = 1,       // the library refused to open the file
    parts_unreadable = 2,  // opened, but some part did not read (the reader reports it itself)
    not_checked = 3        // what was asked for could not be read as asked; `why` says what
};

// What the checking process does: opens the file and reads what a reader
// will read of it (see above), so that a file that would crash the library
// crashes that process and not the one that runs. A part that fails to read
// ends the reading, as it ends the reader's. For not_checked, `why` receives
// the reason ("the file holds no element variable named \"te\"", the name's
// bytes as the file holds them).
netcdf_walk_result read_as_the_run_reads(const std::string& path, const std::vector<netcdf_field_read>& fields,
                                         std::string& why);

// What a run's start asks of the check before the file's name tables can be
// read in the run's process: besides the fields it names (as above), every
// variable of each name of `where_held` that the file holds. Those fields
// are the run's fields' possible names, so that one check covers what the
// run will then read. A name the file lacks (or one at every data set of a
// file whose data sets do not read) is passed over and handed back in
// `not_read`: it is not read, so it is not passed.
struct netcdf_run_reads {
    std::vector<netcdf_field_read> fields;
    std::vector<netcdf_field_read> where_held;
};
netcdf_walk_result read_as_the_run_reads(const std::string& path, const netcdf_run_reads& reads, std::string& why,
                                         std::vector<netcdf_field_read>& not_read);

}  // namespace didevod::hydro
