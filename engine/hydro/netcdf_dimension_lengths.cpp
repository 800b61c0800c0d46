/*
 * Serves dimension lengths from a map and asks the library only on a miss; a variable's shape is
 * built from its dimension ids through the same map.
 */
#include "engine/hydro/netcdf_dimension_lengths.h"
#include "engine/hydro/netcdf_library_calls.h"

#include <netcdf.h>

namespace didevod::hydro {

int netcdf_dimension_lengths::length(int ncid, int dimid, std::size_t& length) {
    if (const auto known = lengths_.find(dimid); known != lengths_.end()) {
        length = known->second;
        return NC_NOERR;
    }
    const int status = netcdf_call(nc_inq_dimlen, ncid, dimid, &length);
    // A failed inquiry is not stored, so the next call asks the library again.
    if (status == NC_NOERR) lengths_.emplace(dimid, length);
    return status;
}

int netcdf_dimension_lengths::variable_shape(int ncid, int varid, std::vector<std::size_t>& shape) {
    int rank = 0;
    int status = netcdf_call(nc_inq_varndims, ncid, varid, &rank);
    if (status != NC_NOERR) return status;
    // Tested before the cast, which would turn a negative rank into a huge vector size.
    if (rank < 0 || rank > NC_MAX_VAR_DIMS) return NC_EMAXDIMS;
    std::vector<int> dimids(static_cast<std::size_t>(rank));
    status = netcdf_call(nc_inq_vardimid, ncid, varid, dimids.data());
    // After a failure, lengths not reached stay 0; a scalar variable gives an empty shape.
    shape.assign(dimids.size(), 0);
    for (std::size_t i = 0; status == NC_NOERR && i < dimids.size(); ++i) status = length(ncid, dimids[i], shape[i]);
    return status;
}

}  // namespace didevod::hydro
