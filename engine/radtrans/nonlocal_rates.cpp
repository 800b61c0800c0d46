#include "engine/radtrans/nonlocal_rates.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/opacity/line_profile_normals.h"
#include "engine/radtrans/photo_rate_integrals.h"
#include "engine/radtrans/rate_grid_optics.h"
#include "engine/radtrans/ray_sweep_2d.h"
#include "engine/radtrans/short_characteristics.h"
#include "engine/radtrans/transfer_1d.h"
#include "engine/radtrans/transfer_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_radbc.h"
#include "engine/state/module_rate_coefs.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char routine[] = "calc_rad_rates_nonlocal";
constexpr std::int32_t timer_slot_nonlocal_rates = 7;
constexpr std::int32_t timer_slot_rate_grid_transfer = 8;
constexpr std::int32_t timer_slot_rate_integrals = 6;

// Photon energies solved and summed together.
constexpr std::size_t energies_per_block = 64;
// A zone this thin lets radiation through untouched.
constexpr double transparent_depth = 1.0e-50;

using transfer_2d_routine = void (*)(const double*, const float*, const float*, double*);

// How the transfer of the mesh is solved; refused: the geometry has no
// non-local rates; unsolvable: the geometry needs short characteristics
// that were not chosen.
enum class transfer_kind { planar, curved, two_dimensional, unsolvable_xy, unsolvable_pie, refused };

struct transfer_method {
    transfer_kind kind = transfer_kind::refused;
    transfer_2d_routine solve_2d = nullptr;
};

transfer_method transfer_of_mesh()
{
    const spatial_grid_settings& grid = hydro_input_settings().grid;
    const kinetics_settings_type& k = kinetics_settings();
    if (grid.input_data_type == 3) return {.kind = transfer_kind::planar};
    switch (grid.geometry_type) {
    case 111:
        return {.kind = transfer_kind::planar};
    case 121:
    case 131:
        return {.kind = transfer_kind::curved};
    case 221:
        return {.kind = transfer_kind::two_dimensional,
                .solve_2d = k.use_scrt_2drz ? &scrt_2drz_ang_averaged : &shortc_ang_averaged_2d};
    case 211:
        if (k.use_scrt_2dxy) return {.kind = transfer_kind::two_dimensional, .solve_2d = &scrt_2dxy_ang_averaged};
        return {.kind = transfer_kind::unsolvable_xy};
    case 212:
        if (k.use_scrt_2dpi) return {.kind = transfer_kind::two_dimensional, .solve_2d = &scrt_2dpi_ang_averaged};
        return {.kind = transfer_kind::unsolvable_pie};
    default:
        return {};
    }
}

std::int32_t rate_grid_count()
{
    const engine_array<double, 1>& energies = photon_grid_module().rad_rate_phot_energy;
    if (!energies.allocated() || !photon_grid_module().rad_rate_phot_en_wt.allocated()) return 0;
    return std::clamp(radbc_module().num_rr_phot_energies, 0,
                      std::min(energies.extent(1), photon_grid_module().rad_rate_phot_en_wt.extent(1)));
}

// The incident intensities of an edge, or null for none.
const double* incident_intensities(const engine_array_view<double, 1>& view)
{
    return view.associated() ? view.data() : nullptr;
}

bool boundary_views_fit(std::int32_t n)
{
    const module_radbc& b = radbc_module();
    for (const engine_array_view<double, 1>* view : {&b.radbc_intens_edge1, &b.radbc_intens_edge2}) {
        if (view->associated() && view->size() < n) {
            raise_engine_error(engine_error_code_exception, "Exception thrown in -calc_rad_rates_nonlocal-:  "
                                                            "boundary intensities do not match the rate grid");
            return false;
        }
    }
    return true;
}

bool allocate_zone_optics(std::int32_t n, engine_array<double, 2>& dtau, engine_array<double, 2>& source)
{
    const std::int32_t zones = plasma_module().num_zones;
    module_photon_grid& g = photon_grid_module();
    allocate_r8_2d(dtau, "dtau_ortho", routine, zones, n, 0.0);
    if (!engine_error_state.error_flag) allocate_r8_2d(source, "sfun_total", routine, zones, n, 0.0);
    if (!engine_error_state.error_flag) allocate_r4_2d(g.opac_all_zones, "opac_all_zones", routine, zones, n, 0.0);
    if (!engine_error_state.error_flag) allocate_r4_2d(g.scat_all_zones, "scat_all_zones", routine, zones, n, 0.0);
    return !engine_error_state.error_flag;
}

void clear_rates()
{
    module_rate_coefs& c = rate_coefs_module();
    for (engine_array<float, 2>* rates : {&c.phot_rate_up, &c.phot_rate_dn, &c.spon_rate_dn, &c.bb_profile_norm})
        if (rates->allocated()) rates->fill(0.0F);
}

// The transfer and the rate sums over the photon energies, block by block.
class rate_grid_sweep {
public:
    rate_grid_sweep(const transfer_method& method, const engine_array<double, 2>& dtau,
                    const engine_array<double, 2>& source, photo_rate_pass& pass)
        : method_(method), dtau_(dtau), source_(source), pass_(pass),
          edge1_(incident_intensities(radbc_module().radbc_intens_edge1)),
          edge2_(incident_intensities(radbc_module().radbc_intens_edge2)),
          transfer_zones_(static_cast<std::size_t>(std::max(photon_grid_module().num_rad_trans_zones, 0)))
    {
        mean_intensity_.resize(transfer_zones_ * energies_per_block);
        lambda_.resize(mean_intensity_.size());
        flux_.resize((transfer_zones_ + 1) * energies_per_block);
    }

    // False at the first engine error.
    bool run(std::int32_t n)
    {
        if (transfer_zones_ == 0 || dtau_.extent(1) == 0) return true;
        for (std::int32_t k = 1; k <= n; ++k) {
            if (skipped(k)) continue;
            block_.push_back(k);
            if (block_.size() == energies_per_block && !flush()) return false;
        }
        return flush();
    }

private:
    bool one_dimensional() const
    {
        return method_.kind == transfer_kind::planar || method_.kind == transfer_kind::curved;
    }

    // Only where nothing shines in and no zone holds matter that counts.
    bool skipped(std::int32_t k) const
    {
        if (!one_dimensional()) return false;
        const std::size_t f = static_cast<std::size_t>(k - 1);
        if ((edge1_ != nullptr && edge1_[f] != 0.0) || (edge2_ != nullptr && edge2_[f] != 0.0)) return false;
        for (std::int32_t z = 1; z <= dtau_.extent(1); ++z)
            if (!(dtau_(z, k) <= transparent_depth)) return false;
        return true;
    }

    bool flush()
    {
        if (block_.empty()) return true;
        start_stop_timer(timer_slot_rate_grid_transfer, 0);
        const bool solved = solve_block();
        start_stop_timer(timer_slot_rate_grid_transfer, 1);
        if (!solved) return false;
        energies_.clear();
        weights_.clear();
        for (const std::int32_t k : block_) {
            energies_.push_back(photon_grid_module().rad_rate_phot_energy(k));
            weights_.push_back(photon_grid_module().rad_rate_phot_en_wt(k));
        }
        start_stop_timer(timer_slot_rate_integrals, 0);
        pass_.add_energies(energies_, weights_, mean_intensity_.data());
        start_stop_timer(timer_slot_rate_integrals, 1);
        block_.clear();
        return true;
    }

    bool solve_block()
    {
        switch (method_.kind) {
        case transfer_kind::planar:
        case transfer_kind::curved:
            solve_1d_runs();
            return true;
        case transfer_kind::two_dimensional:
            return solve_2d();
        case transfer_kind::unsolvable_xy:
            raise_consistency_error(routine, "long characteristics not yet implemented for 2DXY geometry");
            return false;
        case transfer_kind::unsolvable_pie:
            raise_consistency_error(routine, "long characteristics not yet implemented for 2DPI geometry");
            return false;
        case transfer_kind::refused:
            break;
        }
        return false;
    }

    // Each run of consecutive energies of the block in one parallel call.
    void solve_1d_runs()
    {
        std::size_t first = 0;
        while (first < block_.size()) {
            std::size_t end = first + 1;
            while (end < block_.size() && block_[end] == block_[end - 1] + 1) ++end;
            const std::int32_t k = block_[first];
            const std::size_t f = static_cast<std::size_t>(k - 1);
            transfer_1d_block b;
            b.num_energies = static_cast<std::int32_t>(end - first);
            b.zone_stride = dtau_.extent(1);
            b.dtau = &dtau_(1, k);
            b.source = &source_(1, k);
            b.i_max = edge2_ != nullptr ? edge2_ + f : nullptr;
            b.i_min = edge1_ != nullptr ? edge1_ + f : nullptr;
            b.mean_intensity = mean_intensity_.data() + first * transfer_zones_;
            b.lambda_diag = lambda_.data() + first * transfer_zones_;
            b.flux = flux_.data() + first * (transfer_zones_ + 1);
            if (method_.kind == transfer_kind::planar) ang_averaged_1d_planar_block(b);
            else ang_averaged_1d_sph_cyl_block(b);
            first = end;
        }
    }

    // The two-dimensional solvers run one energy at a time.
    bool solve_2d()
    {
        const module_photon_grid& g = photon_grid_module();
        for (std::size_t f = 0; f < block_.size(); ++f) {
            const std::int32_t k = block_[f];
            method_.solve_2d(&source_(1, k), &g.opac_all_zones(1, k), &g.scat_all_zones(1, k),
                             mean_intensity_.data() + f * transfer_zones_);
            if (engine_error_state.error_flag) return false;
        }
        return true;
    }

    const transfer_method& method_;
    const engine_array<double, 2>& dtau_;
    const engine_array<double, 2>& source_;
    photo_rate_pass& pass_;
    const double* edge1_;
    const double* edge2_;
    std::size_t transfer_zones_;
    std::vector<std::int32_t> block_;
    std::vector<double> energies_, weights_;
    std::vector<double> mean_intensity_, lambda_, flux_;
};

}  // namespace

void calc_rad_rates_nonlocal()
{
    const kinetics_settings_type& settings = kinetics_settings();
    if (settings.photo_exc_multiplier == 0.0 && settings.photo_iz_multiplier == 0.0) return;
    start_stop_timer(timer_slot_nonlocal_rates, 0);
    const transfer_method method = transfer_of_mesh();
    if (method.kind == transfer_kind::refused) {
        raise_numbered_error(" Bad value for <geometry_type>:  ", hydro_input_settings().grid.geometry_type, routine);
        return;
    }
    const std::int32_t n = rate_grid_count();
    if (!boundary_views_fit(n)) return;
    engine_array<double, 2> dtau("dtau_ortho");
    engine_array<double, 2> source("sfun_total");
    if (!allocate_zone_optics(n, dtau, source)) return;
    calc_line_prof_normals();
    if (engine_error_state.error_flag || !calc_rate_grid_zone_optics(n, dtau, source)) return;
    clear_rates();
    photo_rate_pass pass;
    if (!pass.prepare()) return;
    if (!rate_grid_sweep(method, dtau, source, pass).run(n)) return;
    normalise_line_photo_rates();
    start_stop_timer(timer_slot_nonlocal_rates, 1);
}
