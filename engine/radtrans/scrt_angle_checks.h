#pragma once
// The checks of the two-dimensional angle set that the RZ short
// characteristics need before they are traced.
//
// scrt_2drz_cchk_radtrans_angles(): in this order, each raising 9999
//   "Exception thrown in -scrt_2drz_cchk_radtrans_angles-: " + detail at
//   the first failure: the interpolated-direction count of the RZ family
//   outside 1..3; no directions; more interpolated directions than half
//   the directions; a direction with a negative y component (all
//   directions first); a direction whose length is off 1 by more than
//   1.0e-4.

void scrt_2drz_cchk_radtrans_angles();
