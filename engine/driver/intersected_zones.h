#pragma once
// The zones that any line of sight crosses and that hold a material whose
// populations the kinetics computes: num_intersected_zones,
// intersected_zone_index (in increasing zone order) and
// intersected_zone_index_reverse (run_state.h). A time-dependent run takes
// the union over every time of its grid. Failures are in the engine error
// state.

void find_all_intersected_zones();
