#pragma once
// The phase "Getting simulation data" of a time step: loads (or, in a
// time-dependent run, takes the interpolated) data set, converts to one
// dimension when asked, refuses values that are not finite and a data set
// without plasma, bounds the zone temperatures to 0.1 .. 100000 eV,
// checks the mesh against the geometry, hands it to the ray geometry and
// marks the zones that hold an opaque-emitter material. Failures are in the
// engine error state; a bounded temperature leaves code 3 with the flag clear.
// Reading, converting and handing over look at the abort request by the
// work done (values read, nodes and zones) and end the phase when it is set:
// step_stopped() tells.

#include "engine/state/engine_array.h"

#include <cstdint>

// Scratch tables handed to the ray geometry, kept until the next call.
struct simulation_data_phase_scratch {
    engine_array<std::int32_t, 1> num_nodes_per_element_in_block{"num_nodes_per_element_in_block"};
    engine_array<std::int32_t, 2> temp_node_indices_for_element{"temp_node_indices_for_element"};  // 8 x zones
    // 3 x the nodes the zones list, then, when some node is listed by none, the
    // lowest and the highest corner of every node
    engine_array<double, 2> temp_node_position{"temp_node_position"};
    double characteristic_grid_size = 0.0;
};

simulation_data_phase_scratch& simulation_data_scratch();

void setup_mesh_n_thermo_props();
