// The stand-in bodies of the non-local radiation transport, neutral, the one
// place they live. The transport code of this folder (engine/radtrans)
// replaces each of them; delete a body here when its real one lands.
//
// Neutral: the populations left as they are, nothing to release. A set-up
// that cannot be made yet says so: engine error 9999 "Exception thrown in
// -<routine>-:  not available yet".

#include "engine/radtrans/short_characteristics.h"
#include "engine/state/engine_error.h"

#include <string>
#include <string_view>

namespace {

void raise_not_available(std::string_view routine)
{
    raise_engine_error(engine_error_code_exception,
                       "Exception thrown in -" + std::string(routine) + "-:  not available yet");
}

}  // namespace


void scrt_2dxy_set_rt_angle_grid()
{
    raise_not_available(__func__);
}
void scrt_2dpi_set_rt_angle_grid()
{
    raise_not_available(__func__);
}
void scrt_2dxy_ang_averaged(const double* /*source*/, const float* /*kappa*/, const float* /*sigma*/,
                            double* /*mean_intensity*/)
{
    raise_not_available(__func__);
}
void scrt_2dpi_ang_averaged(const double* /*source*/, const float* /*kappa*/, const float* /*sigma*/,
                            double* /*mean_intensity*/)
{
    raise_not_available(__func__);
}
