#pragma once
// The photon-energy mesh as the spectrum set-up uses it; built in
// engine/photon_mesh.

#include <cstdint>

extern bool mesh_for_spectrum;             // the next mesh is the spectrum's
extern std::int32_t num_photon_energies;  // points of photen in use

// Builds the photon-energy grid of the step for the simulation time.
void meshhv_lm(double& time);
