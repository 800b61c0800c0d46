#pragma once
// connect_lines_of_sight() registers the routines that the subsystems below
// the lines of sight call upwards: LoadSpatialGrid with the simulation-data
// input (engine/hydro/spatial_grid.h) and mark_crossed_zones with the
// kinetics (engine/kinetics/crossed_zones.h). The driver calls it before a
// run starts.

void connect_lines_of_sight();
