// The ray table's per-zone state.

#include "engine/radtrans/ray_table_2d.h"

ray_table_2d_state& ray_table_2d()
{
    static ray_table_2d_state state;
    return state;
}
