// The zone and transition maps of the non-local rates and the transfer
// order of the zones.

#include "engine/radtrans/transfer_zone_maps.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/kinetics/zone_composition.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/radtrans/transfer_messages.h"
#include "engine/radtrans/zone_nodes_1d.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_population_stores.h"
#include "engine/state/module_rate_coefs.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

constexpr std::int32_t uniform_cell_input = 3;
constexpr double trace_fraction = 1.0e-8;  // below it a material does not count in a zone
constexpr std::int32_t line_photo_excitation = 2;
constexpr std::int32_t nonlocal_photo_ionization = 101;

bool is_uniform_cell()
{
    return hydro_input_settings().grid.input_data_type == uniform_cell_input;
}

std::int32_t geometry()
{
    return hydro_input_settings().grid.geometry_type;
}

bool is_1d_geometry(std::int32_t code)
{
    return code == 111 || code == 121 || code == 131;
}

bool is_transfer_geometry(std::int32_t code)
{
    return is_1d_geometry(code) || code == 211 || code == 212 || code == 221;
}

std::int32_t num_zones()
{
    return plasma_module().num_zones;
}

std::span<const std::int32_t> per_gas(const engine_array<std::int32_t, 1>& models, std::int32_t gases)
{
    if (!models.allocated()) return {};
    return {&models(1), static_cast<std::size_t>(std::min(gases, models.extent(1)))};
}

// The zone's kind from its composition; false after an engine error.
bool classify_zone(std::int32_t zone, std::vector<double>& densities, std::vector<double>& fractions,
                   zone_kind& kind)
{
    double n_dca = 0.0;
    double n_all = 0.0;
    calc_zone_element_num_dens(zone, densities.data(), fractions.data(), n_dca, n_all);
    if (engine_error_state.error_flag) return false;
    const std::int32_t gases = atomic_module().num_atomic_species;
    const module_rate_coefs& r = rate_coefs_module();
    kind = zone_kind_from_densities(densities, n_dca, n_all, per_gas(r.photoexcitation_model_for_gas, gases),
                                    per_gas(r.photoionization_model_for_gas, gases));
    return true;
}

// Calls visit(zone, kind) for zones 1..num_zones; false after an engine
// error.
template <class Visit>
bool for_each_zone_kind(Visit visit)
{
    const std::size_t gases = static_cast<std::size_t>(std::max(atomic_module().num_atomic_species, 1));
    std::vector<double> densities(gases, 0.0);
    std::vector<double> fractions(gases, 0.0);
    for (std::int32_t k = 1; k <= num_zones(); ++k) {
        zone_kind kind;
        if (!classify_zone(k, densities, fractions, kind)) return false;
        visit(k, kind);
    }
    return true;
}

void allocate_zone_map(engine_array<std::int32_t, 1>& map, const char* name, std::int32_t length)
{
    allocate_i4_1d(map, name, "allocate_nonlocal_rad_rate_arrs", length, -1);
}

// Ranks of the zone centres: zone k is visited at position rank(k). A
// stable sort keeps zones of equal centre in zone order; a centre that is
// not a number sorts last.
bool zone_centre_ranks(std::vector<std::int32_t>& rank)
{
    const std::int32_t n = num_zones();
    std::vector<double> centre(static_cast<std::size_t>(n));
    for (std::int32_t k = 1; k <= n; ++k) {
        float x_a = 0.0F;
        float x_b = 0.0F;
        if (!zone_bounds_1d("setup_rr_dca_zone_mapping", k, x_a, x_b)) return false;
        centre[static_cast<std::size_t>(k - 1)] = 0.5 * (static_cast<double>(x_a) + static_cast<double>(x_b));
    }
    std::vector<std::int32_t> zone_at(static_cast<std::size_t>(n));
    std::iota(zone_at.begin(), zone_at.end(), 1);
    std::stable_sort(zone_at.begin(), zone_at.end(), [&](std::int32_t a, std::int32_t b) {
        const double ca = centre[static_cast<std::size_t>(a - 1)];
        const double cb = centre[static_cast<std::size_t>(b - 1)];
        return ca < cb || (!std::isnan(ca) && std::isnan(cb));
    });
    rank.assign(static_cast<std::size_t>(n), 0);
    for (std::int32_t i = 1; i <= n; ++i) rank[static_cast<std::size_t>(zone_at[static_cast<std::size_t>(i - 1)] - 1)] = i;
    return true;
}

bool set_transfer_order()
{
    module_photon_grid& g = photon_grid_module();
    const std::int32_t n = num_zones();
    if (is_uniform_cell()) {
        if (n != 1) {
            raise_engine_error(engine_error_code_phase,
                               "FATAL ERROR:  Number of zones <> 1.   [Exception thrown in -setup_rr_dca_zone_mapping-]");
            return false;
        }
        g.rad_trans_index(1) = 1;
        g.veds_index_for_rt_zone(1) = 1;
        return true;
    }
    std::vector<std::int32_t> rank(static_cast<std::size_t>(n));
    if (is_1d_geometry(geometry())) {
        if (!zone_centre_ranks(rank)) return false;
    } else {
        std::iota(rank.begin(), rank.end(), 1);
    }
    for (std::int32_t k = 1; k <= n; ++k) {
        const std::int32_t i = rank[static_cast<std::size_t>(k - 1)];
        g.rad_trans_index(k) = i;
        g.veds_index_for_rt_zone(i) = k;
    }
    return true;
}

[[maybe_unused]] bool transfer_order_is_permutation()
{
    const module_photon_grid& g = photon_grid_module();
    for (std::int32_t k = 1; k <= num_zones(); ++k) {
        const std::int32_t i = g.rad_trans_index(k);
        if (i < 1 || i > g.num_rad_trans_zones || g.veds_index_for_rt_zone(i) != k) return false;
    }
    return true;
}

bool maps_hold_zones()
{
    const module_population_stores& s = population_stores_module();
    const module_photon_grid& g = photon_grid_module();
    const std::int32_t n = num_zones();
    const auto holds = [](const engine_array<std::int32_t, 1>& a, std::int32_t length) {
        return length <= 0 || (a.allocated() && a.extent(1) >= length);
    };
    return holds(s.dca_zone_index, n) && holds(s.rr_dca_zone_index, n) && holds(g.rad_trans_index, n) &&
           holds(g.veds_index_for_rt_zone, n) && g.num_rad_trans_zones == n;
}

// The DCA and rate-zone maps; the DCA count becomes the zones taken.
bool set_dca_zone_maps()
{
    module_population_stores& s = population_stores_module();
    module_photon_grid& g = photon_grid_module();
    std::int32_t dca = 0;
    std::int32_t rate = 0;
    std::vector<std::int32_t> dca_zones;
    const bool done = for_each_zone_kind([&](std::int32_t k, zone_kind kind) {
        if (!kind.dca) return;
        dca_zones.push_back(k);
        s.dca_zone_index(k) = ++dca;
        if (!kind.rate || rate >= g.num_rr_dca_zones) return;
        s.rr_dca_zone_index(k) = ++rate;
        g.veds_index_for_rr_dca_zone(rate) = k;
    });
    if (!done) return false;
    run_state().num_dca_zones = dca;
    if (dca > 0 && (!s.hydro_zone_from_dca.allocated() || s.hydro_zone_from_dca.extent(1) < dca)) {
        allocate_i4_1d(s.hydro_zone_from_dca, "hydro_zone_from_dca", "setup_rr_dca_zone_mapping", dca, -1);
        if (engine_error_state.error_flag) return false;
    }
    for (std::int32_t d = 1; d <= dca; ++d) s.hydro_zone_from_dca(d) = dca_zones[static_cast<std::size_t>(d - 1)];
    return true;
}

void fill_if_allocated(engine_array<std::int32_t, 1>& a, std::int32_t value)
{
    if (a.allocated()) a.fill(value);
}

}  // namespace

zone_kind zone_kind_from_densities(std::span<const double> gas_densities, double n_dca, double n_all,
                                   std::span<const std::int32_t> photoexcitation_models,
                                   std::span<const std::int32_t> photoionization_models)
{
    const double threshold = trace_fraction * n_all;
    zone_kind kind;
    kind.dca = n_dca > threshold;
    if (!kind.dca) return kind;
    const std::size_t gases =
        std::min({gas_densities.size(), photoexcitation_models.size(), photoionization_models.size()});
    for (std::size_t j = 0; j < gases && !kind.rate; ++j)
        kind.rate = gas_densities[j] > threshold && (photoexcitation_models[j] == line_photo_excitation ||
                                                     photoionization_models[j] == nonlocal_photo_ionization);
    return kind;
}

std::int32_t photo_transition_kind(std::int32_t k)
{
    const module_atrans& t = atrans_module();
    const std::int32_t lower = t.llower(k);
    const module_atomic& a = atomic_module();
    if (lower < 1 || lower > active_num_levels()) return 0;
    const std::int32_t g = a.kgas(lower);
    const module_rate_coefs& r = rate_coefs_module();
    if (g < 1 || g > a.num_atomic_species || !r.photoexcitation_model_for_gas.allocated() ||
        g > r.photoexcitation_model_for_gas.extent(1))
        return 0;
    const std::int32_t type = t.ittype(k);
    const double energy = t.etrans(k);
    if (type >= 1 && type <= 5)
        return r.photoexcitation_model_for_gas(g) == line_photo_excitation &&
                       t.oscstr(k) > kinetics_settings().mesh_min_osc_str && energy > rate_grid_hvmin &&
                       energy < rate_grid_hvmax
                   ? 1
                   : 0;
    if (type >= 6 && type <= 10)
        return r.photoionization_model_for_gas(g) == nonlocal_photo_ionization &&
                       photoiz_xsec_module().hvedge(k) > 0.0F && energy >= 0.0
                   ? 2
                   : 0;
    return 0;
}

void get_rr_dca_zone_mapping_params(std::int32_t& num_rr_dca_zones)
{
    const std::int32_t code = geometry();
    if (!is_uniform_cell() && !is_transfer_geometry(code)) {
        raise_numbered_error(" Bad value for <geometry_type>:  ", code, __func__);
        return;
    }
    module_photon_grid& g = photon_grid_module();
    g.num_rad_trans_zones = num_zones();
    if (!is_uniform_cell() && (code == 121 || code == 131))
        g.num_impact_params = std::min(num_zones(), std::max(g.num_impact_params, 2));
    std::int32_t count = 0;
    if (!for_each_zone_kind([&](std::int32_t, zone_kind kind) { count += kind.rate ? 1 : 0; })) return;
    num_rr_dca_zones = count;
}

void get_num_photo_trans(std::int32_t& num_photo_trans)
{
    std::int32_t count = 0;
    for (std::int32_t k = 1; k <= active_num_trans(); ++k) count += photo_transition_kind(k) > 0 ? 1 : 0;
    num_photo_trans = count;
}

void allocate_nonlocal_rad_rate_arrs()
{
    const std::int32_t n = num_zones();
    if (n <= 0) {
        raise_message_error(engine_error_code_phase,
                            {"Exception thrown in -allocate_nonlocal_rad_rate_arrs-:", "  num_zones .le. 0"});
        return;
    }
    module_population_stores& s = population_stores_module();
    allocate_zone_map(s.dca_zone_index, "dca_zone_index", n);
    if (engine_error_state.error_flag) return;
    if (run_state().num_dca_zones > 0) {
        allocate_zone_map(s.hydro_zone_from_dca, "hydro_zone_from_dca", run_state().num_dca_zones);
        if (engine_error_state.error_flag) return;
    }
    allocate_zone_map(s.rr_dca_zone_index, "rr_dca_zone_index", n);
    if (engine_error_state.error_flag) return;
    for (void (*part)() : {alloc_rad_trans_index, alloc_nonlocal_photo_rate_tables, alloc_photo_trans_index}) {
        part();
        if (engine_error_state.error_flag) return;
    }
}

void setup_rr_dca_zone_mapping()
{
    module_population_stores& s = population_stores_module();
    module_photon_grid& g = photon_grid_module();
    for (engine_array<std::int32_t, 1>* map : {&s.dca_zone_index, &s.hydro_zone_from_dca, &s.rr_dca_zone_index,
                                               &g.veds_index_for_rr_dca_zone, &g.rad_trans_index,
                                               &g.veds_index_for_rt_zone})
        fill_if_allocated(*map, -1);
    if (!maps_hold_zones()) {
        raise_message_error(engine_error_code_exception,
                            {"Exception thrown in -setup_rr_dca_zone_mapping-:  zone maps not allocated"});
        return;
    }
    if (!set_transfer_order()) return;
    assert(transfer_order_is_permutation());
    set_dca_zone_maps();
}

void setup_rr_dca_trans_mapping()
{
    module_photon_grid& g = photon_grid_module();
    module_atrans& t = atrans_module();
    fill_if_allocated(g.photo_trans_index, -1);
    fill_if_allocated(g.trans_index_for_photo_trans, -1);
    fill_if_allocated(t.update_rad_rate_integral, 0);
    std::int32_t count = 0;
    for (std::int32_t k = 1; k <= active_num_trans(); ++k) {
        const std::int32_t kind = photo_transition_kind(k);
        if (kind == 0 || count >= g.num_photo_trans) continue;
        ++count;
        t.update_rad_rate_integral(k) = kind;
        g.photo_trans_index(k) = count;
        g.trans_index_for_photo_trans(count) = k;
    }
}
