#pragma once
// Whether the line source functions of a zone may be taken as Planckian.
//
// calc_max_lte_departure(P, Te, ratio): over every gas of the active model
//   and every ion stage but its last, for ions whose ground population n_g
//   exceeds 1e-15 (single precision): the largest (n_u / n_g) / B of the
//   ion's excited levels u, B = (g_u / g_g) e^(-(E_u - E_g) / Te) being the
//   Boltzmann ratio. 1 means LTE excitation; 0 when no ground population
//   passes the test. P is indexed by level (element 1 first).

void calc_max_lte_departure(const double* populations, const double& te, double& ratio);
