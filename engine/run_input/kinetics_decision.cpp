/*
 * Translates the run input's photon-process types into the models and solution method the engine
 * works with. decide_kinetics is a pure mapping that returns its result by value and raises no
 * error. set_short_characteristics instead writes to the shared kinetics settings, and it is the
 * one that refuses unsupported combinations.
 */
#include "engine/run_input/kinetics_decision.h"

#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"

namespace {

constexpr std::int32_t short_characteristics_type = 3;
constexpr std::int32_t nonlocal_excitation_type = 2;
constexpr std::int32_t nonlocal_ionisation_type = 101;

bool particle_input(std::int32_t input_data_type)
{
    return input_data_type == 5 || input_data_type == 6;
}

}  // namespace

kinetics_decision decide_kinetics(std::int32_t population_model, std::int32_t photo_exc_type,
                                  std::int32_t photo_ion_type, bool time_dependent, std::int32_t input_data_type)
{
    kinetics_decision d;
    d.tdep_populations = time_dependent;
    d.keep_local_populs = time_dependent;

    std::int32_t method = 1;
    // With population model 0 the photon types cannot switch on the non-local population model,
    // though the photo models below are still set from them.
    if (population_model != 0) {
        d.keep_local_populs = true;
        const bool nonlocal = photo_exc_type == nonlocal_excitation_type ||
                              photo_exc_type == short_characteristics_type ||
                              photo_ion_type == short_characteristics_type ||
                              photo_ion_type == nonlocal_ionisation_type;
        if (nonlocal) {
            d.nonlocal_dca_population_model = 1;
            // Overrides the true set above, so a time-dependent non-local run does not keep local
            // populations either.
            d.keep_local_populs = false;
            method = 2;
        }
    }

    d.photoexcitation_model = photo_exc_type;
    d.photoionization_model = photo_ion_type;
    if (photo_exc_type == short_characteristics_type) {
        // Type 3 is an input code only: (3, 3) is stored as (2, 101), the same models as the plain
        // non-local case.
        d.photoexcitation_model = nonlocal_excitation_type;
        d.photoionization_model = nonlocal_ionisation_type;
    }
    // Time dependence or input data type 5 or 6 forces method 2, even where the steps above chose
    // 1.
    d.popul_soln_method = (d.tdep_populations || particle_input(input_data_type)) ? 2 : method;
    // Both tests read the input types, not the fields just written. Either non-local type pulls in
    // its partner, so (2, 0) and (0, 101) both end as (2, 101).
    if (photo_exc_type == nonlocal_excitation_type) d.photoionization_model = nonlocal_ionisation_type;
    if (photo_ion_type == nonlocal_ionisation_type) d.photoexcitation_model = nonlocal_excitation_type;
    return d;
}

bool set_short_characteristics(std::int32_t photo_exc_type, std::int32_t photo_ion_type, std::int32_t geometry,
                               std::int32_t num_cells_short_char)
{
    // Any other excitation type succeeds at once and leaves the settings untouched.
    if (photo_exc_type != short_characteristics_type) return true;
    if (photo_ion_type != short_characteristics_type) {
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -store_atomic_model_params-: c_dca_photo_exc_type == 3 and "
                           "c_dca_photo_ion_type /= 3");
        return false;
    }
    auto& k = kinetics_settings();
    // Only the switch and cell count of the matching geometry are written; those of the other two
    // keep their values.
    switch (geometry) {
    case 221:
        k.use_scrt_2drz = true;
        k.scrt_2drz_num_adjacent_rt_cells = num_cells_short_char;
        return true;
    case 211:
        k.use_scrt_2dxy = true;
        k.scrt_2dxy_num_adjacent_rt_cells = num_cells_short_char;
        return true;
    case 212:
        k.use_scrt_2dpi = true;
        k.scrt_2dpi_num_adjacent_rt_cells = num_cells_short_char;
        return true;
    default:
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -store_atomic_model_params-: geometry_type not yet supported in "
                           "short characteristics");
        return false;
    }
}
