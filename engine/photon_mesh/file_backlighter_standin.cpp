// STAND-IN: the reader of the backlighter data file's photon energies,
// until the backlighter data files are read. Fails with error 1, so that a
// data-file backlighter never builds a grid without its energies.

#include "engine/radtrans/nonlocal_transport.h"
#include "engine/state/engine_error.h"

void get_file_backlighter_hv(const double& /*time*/, std::int32_t& count, double* /*energies*/)
{
    count = 0;
    raise_engine_error(engine_error_code_phase,
                       "FATAL ERROR:  Backlighter data files are not available yet.   "
                       "[Exception thrown in -get_file_backlighter_hv-]");
}
