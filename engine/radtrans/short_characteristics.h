#pragma once
// The short-characteristics transfer of the two-dimensional meshes.
//
// scrt_2drz_set_rt_angle_grid, scrt_2dxy_set_rt_angle_grid,
//   scrt_2dpi_set_rt_angle_grid: build the rays of the R-Z, X-Y and
//   pie-slice transfer; failures are engine errors.
// scrt_2drz_ang_averaged, scrt_2dxy_ang_averaged, scrt_2dpi_ang_averaged
//   (S, kappa, sigma, J): the mean intensity J of every zone at one photon
//   energy from the zones' source functions and their absorption and
//   scattering opacities (zone order, element 0 zone 1); failures are
//   engine errors. Each works on the rays of its set-up (scrt_sweep.h,
//   scrt_xy.h, scrt_pie.h).
// dealloc_scrt_2drz, dealloc_scrt_2dxy, dealloc_scrt_2dpi: release the work
//   arrays of the R-Z, X-Y and pie-slice transfer after the non-local
//   population phase.

void dealloc_scrt_2drz();
void dealloc_scrt_2dxy();
void dealloc_scrt_2dpi();
void scrt_2drz_set_rt_angle_grid();
void scrt_2dxy_set_rt_angle_grid();
void scrt_2dpi_set_rt_angle_grid();
void scrt_2drz_ang_averaged(const double* source, const float* kappa, const float* sigma, double* mean_intensity);
void scrt_2dxy_ang_averaged(const double* source, const float* kappa, const float* sigma, double* mean_intensity);
void scrt_2dpi_ang_averaged(const double* source, const float* kappa, const float* sigma, double* mean_intensity);
