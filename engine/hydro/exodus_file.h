#pragma once

// Read-only access to one netCDF file, closed on every path out of scope.
//
// Every operation returns the netCDF status (0 = success, negative =
// library error; NC_EBADDIM = -46 and NC_ENOTVAR = -49 are the two statuses
// the readers tell apart). Sizes are queried before anything is read, so no
// read can overrun the buffer it fills. Numbers are read in pieces of at
// most values_per_read_piece values, so that a read of a large mesh can look
// at the abort request between them (abort_polled_reads.h).

#include "engine/hydro/netcdf_file_check.h"
#include "engine/hydro/netcdf_openings.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace didevod::hydro {

inline constexpr int netcdf_no_such_dimension = -46;
inline constexpr int netcdf_no_such_variable = -49;
// The file was not opened because the check of netCDF-4 files could not run
// (see netcdf_file_check.h); outside the library's own statuses.
inline constexpr int netcdf_file_not_checked = -1000;
// A read ended by the abort request (see abort_polled_reads.h); outside the
// library's own statuses.
inline constexpr int netcdf_read_stopped = -1001;
// A variable whose dimensions are not those the EXODUS-II format gives it
// (exodus_variable_dimensions.h); outside the library's own statuses.
// last_dimension_fault() says which and how.
inline constexpr int netcdf_wrong_dimensions = -1002;

// A piece of a read: a few milliseconds of reading, compressed or not.
inline constexpr std::size_t values_per_read_piece = std::size_t{1} << 18;

// While one lives, the reads of this thread go in pieces of at most
// `values` values (at least one) in place of values_per_read_piece: a small
// file is then read in as many pieces as a large one, with a look at the
// stop before each.
class read_pieces_of {
public:
    explicit read_pieces_of(std::size_t values);
    ~read_pieces_of();
    read_pieces_of(const read_pieces_of&) = delete;
    read_pieces_of& operator=(const read_pieces_of&) = delete;

private:
    std::size_t outer_;
};

class exodus_file {
public:
    exodus_file() = default;
    ~exodus_file();
    exodus_file(const exodus_file&) = delete;
    exodus_file& operator=(const exodus_file&) = delete;

    // Opens the file for reading the mesh and `fields`; a damaged
    // netCDF-4 file is refused as not a netCDF file (NC_ENOTNC). Within a
    // kept_netcdf_openings scope the opening of an unchanged file is shared
    // (netcdf_openings.h).
    int open(const std::string& path, const std::vector<netcdf_field_read>& fields = {});
    // Has the open file checked for reading `fields` too, before they are
    // read: for a reader that learns what it reads from the file's own
    // tables. The statuses of open.
    int check_reads(const std::vector<netcdf_field_read>& fields);
    bool is_open() const { return ncid_ >= 0; }
    // Lets the opening go: closed unless a scope keeps it.
    void close();
    // Why the last check could not be made, after netcdf_file_not_checked.
    const std::string& unchecked_reason() const { return unchecked_reason_; }

    int dimension_id(const char* name, int& dimid) const;
    // Each dimension's length is asked of the library once while the file
    // is open (netcdf_dimension_lengths.h).
    int dimension_length(int dimid, std::size_t& length) const;
    // The variable's id; netcdf_wrong_dimensions, with the fault kept for
    // last_dimension_fault(), when its dimensions are not those the format
    // gives a variable of its name.
    int variable_id(const char* name, int& varid) const;
    // The lengths of the variable's dimensions, slowest first.
    int variable_shape(int varid, std::vector<std::size_t>& shape) const;

    // Whole-variable reads, the vector sized from the file. The numbers
    // of a variable are read in pieces (see above), the vector growing by
    // each piece read: a read the stop ends (netcdf_read_stopped) or that
    // fails holds only what came before, never a whole variable of zeros.
    int read_ints(int varid, std::vector<int>& values) const;
    int read_floats(int varid, std::vector<float>& values) const;
    int read_text(int varid, std::string& text) const;
    // A hyperslab of a float variable; `values` receives the product of
    // counts, read in pieces as the whole-variable reads are.
    int read_float_slice(int varid, const std::vector<std::size_t>& start,
                         const std::vector<std::size_t>& count,
                         std::vector<float>& values) const;

    // Attribute of a variable, or of the file with `global_attribute`.
    static constexpr int global_attribute = -1;
    int attribute_length(int varid, const char* name, std::size_t& length) const;
    int read_attribute_text(int varid, const char* name, std::string& text) const;

private:
    // `status`, noted with what failed ("variable coord") when it is a failure.
    int noted(int status, const char* kind, const std::string& name) const;
    int noted_variable(int status, int varid) const;
    // A read of a piece of float variable `varid`: from its HDF5 dataset in
    // a netCDF-4 file (hdf5_variable_reads.h), else by the library.
    std::function<int(const std::vector<std::size_t>&, const std::vector<std::size_t>&, float*)> float_reads(
        int varid) const;

    std::shared_ptr<netcdf_opening> opening_;
    int ncid_ = -1;
    std::string path_;
    std::string unchecked_reason_;
};

// What the last failure of an operation of this thread's exodus_file was
// about, "variable coord of file <path>" ("dimension ...", "attribute ...
// of ..."), when it failed with `status`; empty for any other status (the
// readers' own refusals among them).
std::string failure_subject(int status);

// The library's text for a status.
std::string netcdf_status_text(int status);

// What the last variable_id of this thread that answered
// netcdf_wrong_dimensions found: "variable connect1 of file <path> has the
// dimensions (...), where the EXODUS-II format gives it (...)".
const std::string& last_dimension_fault();

// Entries of a (entries, width) character variable as separate texts of
// `field` characters, each cut or blank-padded to the field and otherwise
// kept as the file holds it (NULs included).
std::vector<std::string> split_name_table(const std::string& text, std::size_t entries,
                                          std::size_t width, std::size_t field);

}  // namespace didevod::hydro
