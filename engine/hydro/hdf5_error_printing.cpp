/*
 * Clears HDF5's automatic error printer once per thread, from a thread_local's initializer.
 */
#include "engine/hydro/hdf5_error_printing.h"

#include <hdf5.h>

namespace didevod::hydro {

void quiet_hdf5_errors_in_this_thread() {
    thread_local const bool quiet = H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr) >= 0;
    static_cast<void>(quiet);
}

}  // namespace didevod::hydro
