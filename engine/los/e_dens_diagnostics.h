#pragma once
// The electron-density diagnostics of a segment in a dense zone: the
// schlieren and shadowgraphy integrands.
//
// calc_e_dens_diag_integrands(zone, segment, ne): nothing when neither
//   diagnostic is asked for.

#include <cstdint>

void calc_e_dens_diag_integrands(std::int32_t zone, std::int32_t segment, double ne);
