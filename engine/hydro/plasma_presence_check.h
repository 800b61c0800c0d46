#pragma once
// A data set whose zones hold no density: every zone with zero or negative
// density in every material. Nothing could emit or absorb in it, and a step
// from it would be a blank spectrum reported as success; a netCDF-4 file
// whose chunk index is damaged reads as such zeros without any error from
// the library. A data set is checked as it is read, so that one that only
// enters a time-dependent step's interpolation is refused too. (Cold zones
// are no such fault: the simulation-data phase raises their temperatures to
// its lower bound, with its warning.)

#include <cstdint>

// For the densities just read of data set `data_set` (in any unit): refuses
// them with engine error 1, from `routine`, naming the file, the variables
// they came from and the data set, and answers false; true when some zone
// holds density, or holds a value that is not a finite number (which the
// simulation-data phase refuses as such). Uniform cells always pass. Within
// a polled reading (abort_polled_reads.h) the search looks at a stop by the
// zones done: false, without an error, when one ends it.
bool check_density_present(const char* routine, std::int32_t data_set);
