#pragma once
// Loading the tables of the run, once, in table order.
//
// load_tabular_opacities(): loads tables 1..num_tabular_opac_tables and
//   stops at the first engine error; tables loaded before stay loaded.
// load_eosopa_tables_for_material(K): opens table K's file, reads it,
//   and stores into slice K of opacity_tables_module(): the grids as log10
//   (temperatures floored at 8.616232662461698e-05 eV), ztab as log10 of
//   max(z, 1e-30), pntab and petab times 1e-7, the other
//   equation-of-state tables as read, element and ion-fraction data, and
//   the group opacities on the common group grid (regrouped when the table
//   is marked so) as log10 of max(value x multiplier, 1e-20), with the
//   Planck emission capped at the absorption. Points where the emission
//   exceeds 1.1 x the absorption are reported on the main output, the
//   first 100 of a table. After any failure the file is closed, the work
//   arrays released and the error left raised.

#include <cstdint>

void load_tabular_opacities();
void load_eosopa_tables_for_material(const std::int32_t& table);
