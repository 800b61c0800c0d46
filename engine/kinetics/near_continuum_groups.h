#pragma once
// The last correction of converged non-local populations: groups that the
// continuum lowering has nearly dissolved are put into Saha balance with
// the ground group of the next ion stage.
//
// saha_correct_dissolved_groups(Te, ne, P): P holds the groups of the
//   active model (P[g-1] for group g, fractions of their own gas). With the
//   occupation probabilities `ocprob` and lowerings `declow` that the last
//   cont_lowering left, each group g in ascending order with ocprob(g) <
//   0.01 or ocprob(g) P(g) > 1, and not in the highest stage of its gas,
//   gets, with u the ground group of the next stage:
//     1e-99 when there is no u, when u lies at or below g, or when
//       ocprob(u) <= 0.1;
//     else P(g) = ne P(u) g_g w_g e^(dE/Te) / (6.0e21 Te^1.5 g_u w_u), dE =
//       energy(u) - energy(g), less declow(u) (not below 0) while continuum
//       lowering is on. The logarithm of P(g) is capped at 690, so a large
//       dE/Te gives a large finite value, never inf.
//   Then every gas is normalised to 1 (all 0 when its sum is not positive).
//   A zone with Te <= 0 (or not a number) is left unchanged. 6.0e21, 0.1
//   and 0.01 are single-precision constants widened to double.

void saha_correct_dissolved_groups(double te, double ne, double* populations);
