#pragma once
// Linear interpolation in a monotonic table, with a choice of what happens
// outside it.
//
// interpolator_1D(xs, ys, n, x, unused, mode, y): xs and ys are tables of n
// values given by their element 1 (indexed from 1); the fifth argument is
// not read (callers pass 0). Inside the table (end abscissae included) y is
// interpolated linearly; outside it
//   mode 0  y = the ordinate of the nearer end,
//   mode 1  y = 0,
//   other   error 9999 "Exception thrown in -interpolator_1D-:  case default
//           reached without default", y unchanged.
// A one-point table gives ys(1) for every x and mode. The direction is that
// of xs(1) to xs(2), or of xs(1) to xs(n) when those two are equal; an
// interval of zero width gives its upper ordinate. An empty table is error
// 9999, y unchanged. Allocates nothing, keeps no state.

void interpolator_1D(const double* xs, const double* ys, int n, double x, double unused, int mode, double& y);
