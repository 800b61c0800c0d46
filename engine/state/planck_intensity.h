#pragma once
// Planck specific intensity at one photon energy.
//
// calc_planckian_intensity(e, x, b): e is the photon energy in eV and
// x = e / T the photon energy over the radiation temperature (both eV);
// b receives B_nu in eV cm^-2 s^-1 sr^-1 Hz^-1, the intensity unit of every
// radiation-field array of the engine. Never fails.

void calc_planckian_intensity(double e, double x, double& b);
