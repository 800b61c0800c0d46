#pragma once
// module_opacity_tables: the equation-of-state and opacity tables of the
// tabular materials as the store of the run input describes them: which
// material uses which table, the tables' point counts and the common
// photon-group grid. The kinetics (mean charges of tabular materials), the
// photon-energy mesh (the groups a grid touches) and the opacity code read
// them. Counts and arrays are declared once, in
// module_opacity_tables_arrays.def; allocate_initial_kolm_arrays and
// allocate_tab_opacity_arrays (engine/opacity) size the arrays.

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

// Groups a table may have; the common group grid has room for them.
inline constexpr std::int32_t max_opacity_groups = 10000;

// The interval indices and corner weights of the last table lookup,
// shared by the lookups of the mean charge and of the group opacities.
struct tabular_interpolation_state {
    int it = 0;
    int id = 0;
    double w1 = 0.0;
    double w2 = 0.0;
    double w3 = 0.0;
    double w4 = 0.0;
};

struct module_opacity_tables {
    tabular_interpolation_state interpolation;
#include "engine/state/module_members_begin.h"
#include "engine/state/module_opacity_tables_arrays.def"
#include "engine/state/module_table_end.h"
};

module_opacity_tables& opacity_tables_module();
