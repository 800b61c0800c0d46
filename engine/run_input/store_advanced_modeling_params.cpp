// Rate multipliers, the kinetics model's photon-grid settings and the
// line-width modifications.

#include "engine/run_input/store_routines.h"
#include "engine/runtime/line_points.h"
#include "engine/runtime/store_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_components.h"
#include "workspace/engine_input_record.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

// Copies the rate multipliers, the kinetics switches and the photon-grid sizes into the shared
// kinetics settings, and the line-width records into one-based module arrays. The multipliers are
// written first and checked second, so after a refusal the settings already hold the refused
// values. A refused multiplier or too large a line-point request ends the store with an error
// raised and the line-width records not copied. Callers learn of this from the engine error state,
// since the store returns nothing.
struct multiplier_check {
    double value;
    std::string_view message;
};

// A negative or non-finite multiplier would make every rate it scales
// negative or NaN.
bool multipliers_valid(const AtomicModelInput& a)
{
    const std::array<multiplier_check, 7> checks{{
        {a.coll_exc_multiplier, "Invalid value for collisional excitation multiplier (<0)"},
        {a.coll_iz_multiplier, "Invalid value for collisional ionization multiplier (<0)"},
        {a.spont_emis_multiplier, "Invalid value for spontaneous emission multiplier (<0)"},
        {a.rad_rec_multiplier, "Invalid value for radiative recombination multiplier (<0)"},
        {a.autoiz_diel_rec_multiplier, "Invalid value for dielectronic recombination multiplier (<0)"},
        {a.photo_exc_multiplier, "Invalid value for photoexcitation multiplier (<0)"},
        {a.photo_iz_multiplier, "Invalid value for photoionization multiplier (<0)"},
    }};
    for (const auto& check : checks) {
        // Zero is accepted and switches a process off. NaN and infinity fail the finite test and
        // get the same message as a negative value. The first failure in table order is the one
        // reported.
        if (std::isfinite(check.value) && check.value >= 0.0) continue;
        raise_engine_error(engine_error_code_phase, check.message);
        return false;
    }
    return true;
}

void store_multipliers(const AtomicModelInput& a, kinetics_settings_type& k)
{
    k.coll_exc_multiplier = a.coll_exc_multiplier;
    k.coll_iz_multiplier = a.coll_iz_multiplier;
    k.photo_exc_multiplier = a.photo_exc_multiplier;
    k.photo_iz_multiplier = a.photo_iz_multiplier;
    k.spont_emis_multiplier = a.spont_emis_multiplier;
    k.rad_rec_multiplier = a.rad_rec_multiplier;
    k.autoiz_diel_rec_multiplier = a.autoiz_diel_rec_multiplier;
}

// The count goes into the module before the allocation, which takes no argument. The copy then
// runs over the allocated extent rather than num_records, so the record's arrays must hold at
// least that many entries.
void store_line_width_modifications(const std::int32_t& num_records, const LineWidthInput& lw)
{
    auto& atrans = atrans_module();
    atrans.num_lw_mod = num_records;
    kinetics_settings().lw_mod_constant_units = lw.line_width_units;
    alloc_line_width_mod_params();
    if (!atrans.lw_mod_atomic_number.allocated()) return;
    for (std::int32_t r = 1; r <= atrans.lw_mod_atomic_number.extent(1); ++r) {
        atrans.lw_mod_atomic_number(r) = lw.lw_atomic_number[r - 1];
        atrans.lw_mod_num_bound_elec(r) = lw.lw_num_electrons[r - 1];
        atrans.lw_mod_upper_level(r) = lw.lw_upper_level[r - 1];
        atrans.lw_mod_lower_level(r) = lw.lw_lower_level[r - 1];
        atrans.lw_mod_transition_type(r) = lw.lw_transition_type[r - 1];
        atrans.lw_mod_use_multiplier(r) = lw.lw_use_multiplier[r - 1];
        atrans.lw_mod_multiplier(r) = lw.lw_multiplier[r - 1];
        atrans.lw_mod_use_constant(r) = lw.lw_use_constant[r - 1];
        atrans.lw_mod_constant(r) = lw.lw_constant[r - 1];
    }
}

}  // namespace

void store_advanced_modeling_params(const AtomicModelInput& atomic, const std::int32_t& num_line_width_records,
                                    const LineWidthInput& line_width)
{
    auto& k = kinetics_settings();
    store_multipliers(atomic, k);
    if (!multipliers_valid(atomic)) return;

    components_module().implicit_trans_option = atomic.doubly_excited_trans;
    k.rad_trans_2d_angle_model = atomic.rz_angle_model;
    k.accel_convergence = atomic.accel_convergence == 1;
    k.cont_lowering_model = atomic.no_continuum_lowering == 1 ? -1 : 0;
    k.kin_num_pts_continuum = atomic.kin_num_pts_continuum;
    k.kin_num_pts_bound_free = 2;

    const std::int32_t n = atomic.kin_num_pts_per_bb;
    // With no points requested, the core count and both oscillator-strength limits keep their
    // former values.
    if (n <= 0) {
        k.kin_num_pts_per_line = 0;
    } else if (n > max_points_per_line_request) {
        raise_too_many_line_points("store_advanced_modeling_params");
        return;
    } else {
        k.mesh_min_osc_str = atomic.min_osc_strength;
        k.min_osc_strength_lines = atomic.min_osc_strength;
        // Half the request is kept, rounded up, and about a third of that goes to the line core,
        // with a floor of 2 for both. A request of 20 gives half = 10, core = 11 / 3 = 3 and 10
        // per line; a request of 1 gives 2 and 2.
        const std::int32_t half = (n + 1) / 2;
        k.kin_num_pts_line_core = std::max((half + 1) / 3, 2);
        k.kin_num_pts_per_line = std::max(half, 2);
    }
    store_line_width_modifications(num_line_width_records, line_width);
}
