#pragma once

// A check of a classic-format netCDF file (magic "CDF" followed by version
// 1, 2 or 5) against its own size, made before the netCDF library reads it:
// a header whose counts or name lengths need more bytes than the file holds
// can crash the library, and a file cut short inside its data reads as
// zeros. The header is walked as the format lays it out (big-endian counts,
// names and attribute values padded to four bytes); then every variable's
// data, records included, must lie inside the file. A header whose record
// count is left open (written while streaming) is refused as damaged: the
// library would take it as four thousand million records.
//
// Returns 0 for a file that passes or that is not in a classic format (the
// library judges those), NC_ENOTNC (-51) for a damaged header and NC_ETRUNC
// (-64) for data beyond the end of the file.

#include <string>

namespace didevod::hydro {

int check_classic_netcdf_file(const std::string& path);

}  // namespace didevod::hydro
