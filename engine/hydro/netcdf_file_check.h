#pragma once

// A netCDF-4 file is an HDF5 file, and a damaged one can crash the HDF5
// library inside nc_open or a read, where no status is ever returned. Such a
// file is therefore read once by another process before this one opens it:
// the application registers the check (it starts that process and remembers
// the verdict per file and modification time). Classic files (classic,
// 64-bit offset and 64-bit data, told by their magic bytes) are checked in
// process against their own size instead and never reach the registered
// check. Without a registered check every file opens as it is.

#include <functional>
#include <string>

namespace didevod::hydro {

// True when the file is to be opened; false refuses it as damaged.
using netcdf_file_check = std::function<bool(const std::string& path)>;

// An empty function removes the check. Registered before any thread reads
// a file; the check itself must be safe to call from several threads.
void register_netcdf_file_check(netcdf_file_check check);

// True for a classic file, when no check is registered, or when the
// registered check passes the file.
bool netcdf_file_passes_check(const std::string& path);

// True when the file starts with the magic bytes of a classic format.
bool is_classic_netcdf_file(const std::string& path);

// Results of read_every_part_of_netcdf_file.
enum class netcdf_walk_result {
    readable = 0,         // every dimension, attribute and variable was read
    cannot_open = 1,      // the library refused to open the file
    parts_unreadable = 2  // opened, but some part did not read
};

// What the checking process does: opens the file and reads every dimension,
// attribute and variable (one record at a time), so that a file that would
// crash the library crashes that process and not the one that runs.
netcdf_walk_result read_every_part_of_netcdf_file(const std::string& path);

}  // namespace didevod::hydro
