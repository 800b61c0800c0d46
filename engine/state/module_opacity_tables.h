#pragma once
// module_opacity_tables: the equation-of-state and opacity tables of the
// tabular materials as the store of the run input describes them: which
// material uses which table, the tables' point counts and the common
// photon-group grid. The kinetics (mean charges of tabular materials), the
// photon-energy mesh (the groups a grid touches) and the opacity code read
// them. Counts and arrays are declared once, in
// module_opacity_tables_arrays.def; allocate_initial_kolm_arrays
// (engine/opacity) sizes the arrays.

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

inline constexpr std::int32_t max_opacity_tables = 20;
inline constexpr std::int32_t max_opacity_groups = 10000;

struct module_opacity_tables {
    bool single_table_file = false;
#include "engine/state/module_members_begin.h"
#include "engine/state/module_opacity_tables_arrays.def"
#include "engine/state/module_table_end.h"
};

module_opacity_tables& opacity_tables_module();
