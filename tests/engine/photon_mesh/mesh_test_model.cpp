/*
 * Prepares the engine state the photon mesh tests run on and reads the finished grid back. A test
 * that needs lines or edges first loads them with load_model. It then calls set_grid if it runs
 * the whole mesh build, or start_build, which includes set_grid, if it wants to call single phases
 * itself. Everything is kept in the engine's shared modules, so settings last from one test to the
 * next until they are overwritten. For that reason set_grid switches off all optional point
 * sources, and a test that wants one must enable it afterwards.
 */
#include "tests/engine/photon_mesh/mesh_test_model.h"

#include "engine/kinetics/gas_minimum_conditions.h"
#include "engine/photon_mesh/mesh_phases.h"
#include "engine/photon_mesh/mesh_storage.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_opacity_tables.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_radbc.h"
#include "engine/state/uniform_grid.h"
#include "tests/support/kinetics_fixture.h"

namespace mesh_test {

// Each gas g gets two levels, number 2g - 1 in stage 1 and number 2g in stage 2, and all its
// transitions join these two; gas 2 uses levels 3 and 4. Lines are added before edges, so with two
// lines and one edge the edge is transition 3. The tests rely on this numbering.
void load_model(const std::vector<line>& lines, const std::vector<edge>& edges, std::int32_t gases)
{
    engine_error_state.error_flag = false;
    engine_error_state.error_code = 0;
    kinetics_fixture::atomic_model model;
    for (std::int32_t g = 1; g <= gases; ++g) {
        model.izgas.push_back(6);
        model.levels.push_back({.gas = g, .stage = 1, .statwt = 1.0, .energy = 0.0});
        model.levels.push_back({.gas = g, .stage = 2, .statwt = 1.0, .energy = 100.0});
    }
    for (const line& l : lines)
        model.transitions.push_back({.type = 1, .upper = 2 * l.gas, .lower = 2 * l.gas - 1, .etrans = l.energy,
                                     .oscstr = l.oscstr});
    for (const edge& e : edges)
        model.transitions.push_back({.type = 6, .upper = 2 * e.gas, .lower = 2 * e.gas - 1, .etrans = e.energy});
    kinetics_fixture::load_atomic_model(model);

    module_atrans& t = atrans_module();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const auto it = static_cast<std::int32_t>(k + 1);
        // Stored as 4 pi times the half width, so 0.5 becomes about 6.28. The Doppler part is set
        // to zero to leave the natural width as the one given.
        t.widnat_group_pop(it) = static_cast<float>(lines[k].hwhm * four_pi);
        t.widdop_group_pop(it) = 0.0F;
        // Absorption and emission get the same strength. The cast to float turns values as small
        // as 1e-100 into zero.
        t.max_line_strength_abs(it) = static_cast<float>(lines[k].strength);
        t.max_line_strength_emis(it) = static_cast<float>(lines[k].strength);
    }
    allocate_gridding_arrays();
    gas_minimum_conditions_type& minima = gas_minimum_conditions();
    for (std::int32_t g = 1; g <= gases; ++g) {
        minima.min_T_elec(g) = 1.0;
        minima.min_T_ion(g) = 1.0;
        minima.min_dens_elec(g) = 0.0;
    }
}

// Writes the settings to the spectral or the kinetics input, depending on the kind of grid. The
// energy range is stored for the spectral grid only.
void set_grid(const grid_settings& s)
{
    alloc_photon_energy_grid();
    alloc_rad_rate_phot_energy_grid();
    module_photon_grid& g = photon_grid_module();
    mesh_for_spectrum = s.spectral;
    if (s.spectral) {
        spectral_settings().min_photon_energy = s.hvmin;
        spectral_settings().max_photon_energy = s.hvmax;
        spectral_settings_type& sp = spectral_settings();
        sp.num_pts_continuum = s.nfrqff;
        sp.num_pts_per_line = s.nfline;
        sp.num_pts_line_core = s.nfcore;
        sp.min_line_strength = s.min_line_strength;
        sp.num_extra_photon_energies = 0;
        // A count outside 1 to 101 still reaches the settings, but the frequency table is then
        // left unfilled.
        if (s.nfline >= 1 && s.nfline <= 101) fill_uniform_grid(s.nfline, 100.0, s.nfcore, 2.0, g.xfreq.data());
    } else {
        kinetics_settings_type& k = kinetics_settings();
        k.kin_num_pts_continuum = s.nfrqff;
        k.kin_num_pts_per_line = s.nfline;
        k.kin_num_pts_line_core = s.nfcore;
        k.mesh_min_osc_str = s.min_osc_strength;
        if (s.nfline >= 1 && s.nfline <= 101) fill_uniform_grid(s.nfline, 100.0, s.nfcore, 2.0, g.xfreq_rr.data());
    }
    backlighter_settings().backlighter_spectral_type = 0;
    backlighter_settings().include_file_energies = 0;
    mesh_response_tables().num_xrd_resp_fns = 0;
    mesh_response_tables().num_ffc_resp_fns = 0;
    opacity_tables_module().num_hnu_table_groups = 0;
    engine_error_state.error_flag = false;
    engine_error_state.error_code = 0;
}

// Sets the fields of a mesh build directly and stops after the transitions are initialised, so
// that a test can run the following phases one by one.
void start_build(const grid_settings& s)
{
    set_grid(s);
    alloc_meshhv_lm();
    module_meshhv_lm& m = meshhv_lm_module();
    module_photon_grid& g = photon_grid_module();
    m.spectral = s.spectral;
    // The rate grid has a fixed range and ignores hvmin and hvmax from the settings.
    m.mesh_hvmin = s.spectral ? s.hvmin : 0.10000000149011612;
    m.mesh_hvmax = s.spectral ? s.hvmax : 1.0e6;
    m.mesh_nfrqff = s.nfrqff;
    m.mesh_nfline = s.nfline;
    m.mesh_nfcore = s.nfcore;
    m.mesh_max_num_phot = s.spectral ? 30000 : 15000;
    m.mesh_min_line_str = s.min_line_strength;
    m.mesh_min_osc_str = s.min_osc_strength;
    m.mesh_min_iz_frac = 1.0e-6;
    // The build works on these three names for both kinds of grid; here they are tied to the
    // spectral or the rate arrays.
    m.mesh_photen.associate(s.spectral ? g.photen : g.rad_rate_phot_energy);
    m.mesh_intgr_wt.associate(s.spectral ? g.photen_intgr_wt : g.rad_rate_phot_en_wt);
    m.mesh_xfreq.associate(s.spectral ? g.xfreq : g.xfreq_rr);
    m.num_mesh_backlighter_photen = 0;
    m.num_mesh_response_fn_photen = 0;
    // With no backlighter or response points, only the continuum points precede those of the
    // transitions.
    m.mesh_pretrans_num_phot = s.nfrqff;
    // Last, because it needs the limits and arrays set above.
    meshhv_lm_init_trans();
}

// Returns a copy of the filled part of the grid. The spectral count is a global of its own, while
// the rate grid's count is kept with the radiation module.
std::vector<double> grid_energies(bool spectral)
{
    module_photon_grid& g = photon_grid_module();
    const std::int32_t n = spectral ? num_photon_energies : radbc_module().num_rr_phot_energies;
    const engine_array<double, 1>& e = spectral ? g.photen : g.rad_rate_phot_energy;
    return {e.begin(), e.begin() + n};
}

// Uses the same count as grid_energies, so entry k of both lists belongs to the same grid point.
std::vector<double> grid_weights(bool spectral)
{
    module_photon_grid& g = photon_grid_module();
    const std::int32_t n = spectral ? num_photon_energies : radbc_module().num_rr_phot_energies;
    const engine_array<double, 1>& w = spectral ? g.photen_intgr_wt : g.rad_rate_phot_en_wt;
    return {w.begin(), w.begin() + n};
}

}  // namespace mesh_test
