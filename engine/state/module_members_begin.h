// Expands the rows of the module table included next into struct members
// (no include guard: used once per module struct). See
// module_table_macros.h; end with module_table_end.h.
#include "engine/state/module_table_macros.h"

#define DIDEVOD_COUNT(name) std::int32_t name = 0;
#define DIDEVOD_ARRAY(name, element, extents, ...) \
    DIDEVOD_ARRAY_TYPE(element, DIDEVOD_RANK extents) name{#name};
#define DIDEVOD_VIEW(view, population_target, ...) view_of<decltype(population_target)> view{#view};
#define DIDEVOD_COUNT_VIEW(view, ...) engine_count_view view{#view};
