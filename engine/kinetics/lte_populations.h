#pragma once
// Level populations of every gas of one zone in local thermodynamic
// equilibrium, and the zone's electron density.
//
// ltepop(Te, n_dca, f, ne_other, P, ne): Saha between ion stages and
// Boltzmann within a stage, every level weighted by its occupation
// probability `ocprob`, ionisation energies lowered by `declow` of the upper
// stage's ground when continuum lowering is on. The number of free electrons
// per modelled ion, y = ne/n_dca, solves y = y_ext + sum_g f_g * mean charge
// of gas g at y by a damped Newton iteration in logarithms (y_ext =
// ne_other/n_dca). P[l-1] is group l of the active model, a fraction of its
// own gas (every gas sums to 1); f[g-1] is the share of gas g.
//   A gas none of whose stages has a usable ground (ocprob >= 1e-10) sits
// wholly in its top modelled stage, with a warning on the engine log.
//   Failure: after 151 evaluations without convergence the failure block
// goes to the engine log, P is all 0, ne is not written and engine error 1
// "Exception thrown in -ltepop-:  Convergence not achieved in computing LTE
// populations." is raised. An overflow of the guarded exponential (a level
// more than 200 Te below its stage's ground) leaves error 9999 set without
// stopping.

#include <cstdint>

void ltepop(const double& te, const double& n_dca, const double* fractions, const double& ne_other,
            double* populations, double& ne);

// The diagnostic block written when the iteration does not converge:
// iteration count, last correction, current y, Te, n_dca and the group count.
void write_ltepop_nonconvergence(std::int32_t iteration, double delta, double y, double te, double n_dca,
                                 std::int32_t num_groups);
