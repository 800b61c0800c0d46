// The stand-in bodies of the opacity routines, neutral, the one place they
// live. The opacity code of this folder (engine/opacity) replaces each of
// them; delete a body here when its real one lands.
//
// Neutral: a table header has no groups, and nothing is read, allocated or
// filled; a tabular material has no opacity and no mean charge.

#include "engine/opacity/opacity_tables.h"
#include "engine/opacity/tabular_opacity_lookup.h"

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

void lookup_opacities(const std::int32_t& /*flag*/, const double& /*te*/, const double& /*n*/,
                      const std::int32_t& /*table*/, const std::int32_t& /*g1*/, const std::int32_t& /*g2*/,
                      double& zbar, double* /*kp_abs*/, double* /*kp_ems*/)
{
    zbar = 0.0;
}

void opacmg(const std::int32_t& /*iphot*/, const double& /*energy*/, const double& /*te*/, const double& /*rho*/,
            const double* /*opac_abs*/, const double* /*opac_ems*/, double& absorption, double& source)
{
    absorption = 0.0;
    source = 0.0;
}
