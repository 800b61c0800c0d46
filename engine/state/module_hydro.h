#pragma once
// The simulation-data model that every loader leaves behind, in four
// modules whose counts and arrays are declared once, in
// module_hydro_grid_arrays.def, module_hydro_zone_arrays.def,
// module_hydro_times_arrays.def and module_nonlocal_memory_arrays.def:
//
//   hydro_grid_module()        the mesh of the loaded data set;
//   hydro_zone_module()        the zone arrays beside the plasma module's
//                              and the hot-electron data;
//   hydro_times_module()       the data-set times and the one loaded;
//   nonlocal_memory_module()   the radiation field the non-local transport
//                              keeps from its previous iteration.
//
// Engine units: cm, g/cm^3, eV, s.

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

struct module_hydro_grid {
#include "engine/state/module_members_begin.h"
#include "engine/state/module_hydro_grid_arrays.def"
#include "engine/state/module_table_end.h"
};

struct module_hydro_zone {
    bool include_hot_electrons = true;
#include "engine/state/module_members_begin.h"
#include "engine/state/module_hydro_zone_arrays.def"
#include "engine/state/module_table_end.h"
};

struct module_hydro_times {
    double hydro_sim_time = 0.0;  // s
    // Set by a file whose title begins "Didudirad"; stays set for the process.
    bool didudirad_mesh_flag = false;
#include "engine/state/module_members_begin.h"
#include "engine/state/module_hydro_times_arrays.def"
#include "engine/state/module_table_end.h"
};

struct module_nonlocal_memory {
#include "engine/state/module_members_begin.h"
#include "engine/state/module_nonlocal_memory_arrays.def"
#include "engine/state/module_table_end.h"
};

module_hydro_grid& hydro_grid_module();
module_hydro_zone& hydro_zone_module();
module_hydro_times& hydro_times_module();
module_nonlocal_memory& nonlocal_memory_module();
