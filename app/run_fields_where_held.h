#pragma once

// What a run's start asks the check of its netCDF-4 hydro file to read
// besides the mesh (HydroFileRefusal), before the file's name tables can be
// read in this process: every variable the run's readers may take, by the
// names the workspace gives them, at the data sets it selects (at every data
// set of the file for a time-dependent run, whose steps bracket the file's
// times). The run's own check then finds each of its reads read already and
// starts no second checking process for the unchanged file.

#include "engine/hydro/netcdf_file_check.h"

#include <vector>

class WorkspaceRunParams;

std::vector<didevod::hydro::netcdf_field_read> RunFieldsWhereHeld(const WorkspaceRunParams& params);
