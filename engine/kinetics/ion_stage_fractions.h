#pragma once
// What matters in the plasma of a step, for the photon-energy grids: per
// gas and ion stage the largest fraction of the gas in that stage over the
// zones (max_iz_fraction), per bound-bound transition (types 1 to 5) the
// largest absorption and emission line strengths (max_line_strength_abs,
// max_line_strength_emis).
//
// save_max_iz_fracs_nonlocal(): over the DCA zones with dca_zone_populs;
//   allocates max_iz_fraction anew (error 9000 on failure).
// save_max_iz_fracs_local(): over the zones any line of sight crosses, with
//   their stored local populations when the step keeps them, else LTE.
//   A ray-geometry failure in the message buffer is logged with the line of
//   sight and raised with the buffer's code; an abort request stops the
//   summary (the zones done so far stay).
// Both do nothing without gases. Only stages within a gas's range are
// raised; a gas absent from a zone adds nothing for that zone.

void save_max_iz_fracs_nonlocal();
void save_max_iz_fracs_local();
