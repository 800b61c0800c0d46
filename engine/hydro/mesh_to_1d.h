#pragma once
// Running two-dimensional RZ (or XY, pie-slice) data as a one-dimensional
// spherical mesh: the zones of a single strip along one axis keep their
// data, and the nodes on that axis become the 1-D nodes, numbered in the
// order of the 2-D node numbers. Failures raise code 1 with a
// "FATAL ERROR:  ..." text naming the value found. Its loops look at the
// abort request by the nodes and zones done and end the conversion when it
// is set, the mesh half converted: step_stopped() tells.

#include <cstdint>

void convert_hydro_2d_to_1d(std::int32_t& flag);
