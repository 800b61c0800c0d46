// The choice of the transfer method from the input type and the geometry.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/radtrans/angle_grid_1d.h"
#include "engine/radtrans/ray_table_2d.h"
#include "engine/radtrans/short_characteristics.h"
#include "engine/radtrans/transfer_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_plasma.h"

#include <string>

namespace {

void refuse_long_characteristics(const char* geometry_name)
{
    raise_engine_error(engine_error_code_exception,
                       std::string("Exception thrown in -setup_rad_rate_rt_angles-: long characteristics not yet "
                                   "implemented for ") +
                           geometry_name + " geometry");
}

}  // namespace

void setup_rad_rate_rt_angles()
{
    const spatial_grid_settings& grid = hydro_input_settings().grid;
    const kinetics_settings_type& k = kinetics_settings();
    if (grid.input_data_type == 3 || grid.geometry_type == 111) {
        set_rt_angle_grid_1D_planar(plasma_module().num_zones);
        return;
    }
    switch (grid.geometry_type) {
    case 121:
    case 131: set_rt_angle_grid_1D_sph_cyl(); return;
    case 221:
        if (k.use_scrt_2drz) scrt_2drz_set_rt_angle_grid();
        else set_rt_angle_grid_2D();
        return;
    case 211:
        if (k.use_scrt_2dxy) scrt_2dxy_set_rt_angle_grid();
        else refuse_long_characteristics("2DXY");
        return;
    case 212:
        if (k.use_scrt_2dpi) scrt_2dpi_set_rt_angle_grid();
        else refuse_long_characteristics("2DPI");
        return;
    default: raise_numbered_error(" Bad value for <geometry_type>:  ", grid.geometry_type, __func__);
    }
}
