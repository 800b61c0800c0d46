#include "engine/radtrans/photo_rate_integrals.h"

#include "engine/kinetics/continuum_lowering.h"
#include "engine/opacity/photoiz_xsec.h"
#include "engine/opacity/voigt_profile.h"
#include "engine/radtrans/transfer_messages.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/engine_workers.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr char routine[] = "update_rad_rate_freq_integrals";
constexpr std::int32_t timer_slot_rate_integrals = 6;

constexpr double line_window = 0.1;          // |E - E0| / E0 below it
constexpr double largest_detuning = 1000.0;  // Doppler units
// 2 / (h^2 c^2) for h = 4.136e-15 eV s, c = 2.998e10 cm/s.
constexpr double planck_factor = 130078547.40001047;
// 4 pi / h for h = 4.136e-15 eV s.
constexpr double photoionisation_factor = 3038290767504835.5;
// Saha factor of the recombination rate (cm^3 eV^1.5), taken in single
// precision.
constexpr double recombination_factor = static_cast<double>(1.66e-22F);

// Line windows are searched with a margin, then tested exactly.
constexpr double window_margin = 1.0e-9;

// (Zone, energy) pairs that outweigh waking a thread for them: each thread
// of a pass gets at least this many.
constexpr std::int64_t least_work_per_thread = 512;

void raise_slot_out_of_range()
{
    raise_engine_error(engine_error_code_exception,
                       "Exception thrown in -update_rad_rate_freq_integrals-:  photo_trans_index out of range");
}

// The rate zones that the rate arrays and the zone map both hold.
std::int32_t rate_zone_count()
{
    const module_photon_grid& g = photon_grid_module();
    const engine_array<float, 2>& up = rate_coefs_module().phot_rate_up;
    if (g.num_rr_dca_zones < 1 || !up.allocated() || !g.veds_index_for_rr_dca_zone.allocated()) return 0;
    return std::min({g.num_rr_dca_zones, up.extent(1), g.veds_index_for_rr_dca_zone.extent(1)});
}

std::int32_t volume_element(std::int32_t q)
{
    return photon_grid_module().veds_index_for_rr_dca_zone(q);
}

// The slot of a flagged transition, or 0 (error raised) when it has none.
std::int32_t checked_slot(std::int32_t t)
{
    const module_photon_grid& g = photon_grid_module();
    const std::int32_t slot = g.photo_trans_index(t);
    if (slot >= 1 && slot <= g.num_photo_trans && slot <= rate_coefs_module().phot_rate_up.extent(2)) return slot;
    raise_slot_out_of_range();
    return 0;
}

// The continuum lowering of the ground level of the next ion stage above
// the lower level of t, in volume element v; 0 when lowering is off or
// that level is not known.
double recombination_lowering(std::int32_t t, std::int32_t v)
{
    if (kinetics_settings().cont_lowering_model < 0) return 0.0;
    const module_atomic& a = atomic_module();
    const std::int32_t lower = atrans_module().llower(t);
    if (lower < 1 || lower > active_num_levels()) return 0.0;
    const std::int32_t gas = a.kgas(lower);
    const std::int32_t next_stage = a.ionstg(lower) + 1;
    if (gas < 1 || gas > a.igroun.extent(1) || next_stage < 1 || next_stage > a.igroun.extent(2)) return 0.0;
    const std::int32_t ground = a.igroun(gas, next_stage);
    if (ground < 1 || !a.declow_tot.allocated() || ground > a.declow_tot.extent(1) || v > a.declow_tot.extent(2))
        return 0.0;
    return static_cast<double>(a.declow_tot(ground, v));
}

void add_term(engine_array<float, 2>& rates, std::int32_t q, std::int32_t slot, double term)
{
    rates(q, slot) += static_cast<float>(term);
}

}  // namespace

bool photo_rate_pass::prepare()
{
    lines_.clear();
    line_zone_.clear();
    edges_.clear();
    edge_zone_.clear();
    transfer_index_.clear();
    zones_ = rate_zone_count();
    transfer_zones_ = photon_grid_module().num_rad_trans_zones;
    return gather_zones() && gather_lines() && gather_edges();
}

bool photo_rate_pass::gather_zones()
{
    const module_photon_grid& g = photon_grid_module();
    const std::int32_t mesh_zones = plasma_module().num_zones;
    for (std::int32_t q = 1; q <= zones_; ++q) {
        const std::int32_t v = volume_element(q);
        if (v < 1 || v > mesh_zones || !g.rad_trans_index.allocated() || v > g.rad_trans_index.extent(1)) {
            raise_numbered_error(" Bad indexing value <m> or <r>:  ", v, routine);
            return false;
        }
        const std::int32_t r = g.rad_trans_index(v);
        if (r < 1 || r > transfer_zones_) {
            raise_numbered_error(" Bad indexing value <m> or <r>:  ", r, routine);
            return false;
        }
        transfer_index_.push_back(r);
    }
    return true;
}

bool photo_rate_pass::gather_lines()
{
    const module_atrans& t = atrans_module();
    const module_rate_coefs& c = rate_coefs_module();
    const std::int32_t transitions = active_num_trans();
    for (std::int32_t j = 1; j <= transitions; ++j) {
        if (t.update_rad_rate_integral(j) != 1) continue;
        const std::int32_t slot = checked_slot(j);
        if (slot == 0) return false;
        // Only a positive line energy has grid energies within its window.
        if (t.etrans(j) > 0.0) lines_.push_back({t.etrans(j), c.einblu(j), c.einbul(j), t.avoigt(j), j, slot});
    }
    std::stable_sort(lines_.begin(), lines_.end(), [](const line& a, const line& b) { return a.e0 < b.e0; });
    const module_plasma& p = plasma_module();
    line_zone_.resize(lines_.size() * static_cast<std::size_t>(zones_));
    for (std::int32_t q = 1; q <= zones_; ++q) {
        const std::int32_t v = volume_element(q);
        const double te = p.elec_temperature(v);
        const double ti = std::max(static_cast<double>(p.ion_temperature(v)), 0.0);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::int32_t j = lines_[i].transition;
            line_in_zone& z = line_zone_[static_cast<std::size_t>(q - 1) * lines_.size() + i];
            z.width = static_cast<double>(t.widdop(j)) * std::sqrt(ti) + static_cast<double>(t.uta_linewidth(j));
            z.e0_over_te = std::isnan(te) ? 0.0 : std::abs(lines_[i].e0 / te);
        }
    }
    return true;
}

bool photo_rate_pass::gather_edges()
{
    const module_atrans& t = atrans_module();
    const std::int32_t transitions = active_num_trans();
    for (std::int32_t j = 1; j <= transitions; ++j) {
        if (t.update_rad_rate_integral(j) != 2) continue;
        const std::int32_t slot = checked_slot(j);
        if (slot == 0) return false;
        // The cross section fails, if at all, for every energy alike: find
        // out here, so that the parallel pass never meets an error.
        (void)calc_photoiz_xsec(t.etrans(j), j);
        if (engine_error_state.error_flag) return false;
        float lowest = std::numeric_limits<float>::infinity();
        for (std::int32_t q = 1; q <= zones_; ++q) lowest = std::min(lowest, get_lowered_edge_energy(j, volume_element(q)));
        // An edge that is not a number is never reached.
        if (std::isnan(lowest)) continue;
        edges_.push_back({lowest, t.ittype(j) <= 7, t.etrans(j), static_cast<double>(photoiz_xsec_module().pixs0(j)), j,
                          slot});
    }
    std::stable_sort(edges_.begin(), edges_.end(),
                     [](const edge& a, const edge& b) { return a.lowest_edge < b.lowest_edge; });
    const module_plasma& p = plasma_module();
    edge_zone_.resize(edges_.size() * static_cast<std::size_t>(zones_));
    for (std::int32_t q = 1; q <= zones_; ++q) {
        const std::int32_t v = volume_element(q);
        const double te = p.elec_temperature(v);
        const bool hot = te > 0.0 && std::isfinite(te);
        for (std::size_t i = 0; i < edges_.size(); ++i) {
            const std::int32_t j = edges_[i].transition;
            edge_in_zone& z = edge_zone_[static_cast<std::size_t>(q - 1) * edges_.size() + i];
            z.lowering = recombination_lowering(j, v);
            z.scaled_ratio = recombination_factor * get_photo_trans_pop_ratio(j, v);
            z.te = te;
            z.te_power = std::pow(te, 1.5);
            z.recombines = hot && edges_[i].recombines;
        }
    }
    return true;
}

void photo_rate_pass::set_energies(std::span<const double> energies, std::span<const double> weights)
{
    terms_.resize(energies.size());
    std::size_t xsec_count = 0;
    for (std::size_t f = 0; f < energies.size(); ++f) {
        const double e = energies[f];
        energy_terms& x = terms_[f];
        x.energy = e;
        x.weight = weights[f];
        x.planck_weight = x.weight * planck_factor * (e * e * e);
        x.first_line = x.end_line = 0;
        if (e > 0.0) {
            const double lowest = e / (1.0 + line_window) * (1.0 - window_margin);
            const double highest = e / (1.0 - line_window) * (1.0 + window_margin);
            const auto first = std::partition_point(lines_.begin(), lines_.end(),
                                                    [&](const line& l) { return l.e0 < lowest; });
            const auto end = std::partition_point(first, lines_.end(), [&](const line& l) { return l.e0 <= highest; });
            x.first_line = static_cast<std::size_t>(first - lines_.begin());
            x.end_line = static_cast<std::size_t>(end - lines_.begin());
        }
        x.open_edges = static_cast<std::size_t>(
            std::partition_point(edges_.begin(), edges_.end(),
                                 [&](const edge& b) { return e >= static_cast<double>(b.lowest_edge); }) -
            edges_.begin());
        x.first_xsec = xsec_count;
        xsec_count += x.open_edges;
    }
    xsec_.resize(xsec_count);
}

void photo_rate_pass::prepare_energy(std::size_t f)
{
    const energy_terms& x = terms_[f];
    for (std::size_t i = 0; i < x.open_edges; ++i) {
        const edge& b = edges_[i];
        const double s = photoionisation_factor / x.energy * b.pixs0 * calc_photoiz_xsec(x.energy, b.transition);
        xsec_[x.first_xsec + i] = s < 0.0 ? 0.0 : s;
    }
}

void photo_rate_pass::add_energies(std::span<const double> energies, std::span<const double> weights,
                                   const double* mean_intensity)
{
    if (zones_ < 1 || energies.empty()) return;
    set_energies(energies, weights);
    const std::int64_t phases[] = {static_cast<std::int64_t>(energies.size()), zones_};
    const auto work = static_cast<std::int64_t>(zones_) * static_cast<std::int64_t>(energies.size());
    for_each_phased_item(phases, team_for_work(work, least_work_per_thread),
                         [&](std::size_t phase, std::int64_t item, std::int32_t) {
                             if (phase == 0) prepare_energy(static_cast<std::size_t>(item));
                             else add_to_zone(static_cast<std::int32_t>(item + 1), 0, energies.size(), mean_intensity);
                         });
}

void photo_rate_pass::add_to_zone(std::int32_t q, std::size_t first, std::size_t count,
                                  const double* mean_intensity) const
{
    const std::size_t r = static_cast<std::size_t>(transfer_index_[static_cast<std::size_t>(q - 1)] - 1);
    for (std::size_t f = 0; f < count; ++f) {
        const double j = mean_intensity[f * static_cast<std::size_t>(transfer_zones_) + r];
        add_lines(q, terms_[first + f], j);
        add_edges(q, terms_[first + f], j);
    }
}

void photo_rate_pass::add_lines(std::int32_t q, const energy_terms& x, double j) const
{
    module_rate_coefs& c = rate_coefs_module();
    const line_in_zone* in_zone = line_zone_.data() + static_cast<std::size_t>(q - 1) * lines_.size();
    const double e = x.energy;
    for (std::size_t i = x.first_line; i < x.end_line; ++i) {
        const line& l = lines_[i];
        const double d = (e - l.e0) / l.e0;
        if (!(std::abs(d) < line_window)) continue;
        const double up = x.weight * l.einblu;
        const double down = x.weight * l.einbul;
        const double width = in_zone[i].width;
        if (!(width > 0.0)) continue;
        const double u = line_width_scale * std::abs(e - l.e0) / width;
        if (u > largest_detuning) continue;
        double core = 0.0, rest = 0.0;
        voigt(l.avoigt, u, std::abs(d), in_zone[i].e0_over_te, e / l.e0, core, rest);
        const double phi = line_width_scale * core / (sqrt_pi * width);
        add_term(c.phot_rate_up, q, l.slot, up * phi * j);
        add_term(c.phot_rate_dn, q, l.slot, down * phi * j);
        add_term(c.bb_profile_norm, q, l.slot, phi * x.weight);
    }
}

void photo_rate_pass::add_edges(std::int32_t q, const energy_terms& x, double j) const
{
    module_rate_coefs& c = rate_coefs_module();
    const edge_in_zone* in_zone = edge_zone_.data() + static_cast<std::size_t>(q - 1) * edges_.size();
    for (std::size_t i = 0; i < x.open_edges; ++i) {
        const edge& b = edges_[i];
        const double s = xsec_[x.first_xsec + i];
        const double a = s * x.weight;
        const double spontaneous = x.planck_weight * s;
        add_term(c.phot_rate_up, q, b.slot, a * j);
        const edge_in_zone& z = in_zone[i];
        if (!z.recombines) continue;
        const double excess = x.energy - b.e0 + z.lowering;
        if (!(excess >= 0.0)) continue;
        // -excess / Te <= 0: the guarded exponential cannot fail here.
        const double g = z.scaled_ratio * guarded_exp(-excess / z.te) / z.te_power;
        add_term(c.spon_rate_dn, q, b.slot, spontaneous * g);
        add_term(c.phot_rate_dn, q, b.slot, a * g * j);
    }
}

void update_rad_rate_freq_integrals(const double& energy, const double& weight, const double* mean_intensity)
{
    start_stop_timer(timer_slot_rate_integrals, 0);
    photo_rate_pass pass;
    if (!pass.prepare()) return;
    pass.add_energies({&energy, 1}, {&weight, 1}, mean_intensity);
    start_stop_timer(timer_slot_rate_integrals, 1);
}

void normalise_line_photo_rates()
{
    const module_atrans& t = atrans_module();
    const module_photon_grid& g = photon_grid_module();
    module_rate_coefs& c = rate_coefs_module();
    const std::int32_t zones = rate_zone_count();
    const std::int32_t transitions = active_num_trans();
    for (std::int32_t j = 1; j <= transitions; ++j) {
        if (t.update_rad_rate_integral(j) != 1) continue;
        const std::int32_t slot = g.photo_trans_index(j);
        if (slot < 1 || slot > c.phot_rate_up.extent(2)) continue;
        for (std::int32_t q = 1; q <= zones; ++q) {
            const float norm = c.bb_profile_norm(q, slot);
            if (norm > 0.0F) {
                c.phot_rate_up(q, slot) /= norm;
                c.phot_rate_dn(q, slot) /= norm;
            } else {
                c.phot_rate_up(q, slot) = 0.0F;
                c.phot_rate_dn(q, slot) = 0.0F;
            }
        }
    }
}
