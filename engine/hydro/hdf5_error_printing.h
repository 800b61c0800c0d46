#pragma once
// netCDF-4 files are HDF5 files. netCDF probes them with calls that are
// allowed to fail (an attribute it looks for and does not find) and turns
// HDF5's automatic printing of such failures off, but only in the thread
// that first used it: HDF5 keeps that setting per thread. A failed call is
// still reported through its status.

namespace didevod::hydro {

// Turns the printing off for the calling thread; cheap after the first call.
void quiet_hdf5_errors_in_this_thread();

}  // namespace didevod::hydro
