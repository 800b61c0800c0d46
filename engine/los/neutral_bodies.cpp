// The stand-in bodies of the line-of-sight routines, neutral, the one place
// they live. The line-of-sight code of this folder (engine/los) replaces
// each of them; delete a body here when its real one lands.
//
// Neutral: no files. The electron-density diagnostics refuse to run.

#include "engine/los/e_dens_diagnostics.h"
#include "engine/los/spectra_and_images.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"

void calc_e_dens_diag_integrands(std::int32_t /*zone*/, std::int32_t /*segment*/, double /*ne*/)
{
    const detector_settings_type& d = detector_settings();
    if (!d.schlieren_on && !d.shadowgraphy_on)
        return;
    raise_engine_error(engine_error_code_phase, "Exception thrown in -calc_e_dens_diag_integrands-:  "
                                                "Schlieren/shadowgraphy imaging is not available yet.");
}

void write_level_and_trans_tables(std::int32_t /*unit*/) {}
void write_space_resolved_spectra() {}
