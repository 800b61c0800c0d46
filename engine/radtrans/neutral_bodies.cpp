// The stand-in bodies of the non-local radiation transport, neutral, the one
// place they live. The transport code of this folder (engine/radtrans)
// replaces each of them; delete a body here when its real one lands.
//
// Neutral: no transfer zones, no photo transitions, the zone maps and the
// populations left as they are, nothing to release. The reader of the
// backlighter data files fails, so that a data-file backlighter never
// builds a grid without its energies; the spectra of the file and the
// radiation-boundary backlighters fail with error 1.

#include "engine/radtrans/boundary_sources.h"
#include "engine/radtrans/nonlocal_populations.h"
#include "engine/radtrans/nonlocal_transport.h"
#include "engine/radtrans/short_characteristics.h"
#include "engine/state/engine_error.h"

void set_num_rad_trans_zones(std::int32_t& num_rr_dca_zones)
{
    num_rr_dca_zones = 0;
}

void count_nonlocal_rr_zones(std::int32_t& num_photo_trans)
{
    num_photo_trans = 0;
}

void allocate_nonlocal_rad_rate_arrs() {}
void setup_rr_dca_zone_mapping() {}
void init_rr_dca_zone_maps() {}
void setup_rad_rate_rt_angles() {}

void compute_nonlocal_dca_populs() {}
void calc_heatcool_rates(std::int32_t /*time_index*/) {}

void dealloc_scrt_2drz() {}
void dealloc_scrt_2dxy() {}
void dealloc_scrt_2dpi() {}

void get_file_backlighter_hv(const double& /*time*/, std::int32_t& count, double* /*energies*/)
{
    count = 0;
    raise_engine_error(engine_error_code_phase,
                       "FATAL ERROR:  Backlighter data files are not available yet.   "
                       "[Exception thrown in -get_file_backlighter_hv-]");
}

void compute_radbc_backlter_intens(const double& /*time*/)
{
    raise_engine_error(engine_error_code_phase,
                       "Exception thrown in -set_backlighter_spectrum-:  backlighter type 6 is not available yet");
}

void compute_file_backlighter_intens(const double& /*time*/)
{
    raise_engine_error(engine_error_code_phase,
                       "Exception thrown in -set_backlighter_spectrum-:  backlighter type 5 is not available yet");
}
