#pragma once
// Zone state of a time-dependent step by linear interpolation in time
// between data sets j1 and j2 (w is the weight of j2): node positions and
// temperatures linearly, densities so that each zone's mass is interpolated
// and divided by its interpolated size.

#include "engine/state/engine_array.h"

#include <cstdint>

// Dispatch by input_data_type: 1 EXODUS-II, 3 the uniform cell (which does
// not change in time), 5 LSP, 6 LSP-2; others nothing.
void interpolate_hydro_data(std::int32_t j1, std::int32_t j2, double w);

void interpolate_exodus_data(std::int32_t j1, std::int32_t j2, double w);
void interpolate_exodus_temperature(std::int32_t j1, std::int32_t j2, double w);

// For the mesh whose connectivity is in the engine state: densities (m, z)
// and positions (n, d) of the two data sets, in engine units. Within a
// polled reading (abort_polled_reads.h) it looks at a stop by the nodes and
// zones done and leaves the rest undone.
void interpolate_zone_values(double w, const engine_array<double, 2>& density1,
                             const engine_array<double, 2>& density2,
                             const engine_array<double, 2>& position1,
                             const engine_array<double, 2>& position2);
