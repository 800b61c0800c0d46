#pragma once
// The short-characteristics transfer of the two-dimensional meshes.
//
// scrt_2drz_set_rt_angle_grid, scrt_2dxy_set_rt_angle_grid,
//   scrt_2dpi_set_rt_angle_grid: build the rays of the R-Z, X-Y and
//   pie-slice transfer; failures are engine errors.
// scrt_2drz_ang_averaged(S, kappa, sigma, J): the R-Z mean intensities at
//   one photon energy on the rays of the set-up (scrt_sweep.h).
// dealloc_scrt_2drz, dealloc_scrt_2dxy, dealloc_scrt_2dpi: release the work
//   arrays of the R-Z, X-Y and pie-slice transfer after the non-local
//   population phase.

void dealloc_scrt_2drz();
void dealloc_scrt_2dxy();
void dealloc_scrt_2dpi();
void scrt_2drz_set_rt_angle_grid();
void scrt_2drz_ang_averaged(const double* source, const float* kappa, const float* sigma, double* mean_intensity);
void scrt_2dxy_set_rt_angle_grid();
void scrt_2dpi_set_rt_angle_grid();
