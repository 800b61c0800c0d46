/*
 * Keeps one process-wide table description, built on the first call and handed out by reference.
 */
#include "engine/state/opacity_table_values.h"

opacity_table_values_type& opacity_table_values()
{
    static opacity_table_values_type values;
    return values;
}
