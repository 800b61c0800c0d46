#pragma once
// Reads of the numbers of a netCDF-4 file's variables straight from the
// HDF5 datasets that hold them.
//
// The library's read of a variable that has the unlimited dimension
// ("time_step") first asks that dimension's length, which it finds by
// visiting every variable of the file that uses it: a read of each block of
// a mesh of a thousand blocks then costs a thousand visits, and the reads
// of a data set grow with the square of the number of blocks. A read here
// costs only its own dataset.
//
// The numbers are those the library gives: HDF5 reads the dataset in the
// machine's form of its own type, and a conversion to the type asked for
// reports a value out of that type's range as the library does (NC_ERANGE,
// the converted values kept). What this does not read as the library
// would is left to it, `left_to_the_library` telling the caller to ask it,
// so that its answers and refusals stay its own: a variable of a type that
// is not a number (text, strings, the file's own types), a read reaching
// past the entries a variable holds in the unlimited dimension (which the
// library fills), and a dataset that HDF5 cannot open or read (a filter
// that is not there among them).

#include <netcdf.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace didevod::hydro {

// Outside the library's statuses: the read must be asked of the library.
inline constexpr int left_to_the_library = -1003;

class hdf5_variable_reads {
public:
    hdf5_variable_reads() = default;
    ~hdf5_variable_reads();
    hdf5_variable_reads(const hdf5_variable_reads&) = delete;
    hdf5_variable_reads& operator=(const hdf5_variable_reads&) = delete;

    // Opens the netCDF-4 file at `path`, open in the library as `ncid`,
    // for reading; without it (or when HDF5 cannot open the file) every
    // read is left to the library.
    void open(const std::string& path, int ncid);
    void close();

    // The hyperslab (start, count) of variable `varid` as nc_get_vara_float
    // reads it; `values` holds the product of counts. Only the variables of
    // numbers that the readers read as floats have the unlimited dimension.
    int read(int varid, const std::vector<std::size_t>& start, const std::vector<std::size_t>& count,
             float* values);

private:
    // An open dataset and the netCDF type of its variable.
    // HDF5's identifiers (hid_t), kept out of the readers' headers.
    using hdf5_id = std::int64_t;
    struct dataset {
        hdf5_id id = -1;
        nc_type type = NC_NAT;
    };
    // The dataset of `varid`, opened on its first read; an invalid id when
    // its reads are left to the library.
    const dataset& dataset_of(int varid);

    int ncid_ = -1;
    hdf5_id file_ = -1;
    std::unordered_map<int, dataset> datasets_;
};

}  // namespace didevod::hydro
