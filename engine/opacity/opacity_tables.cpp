#include "engine/opacity/opacity_tables.h"

#include "engine/state/module_registry.h"

namespace {

table_header_reader header_reader = &read_eos_opacity_table_header;

}  // namespace

void allocate_initial_kolm_arrays(const std::int32_t& num_materials)
{
    opacity_tables_module().num_kolm_materials = num_materials;
    run_allocation_routine(__func__);
}

void set_table_header_reader(table_header_reader reader)
{
    header_reader = reader != nullptr ? reader : &read_eos_opacity_table_header;
}

table_header_reader installed_table_header_reader()
{
    return header_reader;
}
