/*
 * One mutex for the whole process, made on first use.
 */
#include "engine/hydro/netcdf_library_calls.h"

namespace didevod::hydro {

std::mutex& netcdf_library_mutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace didevod::hydro
