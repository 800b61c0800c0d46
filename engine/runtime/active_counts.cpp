/*
 * Reads both counts through views, converting a view to an integer only once it is known to be
 * associated.
 */
#include "engine/runtime/active_counts.h"

#include "engine/state/module_atomic.h"

std::int32_t active_num_levels()
{
    const engine_count_view& count = atomic_module().num_levels;
    return count.associated() ? static_cast<std::int32_t>(count) : 0;
}

std::int32_t active_num_trans()
{
    const engine_count_view& count = atomic_module().num_trans;
    return count.associated() ? static_cast<std::int32_t>(count) : 0;
}
