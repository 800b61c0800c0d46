// The spectral grid of the synthetic spectra.

#include "engine/run_input/store_routines.h"
#include "engine/runtime/line_points.h"
#include "engine/runtime/store_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "workspace/engine_input_record.h"

#include <algorithm>

namespace {

// The errors of this store have always named the spatial-grid store.
constexpr std::string_view reported_routine = "store_spatial_grid_params";

}  // namespace

// Values are stored first and judged afterwards, so after an error the settings already hold the
// new input. Too many points per line returns before the energy range is checked, so only that
// error is raised.
void store_spectral_grid_params(const SpectralGridInput& spectral)
{
    auto& s = spectral_settings();
    s.num_pts_continuum = spectral.num_pts_continuum;
    s.num_pts_bound_free = 2;
    spectral_settings().min_photon_energy = spectral.min_photon_energy;
    spectral_settings().max_photon_energy = spectral.max_photon_energy;
    s.num_extra_photon_energies = spectral.num_extra_photon_energies;
    // The whole array is copied whatever the count says, so the destination must be at least as
    // long as the array of the record.
    std::copy(std::begin(spectral.extra_photon_energy), std::end(spectral.extra_photon_energy),
              s.extra_photon_energy.begin());
    s.num_iso_surfaces = spectral.num_iso_surfaces;
    std::copy(std::begin(spectral.iso_surface_optical_depth), std::end(spectral.iso_surface_optical_depth),
              s.iso_surface_optical_depth.begin());
    s.min_line_strength = spectral.min_line_strength;

    const std::int32_t n = spectral.num_pts_per_bb;
    if (n <= 0) {
        s.num_pts_per_line = 0;
    } else if (n > max_points_per_line_request) {
        raise_too_many_line_points(reported_routine);
        return;
    } else {
        // Half of the requested points, rounded up, and about half of those for the core, each at
        // least 2. A request of 11 gives 6 per line and 3 in the core; a request of 1 gives 2 and
        // 2.
        const std::int32_t half = (n + 1) / 2;
        s.num_pts_line_core = std::max((half - 1) / 2 + 1, 2);
        s.num_pts_per_line = std::max(half, 2);
    }
    // Written as a negated comparison so that a NaN energy is refused too, along with equal
    // bounds.
    if (!(spectral.min_photon_energy < spectral.max_photon_energy))
        raise_engine_error(engine_error_code_phase,
                           " FATAL ERROR:  MIN photon energy for spectral grid must be < MAX photon energy.   " +
                               store_exception_tag(reported_routine));
}
