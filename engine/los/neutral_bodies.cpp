// The stand-in bodies of the line-of-sight routines, neutral, the one place
// they live. The line-of-sight code of this folder (engine/los) replaces
// each of them; delete a body here when its real one lands.
//
// Neutral: no flux, no files. The spectra of a step stay zero; the first
// line of sight of a run posts the warning that says so.

#include "engine/los/spectra_and_images.h"
#include "engine/runtime/engine_status_channel.h"

namespace {

// Slot of engine_warning_counts that limits the warning to one a run.
constexpr int empty_spectra_warning_slot = 91;

}  // namespace

void calc_los_props(std::int32_t /*los*/, std::int32_t& unused_count, double& unused_value)
{
    post_warning_once_per_run(empty_spectra_warning_slot,
                              "Lines of sight are not computed in this build: spectra and images are empty.");
    unused_count = 0;
    unused_value = 0.0;
}

void write_image_grid_header() {}
void write_level_and_trans_tables(std::int32_t /*unit*/) {}
void write_space_resolved_spectra() {}
