#include "engine/radtrans/nonlocal_transport.h"

#include "engine/kinetics/nonlocal_transfer_setup.h"
#include "engine/los/detector_spectra.h"
#include "engine/photon_mesh/mesh_point_sources.h"
#include "engine/radtrans/angle_grid_1d.h"
#include "engine/radtrans/boundary_sources.h"
#include "engine/radtrans/transfer_zone_maps.h"

void connect_nonlocal_transport()
{
    register_nonlocal_transfer_setup({&get_rr_dca_zone_mapping_params, &get_num_photo_trans,
                                      &allocate_nonlocal_rad_rate_arrs, &setup_rr_dca_zone_mapping,
                                      &setup_rr_dca_trans_mapping, &setup_rad_rate_rt_angles});
    set_file_backlighter_reader(&get_file_backlighter_hv);
    register_backlighter_spectrum_sources(&compute_radbc_backlter_intens, &compute_file_backlighter_intens);
}
