#include "engine/los/los_driver.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/los/detector_signals.h"
#include "engine/los/detector_spectra.h"
#include "engine/los/detector_values.h"
#include "engine/los/e_dens_diagnostics.h"
#include "engine/los/grid_intersection.h"
#include "engine/los/image_plane_files.h"
#include "engine/los/los_transfer.h"
#include "engine/los/spectra_and_images.h"
#include "engine/los/zone_property_cache.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/step_checks.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_plasma.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace fortran = didevod::fortran;

namespace {

constexpr std::int32_t info_kind_los_start = 12;
constexpr std::int32_t info_kind_segment_done = 15;
constexpr std::int32_t info_kind_ray_points = 19;
constexpr std::int32_t info_kind_ray_count = 32;
constexpr std::int32_t info_kind_ray_done = 33;
constexpr double smallest_pixel_value = 1.0e-15;
// Zones denser than this (electrons per cm^3, compared in single precision)
// get the electron-density diagnostics.
constexpr float dense_zone_electrons = 1.0e14f;

std::atomic<std::int32_t> block_per_thread{8};

// Work that outweighs waking a thread for it: segment-energies of transfer
// along the rays. A segment-energy takes some 15 ns, and a team costs up to
// a millisecond more than the work alone when its workers have slept long
// (measured: the non-local example's 24,615 segment-energies, 0.4 ms on one
// thread, took 1.3 ms on two and 2 ms on six), so a member's share is a
// couple of milliseconds of work.
constexpr std::int64_t least_segment_energies_per_thread = 131072;
// A ray's transfer may be cut into spans of photon energies, none narrower
// than this: the energies of a span are computed together, segment after
// segment.
constexpr std::int32_t least_energies_per_span = 64;

// Posts that a computation done ahead made, kept for the place the serial
// order gives them: ray, and segment (0 for the ray's end points).
struct held_posts {
    std::int32_t ray = 0;
    std::int32_t segment = 0;
    captured_engine_posts posts;
};

struct held_failure {
    bool held = false;
    std::int32_t ray = 0;
    std::int32_t segment = 0;
    engine_error_record record;
};

struct ray_work {
    los_point start{};
    los_point end{};
    line_of_sight_trace trace;
    zone_property_cache own_zones;  // the ray's zones when nothing is cached
    ray_diagnostic_integrands diagnostics;
    ray_spectra spectra;  // from its transfer to its detection
    kept_depths depths;   // of the prime ray
    ray_detection detection;

    const zone_property_cache& zones() const
    {
        return zone_property_caching() ? image_zone_properties() : own_zones;
    }
};

struct los_work {
    std::int32_t los = 0;
    std::vector<ray_work> rays;
    std::int32_t rays_ready = 0;  // rays before the first failure
    std::vector<held_posts> posts;
    held_failure failure;
    los_signals signals;
    prime_ray_record prime;
};

// Lines of sight first .. first + work.size() - 1, computed ahead; the
// next call commits `next`.
struct los_block {
    std::int32_t first = 0;
    std::int32_t next = 0;
    std::vector<los_work> work;

    bool holds(std::int32_t los) const
    {
        return !work.empty() && los == next && los < first + static_cast<std::int32_t>(work.size());
    }
};

los_block& pending_block()
{
    static los_block block;
    return block;
}

bool host_posts()
{
    return aplication_name == 1;
}

// Runs `step` in the simulation thread ahead of its turn: its posts are
// held for (ray, segment) and an error it raises is held there and cleared.
// False after an error.
template <typename Step>
bool run_ahead(los_work& work, std::int32_t ray, std::int32_t segment, Step step)
{
    held_posts held{ray, segment, {}};
    capture_engine_posts(&held.posts);
    step();
    capture_engine_posts(nullptr);
    if (!held.posts.empty())
        work.posts.push_back(std::move(held));
    if (!engine_error_state.error_flag)
        return true;
    work.failure = {true, ray, segment, engine_error_state};
    engine_error_state = engine_error_record{};
    return false;
}

void raise_bad_los_index(std::int32_t los)
{
    const std::string text = " Exception thrown in -calc_los_props-:  Bad LOS index\\n Line of sight index =   " +
                             std::to_string(los);
    raise_engine_error(engine_error_code_exception, text);
}

// The counts the lines of sight index their arrays with.
bool counts_fit()
{
    const detector_values_type& detector = detector_values();
    if (detector.num_rays_per_los < 1) {
        raise_bad_value("calc_los_props", "num_rays_per_los");
        return false;
    }
    if (detector.image_projection_type >= 2 &&
        (detector.num_rays_per_los > detector.num_bl_source_pts ||
         detector.num_rays_per_los > detector.bl_spatial_profile.extent(1) ||
         detector.num_rays_per_los > detector.bl_source_grid_area.extent(1))) {
        raise_bad_value("calc_los_props", "i_ray");
        return false;
    }
    const detector_spectra_type& spectra = detector_spectra();
    const std::int32_t extra = spectral_settings().num_extra_photon_energies;
    const auto index_fits = [&](std::int32_t n) {
        const std::int32_t p = spectra.extra_photon_energy_index[static_cast<std::size_t>(n)];
        return p >= 1 && p <= num_photon_energies;
    };
    if (extra < 0 || extra > max_extra_photon_energies) {
        raise_bad_value("calc_los_props", "extra_photon_energy_index");
        return false;
    }
    for (std::int32_t n = 0; n < extra; ++n) {
        if (!index_fits(n)) {
            raise_bad_value("calc_los_props", "extra_photon_energy_index");
            return false;
        }
    }
    return true;
}

bool find_end_points(los_work& work)
{
    for (std::int32_t r = 1; r <= static_cast<std::int32_t>(work.rays.size()); ++r) {
        ray_work& ray = work.rays[static_cast<std::size_t>(r - 1)];
        std::int32_t los = work.los;
        std::int32_t index = r;
        if (!run_ahead(work, r, 0, [&] { get_los_end_points(los, index, ray.start, ray.end); })) {
            work.rays_ready = r - 1;
            return false;
        }
    }
    work.rays_ready = static_cast<std::int32_t>(work.rays.size());
    return true;
}

void trace_rays(std::vector<los_work>& block)
{
    std::vector<std::pair<los_work*, ray_work*>> rays;
    for (los_work& work : block)
        for (std::int32_t r = 0; r < work.rays_ready; ++r)
            rays.emplace_back(&work, &work.rays[static_cast<std::size_t>(r)]);
    const spatial_grid_settings& grid = hydro_input_settings().grid;
    const auto count = static_cast<std::int64_t>(rays.size());
    for_each_item(count, team_for_traces(count), [&](std::int64_t k, std::int32_t) {
        if (abort_request_pending())
            return;
        auto [work, ray] = rays[static_cast<std::size_t>(k)];
        ray->trace = trace_line_of_sight(work->los, max_crossings_per_los, grid.input_data_type,
                                         grid.num_repeating_sectors, ray->start, ray->end);
    });
}

// The zones the block's rays cross, in the order fill_zones meets them, up
// to the first ray whose intersection failed, computed ahead on the
// engine's threads when zones are cached. Not while the electron-density
// diagnostics run: their neighbour densities change the state a zone's
// later computation starts from, so the zones are computed in their turn.
void compute_zones_ahead(const std::vector<los_work>& block)
{
    const detector_settings_type& diagnostics = detector_settings();
    if (!zone_property_caching() || diagnostics.schlieren_on || diagnostics.shadowgraphy_on)
        return;
    std::vector<std::int32_t> zones;
    for (const los_work& work : block) {
        for (std::int32_t r = 0; r < work.rays_ready; ++r) {
            const line_of_sight_trace& trace = work.rays[static_cast<std::size_t>(r)].trace;
            if (trace.code != 0) {
                image_zone_properties().compute_ahead(zones);
                return;
            }
            for (std::int32_t s = 0; s < trace.count - 1; ++s)
                if (trace.zones[static_cast<std::size_t>(s)] > 0)
                    zones.push_back(trace.zones[static_cast<std::size_t>(s)]);
        }
    }
    image_zone_properties().compute_ahead(zones);
}

// The zones of the line of sight's rays in the order the serial code meets
// them; false at the first failure (a failed intersection is raised in
// its turn, a failed zone is held) and at a pending abort request.
bool fill_zones(los_work& work)
{
    const module_plasma& plasma = plasma_module();
    const std::int32_t ready = work.rays_ready;
    for (std::int32_t r = 1; r <= ready; ++r) {
        ray_work& ray = work.rays[static_cast<std::size_t>(r - 1)];
        if (ray.trace.code != 0) {
            work.rays_ready = r - 1;
            return false;
        }
        zone_property_cache& zones = zone_property_caching() ? image_zone_properties() : ray.own_zones;
        const std::size_t segments = static_cast<std::size_t>(std::max(ray.trace.count - 1, 0));
        ray.diagnostics.schlieren.assign(segments, 0.0);
        ray.diagnostics.shadowgraphy.assign(segments, 0.0);
        for (std::int32_t s = 1; s <= ray.trace.count - 1; ++s) {
            if (abort_request_pending()) {
                work.rays_ready = r - 1;
                return false;
            }
            const std::int32_t z = ray.trace.zones[static_cast<std::size_t>(s - 1)];
            if (z <= 0)
                continue;
            const auto compute = [&] {
                if (!zones.fill(z))
                    return;
                if (!plasma.elec_density.allocated() || z > plasma.elec_density.extent(1))
                    return;
                const float ne = plasma.elec_density(z);
                if (ne > dense_zone_electrons)
                    calc_e_dens_diag_integrands(z, s, ne, ray.trace.positions, ray.diagnostics);
            };
            if (!run_ahead(work, r, s, compute)) {
                work.rays_ready = r - 1;
                return false;
            }
        }
    }
    return ready == static_cast<std::int32_t>(work.rays.size());
}

std::vector<double> back_intensity(std::int32_t ray)
{
    const detector_spectra_type& spectra = detector_spectra();
    const detector_values_type& detector = detector_values();
    const std::int32_t n = num_photon_energies;
    std::vector<double> back(static_cast<std::size_t>(n));
    const bool spot = detector.image_projection_type == 2 || detector.image_projection_type == 3;
    for (std::int32_t i = 1; i <= n; ++i) {
        back[static_cast<std::size_t>(i - 1)] = spectra.spec_intens_back_boundary(i);
        if (spot)
            back[static_cast<std::size_t>(i - 1)] *= detector.bl_spatial_profile(ray);
    }
    return back;
}

std::vector<segment_properties> segments_of(const ray_work& ray)
{
    const bool emitters = plasma_module().num_opaque_emitters > 0;
    const engine_array<std::int32_t, 1>& opaque = hydro_zone_module().zone_is_opaque;
    std::vector<segment_properties> segments(static_cast<std::size_t>(std::max(ray.trace.count - 1, 0)));
    for (std::size_t j = 0; j < segments.size(); ++j) {
        const std::int32_t z = ray.trace.zones[j];
        const zone_radiative_properties* p = ray.zones().find(z);
        if (p == nullptr)
            continue;
        segments[j] = {p->opacity.data(), p->emissivity.data(), p->scattering.data(),
                       emitters && z >= 1 && opaque(z) == 1};
    }
    return segments;
}

// The photon energies (0-based) of the prime ray's optical depths.
std::vector<std::int32_t> extra_energy_indices()
{
    std::vector<std::int32_t> indices;
    for (std::int32_t e = 0; e < spectral_settings().num_extra_photon_energies; ++e)
        indices.push_back(detector_spectra().extra_photon_energy_index[static_cast<std::size_t>(e)] - 1);
    return indices;
}

void keep_prime_ray(const ray_work& ray, const ray_spectra& spectra, kept_depths& depths, prime_ray_record& prime)
{
    prime.npts = ray.trace.count;
    prime.zones = ray.trace.zones;
    prime.positions = ray.trace.positions;
    prime.intensity_to_detector.clear();
    for (const std::int32_t p : depths.energies)
        prime.intensity_to_detector.push_back(spectra.total[static_cast<std::size_t>(p)]);
    prime.dtau = std::move(depths.rows);
    prime.schlieren_integrand = ray.diagnostics.schlieren;
    prime.shadowgraphy_integrand = ray.diagnostics.shadowgraphy;
}

// The worker-thread parts of a line of sight read engine state only: the
// spectra of each ready ray are sized, then computed span by span of photon
// energies, then detected ray after ray in their order; an abort request
// leaves the rest undone.
void size_spectra(ray_work& ray, bool prime)
{
    ray.depths = kept_depths{prime ? extra_energy_indices() : std::vector<std::int32_t>{}, {}};
    size_ray_spectra(num_photon_energies, ray.trace.count, ray.spectra, prime ? &ray.depths : nullptr);
}

void transfer_span(ray_work& ray, std::int32_t r, photon_energy_span energies)
{
    spect1_energies(energies, ray.trace.count, ray.trace.positions.data(), segments_of(ray), back_intensity(r),
                    ray.spectra, r == 1 ? &ray.depths : nullptr);
}

void detect_los(los_work& work)
{
    const detector_values_type& detector = detector_values();
    work.signals = los_signals{};
    work.signals.flxxrd.assign(static_cast<std::size_t>(detector.num_xrd_filter_files), 0.0);
    work.signals.intensity_xrd = work.signals.flxxrd;
    work.signals.flxffc.assign(static_cast<std::size_t>(detector.num_framing_camera_filter_files), 0.0);
    work.signals.intensity_ffc = work.signals.flxffc;
    for (std::int32_t r = 1; r <= work.rays_ready; ++r) {
        if (abort_request_pending())
            return;
        ray_work& ray = work.rays[static_cast<std::size_t>(r - 1)];
        if (r == 1)
            keep_prime_ray(ray, ray.spectra, ray.depths, work.prime);
        detect_ray_signals(work.los, r, ray.spectra, ray.detection, work.signals);
        ray.spectra = ray_spectra{};
        ray.own_zones.clear();
    }
}

// Drops the block that an abort request left undone; false.
bool drop_block(los_block& block)
{
    block.work.clear();
    return false;
}

// The block of lines of sight from `first` with their end points, up to the
// first line of sight whose end points failed.
void find_block_end_points(los_block& block, std::int32_t first)
{
    const int threads = engine_thread_count();
    const std::int32_t num_los = detector_values().num_los;
    const std::int32_t size = std::min<std::int64_t>(static_cast<std::int64_t>(threads) * block_per_thread.load(),
                                                     num_los - first + 1);
    block.first = first;
    block.next = first;
    block.work.clear();
    block.work.resize(static_cast<std::size_t>(size));
    std::size_t ends = block.work.size();
    for (std::size_t k = 0; k < block.work.size(); ++k) {
        los_work& work = block.work[k];
        work.los = first + static_cast<std::int32_t>(k);
        work.rays.resize(static_cast<std::size_t>(detector_values().num_rays_per_los));
        if (!find_end_points(work)) {
            ends = k + 1;
            break;
        }
    }
    block.work.resize(ends);
}

// The zones of the block's lines of sight, up to the first that fails.
void fill_block_zones(los_block& block)
{
    compute_zones_ahead(block.work);
    for (std::size_t k = 0; k < block.work.size(); ++k) {
        if (!fill_zones(block.work[k])) {
            block.work.resize(k + 1);
            break;
        }
    }
    image_zone_properties().forget_ahead();
}

// A ready ray of the block: r is its index in its line of sight (1 for the
// prime ray).
struct ready_ray {
    ray_work* ray = nullptr;
    std::int32_t r = 0;
};

// A ray's span of photon energies to transfer.
struct transfer_piece {
    ready_ray ray;
    photon_energy_span energies;
};

std::vector<ready_ray> ready_rays(std::vector<los_work>& block)
{
    std::vector<ready_ray> rays;
    for (los_work& work : block)
        for (std::int32_t r = 1; r <= work.rays_ready; ++r)
            rays.push_back({&work.rays[static_cast<std::size_t>(r - 1)], r});
    return rays;
}

// The spans that each of `left` rays is cut into so that their pieces fill
// whole rounds of a team of `team`, at least one piece per member, as far
// as `most` spans allow.
std::int64_t spans_of_rays_left(std::int64_t left, std::int32_t team, std::int64_t most)
{
    for (std::int64_t spans = (team + left - 1) / left; spans < most; ++spans)
        if (left * spans % team == 0)
            return spans;
    return most;
}

// The rays whole as long as there is one for every member of the team, and
// the rays left over cut into spans that the whole team shares. A span walks
// the ray's segments once more for its energies only, and such narrow reads
// of every zone's spectra cost far more per energy than whole ones (at
// 20,000 zones and 8 threads, 9 rays cut into 8 spans each took 2.5 times
// the processor time of whole rays): only the rays that would leave members
// idle are cut. Whole rays come first, so that the spans fill the last round.
std::vector<transfer_piece> transfer_pieces(const std::vector<ready_ray>& rays, std::int32_t team)
{
    const std::int32_t n = std::max(num_photon_energies, 0);
    const auto count = static_cast<std::int64_t>(rays.size());
    const std::int64_t whole = count / team * team;
    const std::int64_t left = count - whole;
    const std::int64_t spans =
        left > 0 ? spans_of_rays_left(left, team, std::max<std::int64_t>(n / least_energies_per_span, 1)) : 1;
    std::vector<transfer_piece> pieces;
    for (std::int64_t k = 0; k < whole; ++k)
        pieces.push_back({rays[static_cast<std::size_t>(k)], {0, n}});
    for (std::int64_t k = whole; k < count; ++k) {
        for (std::int64_t s = 0; s < spans; ++s) {
            const auto first = static_cast<std::int32_t>(n * s / spans);
            const auto end = static_cast<std::int32_t>(n * (s + 1) / spans);
            pieces.push_back({rays[static_cast<std::size_t>(k)], {first, end - first}});
        }
    }
    return pieces;
}

void transfer_block(los_block& block)
{
    const std::vector<ready_ray> rays = ready_rays(block.work);
    std::int64_t segments = 0;
    for (const ready_ray& ray : rays)
        segments += std::max(ray.ray->trace.count - 1, 0);
    const std::int64_t work = segments * std::max(num_photon_energies, 1);
    const std::int32_t team = team_for_work(work, least_segment_energies_per_thread);
    const std::vector<transfer_piece> pieces = transfer_pieces(rays, team);
    const std::int64_t counts[] = {static_cast<std::int64_t>(rays.size()), static_cast<std::int64_t>(pieces.size()),
                                   static_cast<std::int64_t>(block.work.size())};
    for_each_phased_item(counts, team, [&](std::size_t phase, std::int64_t item, std::int32_t) {
        if (abort_request_pending())
            return;
        const auto k = static_cast<std::size_t>(item);
        if (phase == 0)
            size_spectra(*rays[k].ray, rays[k].r == 1);
        else if (phase == 1)
            transfer_span(*pieces[k].ray.ray, pieces[k].ray.r, pieces[k].energies);
        else
            detect_los(block.work[k]);
    });
}

// Prepares the lines of sight first .. of a block: end points and zones in
// the simulation thread, intersections and transfer in the workers. The
// block ends at the first line of sight that fails. False when an abort
// request left it undone: once it is pending no thread begins another ray
// or zone, and the block is dropped.
bool prepare_block(std::int32_t first)
{
    los_block& block = pending_block();
    find_block_end_points(block, first);
    trace_rays(block.work);
    if (abort_request_pending())
        return drop_block(block);
    fill_block_zones(block);
    if (abort_request_pending())
        return drop_block(block);
    transfer_block(block);
    if (abort_request_pending())
        return drop_block(block);
    return true;
}

void deliver_posts_at(los_work& work, std::int32_t ray, std::int32_t segment)
{
    for (held_posts& held : work.posts)
        if (held.ray == ray && held.segment == segment)
            deliver_captured_posts(held.posts);
}

bool failure_at(const los_work& work, std::int32_t ray, std::int32_t segment)
{
    return work.failure.held && work.failure.ray == ray && work.failure.segment == segment;
}

void post_int(std::int32_t kind, std::int32_t value)
{
    if (host_posts())
        PostInfoMessageInt(kind, "", value);
}

void report_zone_failure(std::int32_t segment, std::int32_t zone)
{
    static const fortran::Format line("('Exception reported in -getopc-:  ipt, mzon = ',2I7)");
    fortran::write_formatted(main_output_unit, line, {segment, zone});
    export_engine_error();
}

// The segments of a ray in their turn; false when the line of sight ends.
bool commit_segments(los_work& work, std::int32_t r)
{
    const ray_work& ray = work.rays[static_cast<std::size_t>(r - 1)];
    for (std::int32_t s = 1; s <= ray.trace.count - 1; ++s) {
        std::int32_t request = 0;
        GetAbortFlag(request);
        if (request > 0) {
            report_user_abort(request);
            return false;
        }
        deliver_posts_at(work, r, s);
        if (failure_at(work, r, s)) {
            engine_error_state = work.failure.record;
            report_zone_failure(s, ray.trace.zones[static_cast<std::size_t>(s - 1)]);
            return false;
        }
        post_int(info_kind_segment_done, s);
    }
    std::int32_t request = 0;
    if (host_posts())
        GetAbortFlag(request);
    return request <= 0;
}

void add_run_totals(const los_signals& signals)
{
    detector_values_type& detector = detector_values();
    detector_filter_arrays_type& filters = detector_filter_arrays();
    detector.total_detector_flux += signals.total_increment;
    for (std::size_t k = 0; k < signals.flxxrd.size(); ++k) {
        const std::int32_t m = static_cast<std::int32_t>(k + 1);
        detector.tf_xrd(m) += signals.flxxrd[k];
        filters.flxxrd(m) = signals.flxxrd[k];
        filters.intensity_xrd(m) = signals.intensity_xrd[k];
    }
    for (std::size_t k = 0; k < signals.flxffc.size(); ++k) {
        const std::int32_t m = static_cast<std::int32_t>(k + 1);
        detector.tf_ffc(m) += signals.flxffc[k];
        filters.flxffc(m) = signals.flxffc[k];
        filters.intensity_ffc(m) = signals.intensity_ffc[k];
    }
}

// The line of sight's turn: its events, the failures held back at their
// places, the image spectra, records and totals. False when it ended early.
bool commit_los(los_work& work, std::int32_t& num_prime_pts, double& pixel_value)
{
    const std::int32_t rays = static_cast<std::int32_t>(work.rays.size());
    post_int(info_kind_los_start, work.los);
    post_int(info_kind_ray_count, rays);
    for (std::int32_t r = 1; r <= rays; ++r) {
        deliver_posts_at(work, r, 0);
        if (failure_at(work, r, 0)) {
            engine_error_state = work.failure.record;
            return false;
        }
        const ray_work& ray = work.rays[static_cast<std::size_t>(r - 1)];
        if (ray.trace.code != 0) {
            raise_line_trace_failure(ray.trace);
            return false;
        }
        if (r == 1)
            num_prime_pts = ray.trace.count;
        if (ray.trace.count > 0) {
            post_int(info_kind_ray_points, ray.trace.count);
            if (!commit_segments(work, r))
                return false;
        }
        if (ray.detection.bad_shape)
            raise_bad_detector_shape();
        add_ray_to_image_spectra(work.los, ray.detection);
        post_int(info_kind_ray_done, r);
    }
    write_detector_image_record(work.los, work.prime, work.signals);
    write_iso_surface_record(work.los, work.prime);
    add_run_totals(work.signals);
    pixel_value = std::max(work.signals.pixel_signal, smallest_pixel_value);
    if (host_posts())
        PostInfoValues(info_kind_image_pixel, "", work.los, -1, -1, pixel_value);
    return true;
}

void start_image_phase()
{
    pending_block().work.clear();
    image_zone_properties().clear();
    forget_e_dens_zones();
    reset_zone_property_fills();
}

}  // namespace

void calc_los_props(std::int32_t los, std::int32_t& num_prime_pts, double& pixel_value)
{
    reset_engine_message_buffer();
    const std::int32_t num_los = detector_values().num_los;
    if (los < 1 || los > num_los) {
        raise_bad_los_index(los);
        export_engine_error();
        return;
    }
    los_block& block = pending_block();
    if (los == 1)
        start_image_phase();
    if (!block.holds(los)) {
        if (!counts_fit()) {
            export_engine_error();
            return;
        }
        if (!prepare_block(los)) {
            abort_requested();  // answers the request that left the block undone
            return;
        }
    }
    los_work& work = block.work[static_cast<std::size_t>(los - block.first)];
    block.next = los + 1;
    const bool committed = commit_los(work, num_prime_pts, pixel_value);
    if (!committed || los == num_los)
        block.work.clear();
    if (los == num_los)
        image_zone_properties().clear();
}

void set_los_block_size(std::int32_t n)
{
    block_per_thread.store(std::max(n, 1));
}
