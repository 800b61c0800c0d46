#pragma once
// Plasmas for the photo-rate tests: a mesh of hydrogen (1s, n = 2 and the
// bare ion) with its line and two edges as photo-transitions, the rate
// grid, the whole non-local set-up run on them, and a double of the zone
// opacities that prescribes kappa, eta and sigma per zone.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/uniform_cell.h"
#include "engine/kinetics/nonlocal_zone_setup.h"
#include "engine/kinetics/population_stores.h"
#include "engine/radtrans/nonlocal_transport.h"
#include "engine/radtrans/rate_grid_optics.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_population_stores.h"
#include "engine/state/module_radbc.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/module_registry.h"
#include "tests/support/kinetics_fixture.h"
#include "transfer_1d_fixture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace rate_fixture {

namespace kf = kinetics_fixture;

// Transitions of the model: the Lyman-alpha line, the 1s and n = 2 edges.
inline constexpr std::int32_t line_transition = 1;
inline constexpr std::int32_t ground_edge = 2;
inline constexpr std::int32_t excited_edge = 3;

struct zone_optics {
    double kappa = 0.0;  // 1/cm
    double eta = 0.0;    // emissivity in intensity units per cm
    double sigma = 0.0;  // 1/cm
};

inline std::vector<zone_optics>& prescribed_optics()
{
    static std::vector<zone_optics> optics;
    return optics;
}

inline void prescribed_opacities(const std::int32_t& zone, const std::int32_t& n, const double*, const double*,
                                 const std::int32_t&, const std::int32_t&, double* kappa, double* eta, double* sigma,
                                 double*, double*, double*)
{
    const zone_optics& z = prescribed_optics().at(static_cast<std::size_t>(zone - 1));
    for (std::int32_t k = 0; k < n; ++k) {
        kappa[k] = z.kappa;
        eta[k] = z.eta;
        sigma[k] = z.sigma;
    }
}

// Installs the prescribed optics for the life of the object.
class opacity_double {
public:
    explicit opacity_double(std::vector<zone_optics> optics)
    {
        prescribed_optics() = std::move(optics);
        set_rate_grid_opacity_source(&prescribed_opacities);
    }
    ~opacity_double() { set_rate_grid_opacity_source(nullptr); }
    opacity_double(const opacity_double&) = delete;
    opacity_double& operator=(const opacity_double&) = delete;
};

struct zone {
    float te = 10.0F;                 // eV
    float ti = 10.0F;                 // eV
    double ion_density = 1.0e16;      // hydrogen per cm^3; 0: no atomic-model matter
};

struct plasma_setup {
    std::int32_t geometry = 111;
    bool uniform_cell = false;        // one zone of the given thickness
    double cell_thickness = 0.01;     // cm
    std::vector<float> nodes;         // 1-D node positions (cm) when not a cell
    std::vector<zone> zones;
    std::int32_t num_angles = 5;      // planar directions (sphere: impact rays in rr2)
};

// Log-spaced rate grid of n energies from e_min to e_max with trapezoid
// weights.
inline void load_log_grid(std::int32_t n, double e_min, double e_max)
{
    alloc_rad_rate_phot_energy_grid();
    module_photon_grid& g = photon_grid_module();
    for (std::int32_t k = 1; k <= n; ++k)
        g.rad_rate_phot_energy(k) = e_min * std::pow(e_max / e_min, static_cast<double>(k - 1) / std::max(n - 1, 1));
    for (std::int32_t k = 1; k <= n; ++k) {
        const double left = k > 1 ? g.rad_rate_phot_energy(k) - g.rad_rate_phot_energy(k - 1) : 0.0;
        const double right = k < n ? g.rad_rate_phot_energy(k + 1) - g.rad_rate_phot_energy(k) : 0.0;
        g.rad_rate_phot_en_wt(k) = 0.5 * (left + right);
    }
    radbc_module().num_rr_phot_energies = n;
}

// Uniform grid of n energies from e_min in steps of step.
inline void load_uniform_grid(std::int32_t n, double e_min, double step)
{
    alloc_rad_rate_phot_energy_grid();
    module_photon_grid& g = photon_grid_module();
    for (std::int32_t k = 1; k <= n; ++k) {
        g.rad_rate_phot_energy(k) = e_min + step * (k - 1);
        g.rad_rate_phot_en_wt(k) = step;
    }
    radbc_module().num_rr_phot_energies = n;
}

// Mesh, hydrogen, the whole non-local set-up and zero DCA populations.
// The line gets Einstein coefficients, a Doppler coefficient and no
// damping; continuum lowering is off.
inline void load_plasma(const plasma_setup& s)
{
    engine_error_state = engine_error_record{};
    kf::load_atomic_model(kf::hydrogen_three_levels());
    run_allocation_routine("alloc_initial_module_rate_coefs");
    rate_coefs_module().photoexcitation_model_for_gas(1) = 2;
    rate_coefs_module().photoionization_model_for_gas(1) = 101;
    kinetics_settings().mesh_min_osc_str = 0.0;
    kinetics_settings().cont_lowering_model = -1;
    kinetics_settings().photo_exc_multiplier = kinetics_settings().photo_iz_multiplier = 1.0;
    if (s.uniform_cell) {
        transfer_1d_test::load_mesh(111, {0.0F, static_cast<float>(s.cell_thickness)}, {{1, 2}});
        hydro_input_settings().grid.input_data_type = 3;
        uniform_cell().mass_density = 1.0;
        uniform_cell().areal_density = s.cell_thickness;
    } else {
        std::vector<std::pair<std::int32_t, std::int32_t>> zone_nodes;
        for (std::int32_t k = 1; k < static_cast<std::int32_t>(s.nodes.size()); ++k) zone_nodes.emplace_back(k, k + 1);
        transfer_1d_test::load_mesh(s.geometry, s.nodes, zone_nodes);
    }
    kf::plasma p;
    p.materials = {{.atomic_weight = 1.008, .gases = {1}, .fractions = {1.0}}};
    for (const zone& z : s.zones)
        p.zones.push_back({.te = z.te, .ti = z.ti,
                           .density = {static_cast<float>(kf::mass_density_for(z.ion_density, 1.008))}});
    kf::load_plasma(p);
    run_control_values().num_angles_rr1 = s.num_angles;
    run_control_values().num_angles_rr2 = s.num_angles;
    connect_nonlocal_transport();
    init_nonlocal_dca_params();
    if (!engine_error_state.error_flag) allocate_dcazone_pop_arrays();
    if (engine_error_state.error_flag) throw std::runtime_error(std::string(engine_error_state.trimmed_message()));
    module_population_stores& stores = population_stores_module();
    stores.dca_zone_populs.associate(stores.dca_zone_populs_group_pop);
    module_atrans& t = atrans_module();
    rate_coefs_module().einblu(line_transition) = 3.0e9;
    rate_coefs_module().einbul(line_transition) = 0.75e9;
    t.widdop(line_transition) = 1.0e-4F;
    t.uta_linewidth(line_transition) = 0.0F;
    t.avoigt(line_transition) = 0.0;
    radbc_module().radbc_intens_edge1.nullify();
    radbc_module().radbc_intens_edge2.nullify();
}

// The four rate arrays, to compare bit for bit.
struct rate_arrays {
    std::vector<float> up, down, spontaneous, norm;

    static rate_arrays current()
    {
        const module_rate_coefs& c = rate_coefs_module();
        return {copy(c.phot_rate_up), copy(c.phot_rate_dn), copy(c.spon_rate_dn), copy(c.bb_profile_norm)};
    }
    bool identical(const rate_arrays& o) const
    {
        return same(up, o.up) && same(down, o.down) && same(spontaneous, o.spontaneous) && same(norm, o.norm);
    }

private:
    static std::vector<float> copy(const engine_array<float, 2>& a) { return {a.begin(), a.end()}; }
    static bool same(const std::vector<float>& a, const std::vector<float>& b)
    {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
    }
};

}  // namespace rate_fixture
