#pragma once
// The emission of an opaque-emitter material at one photon energy.
//
// opaque_emitter_emissivity(m, E, result): the spectrum of material m's
//   emitter table (read by read_emitter_data_file) at E (eV), linear in E
//   inside the table and the end value outside it; a one-point table gives
//   its value everywhere. An emitter_table_id(m) outside
//   1..num_opaque_emitters or a point count outside 1..10000 raises 9999
//   "Exception thrown in -opaque_emitter_emissivity-:  Bad value for <...>"
//   and leaves the result 0.

#include <cstdint>

void opaque_emitter_emissivity(const std::int32_t& material, const double& energy, double& result);
