#pragma once
// What a run will read of its EXODUS-II hydro file, checked in one go before
// it reads any of it: the registered check of netCDF files (see
// engine/hydro/netcdf_file_check.h) then reads every data set the run uses
// once, and the readers' own opens find their verdicts already given.

#include <cstdint>
#include <vector>

// The data sets a run reads, ascending and each once: the two of every
// step's interpolation in a time-dependent run, the selected time indices
// otherwise.
std::vector<std::int32_t> data_sets_of_run();

// Checks the structure of the run's hydro file and the variables the run's
// readers will read of it at every data set of data_sets_of_run, which the
// file's name tables decide (they are read into the reader's state first).
// Nothing is raised: a refusal or a check that could not run is reported by
// the reader that opens the file next.
void check_hydro_file_reads_of_run();
