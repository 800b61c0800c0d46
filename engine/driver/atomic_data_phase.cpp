/*
 * Prepares an atomic model for a step by running its set-ups in a fixed order and stopping at the
 * first one that sets the shared error flag. The model is made active first, because the
 * transition arrays and ranges that follow are those of the active model. The species ranges are
 * found in one pass over the transitions, using the species of each lower level.
 */
#include "engine/driver/atomic_data_phase.h"

#include "engine/atomic/atomic_step_setup.h"
#include "engine/driver/run_parameters.h"
#include "engine/kinetics/gas_minimum_conditions.h"
#include "engine/los/spectra_and_images.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/service_seam.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/active_atomic_model.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace fortran = didevod::fortran;

namespace {

constexpr std::string_view ranges_prefix = "Exception thrown in -input_hydro_and_atomic_data-: ";

void raise_ranges_error(std::string_view detail)
{
    raise_message_error(engine_error_code_phase, {ranges_prefix, detail});
}

// Species of the lower level of transition t, 0 when an index is outside
// its array.
std::int32_t lower_level_species(std::int32_t t)
{
    const module_atrans& atrans = atrans_module();
    const module_atomic& atomic = atomic_module();
    // Checks each index before it is used, so bad data comes back as 0, which the range search
    // turns into an error.
    if (!atrans.llower.allocated() || t > atrans.llower.extent(1))
        return 0;
    const std::int32_t level = atrans.llower(t);
    if (level < 1 || level > active_num_levels() || !atomic.kgas.allocated() || level > atomic.kgas.extent(1))
        return 0;
    return atomic.kgas(level);
}

void run_set_up(std::string_view service, void (*set_up)())
{
    // The service runs only if enter_service lets it; failures show up in the error flag, which
    // the caller must test afterwards.
    if (enter_service(service))
        set_up();
}

}  // namespace

void set_transition_ranges()
{
    const std::int32_t num_trans = active_num_trans();
    if (num_trans <= 0)
        return;
    module_atrans& atrans = atrans_module();
    const std::int32_t num_species = atomic_module().num_atomic_species;
    // The highest species index both range arrays can hold; an unallocated array makes it 0, so
    // the first transition already fails.
    const std::int32_t writable = std::min({num_species, atrans.mintrn.allocated() ? atrans.mintrn.extent(1) : 0,
                                            atrans.maxtrn.allocated() ? atrans.maxtrn.extent(1) : 0});
    // One extra element lets species be used as 1-based indices; slot 0 stays unused.
    std::vector<std::int32_t> first(static_cast<std::size_t>(std::max(writable, 0)) + 1, 0);
    std::vector<std::int32_t> last(first.size(), 0);
    std::int32_t species = 0;
    for (std::int32_t t = 1; t <= num_trans; ++t) {
        const std::int32_t g = lower_level_species(t);
        // The test on 0 matters at the start, when species is also 0: an invalid first transition
        // must not pass as a continuation.
        if (g == species && g != 0)
            continue;
        // A species may only be followed by the next one. Species 1, 1, 2, 2, 2 give ranges 1 to 2
        // and 3 to 5; 1, 2, 1 or 1, 3 is an error.
        if (g != species + 1 || g > writable) {
            raise_ranges_error("  Problem setting up min/max transition indices for each gas.");
            return;
        }
        if (species != 0)
            last[static_cast<std::size_t>(species)] = t - 1;
        first[static_cast<std::size_t>(g)] = t;
        species = g;
    }
    // The last species has no successor to close its range, so it is closed here.
    last[static_cast<std::size_t>(species)] = num_trans;
    if (num_species != 0 && species != num_species) {
        raise_ranges_error("  Inconsistent value for <num_atomic_species>");
        return;
    }
    // Copied only after the checks have passed, so a failure leaves the old ranges intact.
    for (std::int32_t g = 1; g <= species; ++g) {
        atrans.mintrn(g) = first[static_cast<std::size_t>(g)];
        atrans.maxtrn(g) = last[static_cast<std::size_t>(g)];
    }
}

void setup_atomic_data_phase(std::int32_t model)
{
    run_set_up("normalize_num_fracs", &normalize_num_fracs);
    if (engine_error_state.error_flag)
        return;
    set_active_atomic_model(model);
    run_set_up("alloc_transition_modules", &alloc_transition_modules);
    if (engine_error_state.error_flag)
        return;
    module_atomic& atomic = atomic_module();
    atomic.ocprob_tot.release();
    atomic.declow_tot.release();
    set_transition_ranges();
    if (engine_error_state.error_flag)
        return;
    // From this set-up on, an error is also exported before returning.
    run_set_up("set_level_ranges_by_ion_stage", &set_level_ranges_by_ion_stage);
    if (engine_error_state.error_flag) {
        export_engine_error();
        return;
    }
    if (model == 0) {
        run_set_up("write_image_grid_header", &write_image_grid_header);
        if (engine_error_state.error_flag) {
            export_engine_error();
            return;
        }
    }
    init2();
    if (engine_error_state.error_flag) {
        export_engine_error();
        return;
    }
    // A step can be stopped without an error, so this is tested apart from the flag.
    if (step_stopped())
        return;
    run_set_up("init3", &init3);
    if (engine_error_state.error_flag)
        export_engine_error();
}

void set_hot_electron_distribution()
{
    // The simulation-file readers and the input leave the option at 0 or 3,
    // for which the distribution the kinetics uses is the one read.
}
