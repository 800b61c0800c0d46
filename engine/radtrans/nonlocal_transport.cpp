#include "engine/radtrans/nonlocal_transport.h"

#include "engine/kinetics/nonlocal_transfer_setup.h"
#include "engine/los/detector_spectra.h"
#include "engine/photon_mesh/mesh_point_sources.h"
#include "engine/radtrans/boundary_sources.h"

void connect_nonlocal_transport()
{
    register_nonlocal_transfer_setup({&set_num_rad_trans_zones, &count_nonlocal_rr_zones,
                                      &allocate_nonlocal_rad_rate_arrs, &setup_rr_dca_zone_mapping,
                                      &init_rr_dca_zone_maps, &setup_rad_rate_rt_angles});
    set_file_backlighter_reader(&get_file_backlighter_hv);
    register_backlighter_spectrum_sources(&compute_radbc_backlter_intens, &compute_file_backlighter_intens);
}
