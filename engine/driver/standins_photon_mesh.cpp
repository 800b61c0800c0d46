// STAND-IN: the photon-energy mesh. Replaced by the issue "Photon-energy
// mesh". Neutral: builds no grid, num_photon_energies stays as it is.

#include "engine/driver/photon_mesh_services.h"

bool mesh_for_spectrum = false;
std::int32_t num_photon_energies = 0;

void meshhv_lm(double& /*time*/) {}
