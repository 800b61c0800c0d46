#pragma once
// Regrouping of a table's group opacities onto the common group grid.
//
// regroup_opacs(nt, nd, ld_t, ld_d, log_t, ng, tb, G, E, ross, pabs, pems,
//               ross_out, pabs_out, pems_out):
//   log_t   the nt log10 temperatures (eV) of the table's opacity grid;
//   tb      the table's ng + 1 group boundaries (eV), E the G + 1 common
//           boundaries (eV), both ascending;
//   ross, pabs, pems   the table's Rosseland, Planck absorption and Planck
//           emission opacities (ng, nt, nd), group fastest;
//   *_out   the same on the common groups, (G, ld_t, nd) with ld_t >= nt;
//           ld_d is not used.
// Planck opacities are Planck-weighted means over the overlaps of each
// common group with the table groups, the Rosseland opacity the
// Rosseland-weighted harmonic mean; a common group without weight takes
// the geometric mean of the first and last table groups it reaches (values
// floored at 1e-30), and so does a common group outside the table. The overlap weights of one temperature are kept only
// for the table groups each common group reaches, O(G + ng) single reals.
// A failed allocation of them is engine error 9000 naming "regroup_opacs";
// the outputs are then not written. Arrays are passed by their element 1.

#include <cstdint>

void regroup_opacs(const std::int32_t& nt, const std::int32_t& nd, const std::int32_t& ld_t, const std::int32_t& ld_d,
                   const double* log_t, const std::int32_t& ng, const double* tb, const std::int32_t& num_groups,
                   const double* e, const double* ross, const double* pabs, const double* pems, double* ross_out,
                   double* pabs_out, double* pems_out);
