#pragma once
// The checks of the two-dimensional angle set that the short
// characteristics need before they are traced, each raising 9999
// "Exception thrown in -<routine>-: " + detail at the first failure.
//
// scrt_2drz_cchk_radtrans_angles(): in this order: the interpolated-
//   direction count of the RZ family outside 1..3; no directions; more
//   interpolated directions than half the directions; a direction with a
//   negative y component (all directions first); a direction whose length
//   is off 1 by more than 1.0e-4.
// scrt_2dxy_cchk_radtrans_angles(), scrt_2dpi_cchk_radtrans_angles(): the
//   same without the interpolated-direction checks (XY and pie slices take
//   the ray's own direction).

void scrt_2drz_cchk_radtrans_angles();
void scrt_2dxy_cchk_radtrans_angles();
void scrt_2dpi_cchk_radtrans_angles();
