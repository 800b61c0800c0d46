#pragma once
// module_photon_grid: the two photon-energy grids and the index maps of the non-local radiation rates.
// Counts, arrays and views are declared once, in module_photon_grid_arrays.def; the
// allocation routines below allocate the rows of their name in table order
// and report failures through engine_error_state (code 9000).
// alloc_photo_trans_index and alloc_rad_trans_index keep an earlier map
// whose count is not positive.

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

// Capacity of every photon-energy array.
inline constexpr std::int32_t max_photon_energies = 80000;

struct module_photon_grid {
    // Absorption and electron-scattering opacity (1/cm) of every zone at
    // every photon energy of the last evaluation that filled them (zone,
    // energy); the routines that fill them allocate them.
    engine_array<float, 2> opac_all_zones{"opac_all_zones"};
    engine_array<float, 2> scat_all_zones{"scat_all_zones"};
#include "engine/state/module_members_begin.h"
#include "engine/state/module_photon_grid_arrays.def"
#include "engine/state/module_table_end.h"
};

module_photon_grid& photon_grid_module();

void alloc_photon_energy_grid();
void alloc_rad_rate_phot_energy_grid();
void alloc_photo_trans_index();
void alloc_rad_trans_index();
