#pragma once
// The lengths of the dimensions of one open netCDF file, each asked of the
// library once while the file stays open.
//
// In a netCDF-4 file the library finds the length of an unlimited dimension
// ("time_step") by visiting every variable of the file; asked once for each
// variable that uses it, as a walk over the variables or a read of each
// block does, the work grows with the square of the number of variables (a
// mesh of a thousand blocks holds thousands). The readers open files
// read-only, so no length changes while a file is open. Dimension ids are
// unique within a file, its groups included, so one entry serves the file
// and every group of it.
//
// Every operation returns the netCDF status (0 = success).

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace didevod::hydro {

class netcdf_dimension_lengths {
public:
    // Dimension `dimid` of the file or group `ncid` of the open file.
    int length(int ncid, int dimid, std::size_t& length);
    // The lengths of variable `varid`'s dimensions in the file or group
    // `ncid`, slowest first.
    int variable_shape(int ncid, int varid, std::vector<std::size_t>& shape);
    // Forgets every length: for the next file opened.
    void clear() { lengths_.clear(); }

private:
    std::unordered_map<int, std::size_t> lengths_;
};

}  // namespace didevod::hydro
