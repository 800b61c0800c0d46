#pragma once
// A data set whose zones hold no plasma: every zone the run uses (after a
// conversion to one dimension) with zero or negative density, or with zero
// or negative electron or ion temperature. Nothing could emit or absorb in
// it, and the step's results would be a blank spectrum reported as success;
// a netCDF-4 file whose chunk index is damaged reads as such zeros without
// any error from the library.
//
// check_plasma_present refuses such a data set with engine error 1 naming
// the file, the variables the values came from and the data set, and
// answers false; true when some zone holds plasma. Particle-in-cell
// temperatures are raised to their floor before the check and so always pass.

bool check_plasma_present();
