// The stand-in bodies of the opacity routines, neutral, the one place they
// live. The opacity code of this folder (engine/opacity) replaces each of
// them; delete a body here when its real one lands.
//
// Neutral: a table header has no groups, and nothing is read, allocated or
// filled.

#include "engine/opacity/opacity_tables.h"

void read_eos_opacity_table_header(std::string_view /*file*/, const std::int32_t& /*table*/,
                                   eos_opacity_table_header& header)
{
    header = eos_opacity_table_header{};
}

void allocate_tab_opacity_arrays(const std::int32_t& /*max_temp_eos*/, const std::int32_t& /*max_dens_eos*/,
                                 const std::int32_t& /*max_temp_opc*/, const std::int32_t& /*max_dens_opc*/,
                                 const std::int32_t& /*num_groups*/, const std::int32_t& /*num_tables*/)
{
}

void init_planck_rosseland_tables() {}
void load_tabular_opacities() {}
