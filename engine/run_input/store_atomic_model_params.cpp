// How the run models the atomic kinetics, the materials and gases, the
// match of every element of a material to its gas, and the reading of each
// gas's atomic-model file.

#include "engine/atomic/atomic_model_settings.h"
#include "engine/atomic/model_file_levels.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/kinetics/ionisation_time_grid.h"
#include "engine/run_input/kinetics_decision.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/service_seam.h"
#include "engine/runtime/store_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"
#include "workspace/engine_input_record.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Stores the kinetics choices, then the materials and the gases, links each material element to a
// gas, and last has the model files read. Data passes between the steps through the shared
// modules: the matching reads the atomic numbers and isotope indices that the two stores before it
// wrote. The numbers of materials and gases are not set here and must already be in the plasma and
// atomic modules. Each helper that returns false has left an error in the engine error state, and
// the steps after it are skipped.
constexpr std::string_view routine = "store_atomic_model_params";

std::string tag() { return "   " + store_exception_tag(routine); }

// The text ends in "= 0." for every refused value, so a negative number or a NaN is reported in
// the same words as a zero.
void raise_for_gas(std::string_view what, std::int32_t gas)
{
    std::string message;
    didevod::fortran::write_formatted(message, "(A,I3,A)", {"FATAL ERROR:  " + std::string(what) + " for Gas # ",
                                                            gas, "  = 0." + tag()});
    raise_engine_error(engine_error_code_phase, message);
}

// The number printed after "Gas #" is the element's position within its material, not an index
// into the gas list.
void raise_for_element(std::string_view what, std::int32_t element, std::int32_t material)
{
    std::string message;
    didevod::fortran::write_formatted(message, "(A,I3,A,I3,A)",
                                      {"FATAL ERROR:  " + std::string(what) + " for Gas # ", element,
                                       " in Material # ", material, "  = 0." + tag()});
    raise_engine_error(engine_error_code_phase, message);
}

// Runs before the model files are read, so a run without gases, or one that stops while its
// materials are stored, ends with zero counts rather than those of an earlier run.
void reset_atomic_counts()
{
    auto& atomic = atomic_module();
    atomic.num_levels_level = 0;
    atomic.num_levels_group_pop = 0;
    atomic.num_levels_group_spec = 0;
    atomic.max_levels_in_a_group = 0;
    auto& atrans = atrans_module();
    atrans.num_trans_level = 0;
    atrans.num_trans_group_pop = 0;
    atrans.num_trans_group_spec = 0;
    atrans.num_trans_impl = 0;
    kinetics_settings().max_levels_in_an_ion_stage = 0;
}

// Keeps the decision twice: once for the whole run and, for the two photo-process models, once per
// gas. The per-gas loop needs the gas count to be set already, and stops at the shorter of that
// count and the array.
void store_kinetics_decision(const kinetics_decision& decision)
{
    auto& switches = run_switches();
    switches.nonlocal_dca_population_model = decision.nonlocal_dca_population_model;
    switches.keep_local_populs = decision.keep_local_populs;
    switches.tdep_populations = decision.tdep_populations;
    switches.popul_soln_method = decision.popul_soln_method;
    switches.photoexcitation_model = decision.photoexcitation_model;
    switches.photoionization_model = decision.photoionization_model;

    auto& rates = rate_coefs_module();
    const std::int32_t num_gases = atomic_module().num_atomic_species;
    for (std::int32_t j = 1; j <= std::min(num_gases, rates.photoexcitation_model_for_gas.extent(1)); ++j) {
        rates.photoexcitation_model_for_gas(j) = decision.photoexcitation_model;
        rates.photoionization_model_for_gas(j) = decision.photoionization_model;
    }
}

bool store_materials(const MaterialInput& material)
{
    auto& plasma = plasma_module();
    auto& kinetics = kinetics_settings();
    allocate_r8_2d(kinetics.atomic_number_in_matr, "atomic_number_in_matr", routine, record_capacity::elements,
                   record_capacity::materials, 0.0);
    allocate_i4_2d(kinetics.isotope_index_in_matr, "isotope_index_in_matr", routine, record_capacity::elements,
                   record_capacity::materials, 0);
    // The flag is shared by the whole engine, so an error raised before these two allocations also
    // ends the store here.
    if (engine_error_state.error_flag) return false;
    for (std::int32_t i = 1; i <= plasma.num_materials; ++i) {
        plasma.material_atomic_weight(i) = material.mean_atomic_weight[i - 1];
        const char* name = material.material_name[i - 1];
        // A name that fills its whole field has no terminating NUL, so the length is bounded by
        // the field size.
        plasma.material_id.assign(i, std::string_view(name, strnlen(name, record_text::material_name)));
        plasma.num_atoms_in_matr(i) = material.num_material_elements[i - 1];
        // Written as a negated comparison so that a NaN weight is refused along with zero and
        // negative ones.
        if (!(material.mean_atomic_weight[i - 1] > 0.0)) {
            raise_with_integer(engine_error_code_phase, "FATAL ERROR:  Material Atomic Weight for Material # ", i,
                               3, "  = 0." + tag());
            return false;
        }
        for (std::int32_t k = 1; k <= material.num_material_elements[i - 1]; ++k) {
            // The record is indexed by element first and material second, both from zero, while
            // the module arrays take the same order from one. Element 2 of material 1 is therefore
            // read from [1][0] and written to (2, 1).
            const std::int32_t atomic_number = material.element_atomic_number[k - 1][i - 1];
            kinetics.atomic_number_in_matr(k, i) = atomic_number;
            kinetics.isotope_index_in_matr(k, i) = material.element_isotope_index[k - 1][i - 1];
            plasma.atomic_fraction_in_matr(k, i) = material.element_number_fraction[k - 1][i - 1];
            if (atomic_number <= 0) {
                raise_for_element("Atomic Number", k, i);
                return false;
            }
        }
    }
    return true;
}

// Fills one gas at a time and checks it straight after copying, so on failure the refused gas is
// already in the module and the gases after it are untouched.
bool store_gases(const AtomicModelInput& atomic_input)
{
    auto& atomic = atomic_module();
    for (std::int32_t j = 1; j <= atomic.num_atomic_species; ++j) {
        const char* file = atomic_input.atomic_model_file[j - 1];
        atomic.atomic_model_filename.assign(j, std::string_view(file, strnlen(file, record_text::path)));
        atomic.atomic_data_dir.assign(j, "");
        atomic.atomnm(j) = atomic_input.element_atomic_number_real[j - 1];
        atomic.isotope_index(j) = atomic_input.element_isotope[j - 1];
        atomic.atomwt(j) = atomic_input.element_atomic_weight[j - 1];
        atomic.atom_mass_density(j) = 0.0;
        if (!(atomic.atomnm(j) > 0.0)) {
            raise_for_gas("Atomic Number", j);
            return false;
        }
        if (!(atomic.atomwt(j) > 0.0)) {
            raise_for_gas("Atomic Weight", j);
            return false;
        }
    }
    return true;
}

// The gas of element k of material i: the last gas with its atomic number
// and isotope index, 0 when there is none.
std::int32_t matching_gas(std::int32_t k, std::int32_t i)
{
    const auto& atomic = atomic_module();
    const auto& kinetics = kinetics_settings();
    // The loop runs on after a match, so of two equal gases at 2 and 4 the result is 4. The
    // isotope index has to agree too: the same element with another isotope index is no match.
    std::int32_t found = 0;
    for (std::int32_t j = 1; j <= atomic.num_atomic_species; ++j)
        if (atomic.atomnm(j) == kinetics.atomic_number_in_matr(k, i) &&
            atomic.isotope_index(j) == kinetics.isotope_index_in_matr(k, i))
            found = j;
    return found;
}

// Needs both the material and the gas stores to have succeeded. A true result means every element
// of every material has a gas index of at least 1.
bool match_elements_to_gases()
{
    auto& plasma = plasma_module();
    for (std::int32_t i = 1; i <= plasma.num_materials; ++i)
        for (std::int32_t k = 1; k <= plasma.num_atoms_in_matr(i); ++k) {
            plasma.atom_index_in_matr(k, i) = matching_gas(k, i);
            if (plasma.atom_index_in_matr(k, i) == 0) {
                raise_for_element("Atomic Element", k, i);
                return false;
            }
        }
    return true;
}

}  // namespace

void store_atomic_model_params(const MaterialInput& material, const AtomicModelInput& atomic_input)
{
    auto& kinetics = kinetics_settings();
    // All three switches are cleared before the geometry is examined, so a choice made for an
    // earlier run cannot linger.
    kinetics.use_scrt_2drz = kinetics.use_scrt_2dxy = kinetics.use_scrt_2dpi = false;
    const std::int32_t geometry = hydro_input_settings().grid.geometry_type;
    if (!set_short_characteristics(material.dca_photo_exc_type, material.dca_photo_ion_type, geometry,
                                   atomic_input.num_cells_short_char))
        return;

    reset_atomic_counts();
    // The decision is made once from the record and the hydro settings. Everything below takes its
    // switches from this one result, which keeps the run-wide, per-gas and file-reading values in
    // agreement.
    const kinetics_decision decision =
        decide_kinetics(material.population_model, material.dca_photo_exc_type, material.dca_photo_ion_type,
                        hydro_input_settings().time_dependent_run == 1, hydro_input_settings().grid.input_data_type);
    kinetics.dca_population_model = material.population_model;
    // Population model 0 means local thermodynamic equilibrium; the same test sets
    // use_rad_trans_only below.
    kinetics.lte_populations = material.population_model == 0;
    store_kinetics_decision(decision);
    // What the reading of the model files needs to know of the kinetics.
    nonlocal_calc_flag = decision.nonlocal_dca_population_model;
    pop_model_kind = material.population_model;
    use_rad_trans_only = material.population_model == 0;
    // The ionisation time grid is set up for solution method 2 alone, and only when the service
    // may be entered.
    if (decision.popul_soln_method == 2 && enter_service("setup_tdep_ioniz_time_grid"))
        setup_tdep_ioniz_time_grid(false, 0.0);
    run_switches().write_heatcool_rates = atomic_input.write_heat_cool_rates == 1;

    // The order matters because || stops at the first failure: matching must not run on
    // half-filled material or gas arrays.
    if (!store_materials(material) || !store_gases(atomic_input) || !match_elements_to_gases()) return;
    if (atomic_module().num_atomic_species >= 1) read_and_number_levels();
    if (engine_error_state.error_flag) export_engine_error();
}
