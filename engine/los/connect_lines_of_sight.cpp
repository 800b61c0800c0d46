/*
 * Passes two function pointers downwards, so that lower subsystems can reach line-of-sight
 * routines through their own registries.
 */
#include "engine/los/connect_lines_of_sight.h"

#include "engine/hydro/spatial_grid.h"
#include "engine/kinetics/crossed_zones.h"
#include "engine/los/crossed_zones.h"
#include "engine/los/grid_intersection.h"

void connect_lines_of_sight()
{
    register_spatial_grid_loader(&LoadSpatialGrid);
    register_crossed_zone_marker(&mark_crossed_zones);
}
