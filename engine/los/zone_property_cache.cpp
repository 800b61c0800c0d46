/*
 * Keeps the radiative properties of zones once computed, and can compute several zones ahead on
 * worker threads. Results enter the cache through fill(), which takes a zone computed ahead,
 * replaying the effects held back during its computation, or else calls the installed source.
 * compute_ahead() only sets results aside: find() does not see them until fill() takes them, and
 * forget_ahead() drops the rest and restores their electron densities. Errors of the source are
 * read from the engine's error state. The source, the caching flag and the fill count are shared
 * by all caches.
 */
#include "engine/los/zone_property_cache.h"

#include "engine/kinetics/zone_populations.h"
#include "engine/opacity/zone_opacities.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_error.h"
#include "engine/state/engine_workers.h"
#include "engine/state/fortran_io.h"
#include "engine/state/held_item_effects.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "engine/state/worker_array_copies.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace fortran = didevod::fortran;

namespace {

zone_property_source installed_source = &popopc;
// The cache's own methods do not consult this flag; it is for their callers to ask.
std::atomic<bool> caching{true};
// A plain counter is enough for the workers of compute_ahead(), as they call the source directly
// and only fill() counts.
std::int64_t fills = 0;
// The first block of a cache's memory; each next one is larger.
constexpr std::size_t first_memory_block_bytes = std::size_t{1} << 20;

void raise_zone_out_of_range(std::int32_t zone)
{
    static const fortran::Format message(
        "('FATAL ERROR:  Zone index is out of range:  mzon =  ',I9,'  [Exception thrown in -popopc-]')");
    std::string text;
    fortran::write_formatted(text, message, {zone});
    raise_engine_error(engine_error_code_exception, text);
}

}  // namespace

void set_zone_property_source(zone_property_source source)
{
    // A null source brings back popopc.
    installed_source = source != nullptr ? source : &popopc;
}

// Computes the populations first, because the opacities are worked out from them. An error in
// between returns early with the opacity arrays untouched, so callers must look at the error flag
// before using the properties.
void popopc(std::int32_t zone, zone_radiative_properties& properties)
{
    if (zone < 1 || zone > plasma_module().num_zones) {
        raise_zone_out_of_range(zone);
        return;
    }
    // At least one entry, so that data() points at real storage even when there are no levels.
    std::vector<double> level_pop(static_cast<std::size_t>(std::max<std::int32_t>(atomic_module().num_levels, 1)),
                                  0.0);
    calc_pops_n_elec_dens(zone, properties.ne, level_pop.data());
    if (engine_error_state.error_flag)
        return;
    const std::size_t n = static_cast<std::size_t>(std::max(num_photon_energies, 0));
    properties.opacity.assign(n, 0.0);
    properties.emissivity.assign(n, 0.0);
    properties.scattering.assign(n, 0.0);
    const std::int32_t first_group = photon_mesh_results().spec_grid_min_mgo_group;
    const std::int32_t last_group = photon_mesh_results().spec_grid_max_mgo_group;
    calc_zone_opacities(zone, num_photon_energies, &photon_grid_module().photen(1), level_pop.data(), first_group,
                        last_group, properties.opacity.data(), properties.emissivity.data(),
                        properties.scattering.data(), nullptr, nullptr, nullptr);
}

void set_zone_property_caching(bool on)
{
    caching.store(on);
}

bool zone_property_caching()
{
    return caching.load();
}

// A zone computed ahead of its turn, with what its computation wrote and
// raised.
struct zone_property_cache::computed_zone {
    explicit computed_zone(std::pmr::memory_resource* memory) : properties(memory) {}
    std::int32_t zone = 0;
    std::int32_t slot = 0;
    zone_radiative_properties properties;
    held_item_effects effects;
    // The zone's density from before the computation, which forget_ahead() puts back if the result
    // is never taken.
    float elec_density_before = 0.0F;
};

// Defined here because destroying the held records needs the complete computed_zone, which is only
// declared in the class.
zone_property_cache::zone_property_cache() = default;
zone_property_cache::~zone_property_cache() = default;
zone_property_cache::zone_property_cache(zone_property_cache&&) noexcept = default;

// Holder 0 serves fill(), and holders 1 and up serve the worker slots, since a monotonic buffer
// must not be shared between threads. Such a buffer gives memory back only when it is destroyed,
// in clear() or with the cache. The pointer stays valid when m_memory grows, as the resources are
// held by pointer.
std::pmr::memory_resource* zone_property_cache::memory(std::size_t holder)
{
    if (holder >= m_memory.size())
        m_memory.resize(holder + 1);
    if (!m_memory[holder])
        m_memory[holder] = std::make_unique<std::pmr::monotonic_buffer_resource>(first_memory_block_bytes,
                                                                                 std::pmr::new_delete_resource());
    return m_memory[holder].get();
}

void zone_property_cache::clear()
{
    // The order matters: the records and zones hold arrays inside m_memory, so they must go before
    // the memory does.
    forget_ahead();
    m_zones.clear();
    m_zones.shrink_to_fit();
    m_memory.clear();
}

// Returns true when the zone is in the cache afterwards. On false nothing was stored or counted,
// and a later call computes the zone again.
bool zone_property_cache::fill(std::int32_t zone)
{
    if (find(zone) != nullptr)
        return true;
    std::unique_ptr<zone_radiative_properties> properties;
    if (zone >= 1 && static_cast<std::size_t>(zone) < m_ahead.size() && m_ahead[static_cast<std::size_t>(zone)]) {
        // Moving the record out uses it up, even if the replay fails, and keeps forget_ahead()
        // from undoing the density of a zone that was taken.
        const std::unique_ptr<computed_zone> computed = std::move(m_ahead[static_cast<std::size_t>(zone)]);
        if (!computed->effects.replay())
            return false;
        properties = std::make_unique<zone_radiative_properties>(std::move(computed->properties));
    } else {
        properties = std::make_unique<zone_radiative_properties>(memory(0));
        installed_source(zone, *properties);
        if (engine_error_state.error_flag)
            return false;
    }
    // The vector is indexed by the zone number itself, so zone 7 needs eight entries and entry 0
    // stays unused.
    if (static_cast<std::size_t>(zone) >= m_zones.size())
        m_zones.resize(static_cast<std::size_t>(zone) + 1);
    m_zones[static_cast<std::size_t>(zone)] = std::move(properties);
    ++fills;
    return true;
}

const zone_radiative_properties* zone_property_cache::find(std::int32_t zone) const
{
    if (zone < 1 || static_cast<std::size_t>(zone) >= m_zones.size())
        return nullptr;
    return m_zones[static_cast<std::size_t>(zone)].get();
}

// Works only as a head start: whatever is left out here, fill() computes in its turn.
void zone_property_cache::compute_ahead(const std::vector<std::int32_t>& zones)
{
    const module_plasma& plasma = plasma_module();
    m_ahead.resize(static_cast<std::size_t>(std::max(plasma.num_zones, 0)) + 1);
    std::vector<bool> listed(m_ahead.size(), false);
    std::vector<std::int32_t> to_compute;
    for (const std::int32_t zone : zones) {
        // A zone outside the mesh is left to fill(), which reports it.
        if (zone < 1 || zone > plasma.num_zones)
            continue;
        const auto at = static_cast<std::size_t>(zone);
        // For the list 3, 3, 5 with zone 5 already cached, only one zone 3 remains, and the test
        // below then leaves it to fill().
        if (listed[at] || m_ahead[at] || find(zone) != nullptr)
            continue;
        listed[at] = true;
        to_compute.push_back(zone);
    }
    if (to_compute.size() < 2 || !ready_zone_workers())
        return;
    worker_array_copies copies;
    add_zone_population_scratch(copies);
    add_zone_opacity_scratch(copies);
    const std::int64_t work = static_cast<std::int64_t>(to_compute.size()) * std::max(num_photon_energies, 1);
    const std::int32_t team = team_for_work(work, least_opacity_work_per_thread);
    if (team < 2 || !copies.start(team))
        return;
    std::vector<std::pmr::memory_resource*> slot_memory(static_cast<std::size_t>(team) + 1);
    // Slots count from 1. The memories are created before the threads start, because memory() may
    // resize m_memory.
    for (std::int32_t slot = 1; slot <= team; ++slot)
        slot_memory[static_cast<std::size_t>(slot)] = memory(static_cast<std::size_t>(slot));
    // Each zone's record is made by the thread that computes it: the records
    // of many zones are megabytes of fresh memory to fault in.
    std::vector<std::unique_ptr<computed_zone>> computed(to_compute.size());
    for_each_item(static_cast<std::int64_t>(computed.size()), team, [&](std::int64_t item, std::int32_t slot) {
        // Items skipped after an abort request leave null records, which the loops below pass
        // over.
        if (abort_request_pending())
            return;
        auto c = std::make_unique<computed_zone>(slot_memory[static_cast<std::size_t>(slot)]);
        c->zone = to_compute[static_cast<std::size_t>(item)];
        const worker_slot_scope in_slot(slot);
        c->slot = slot;
        // Read before the source runs, as the computation may change it.
        c->elec_density_before = plasma.elec_density(c->zone);
        {
            // The scope ends before the record is moved away, so the effects are held for exactly
            // the source's run.
            const held_item_effects::scope held(c->effects);
            installed_source(c->zone, c->properties);
        }
        computed[static_cast<std::size_t>(item)] = std::move(c);
    });
    // The arrays of the slot that computed the last zone are adopted, as that zone would also come
    // last if they were computed in turn.
    if (!abort_request_pending() && computed.back())
        copies.adopt(computed.back()->slot);
    for (std::unique_ptr<computed_zone>& c : computed)
        if (c)
            m_ahead[static_cast<std::size_t>(c->zone)] = std::move(c);
}

void zone_property_cache::forget_ahead()
{
    for (std::unique_ptr<computed_zone>& c : m_ahead) {
        // Records already taken by fill() are null here, so those zones keep their computed
        // densities.
        if (c)
            plasma_module().elec_density(c->zone) = c->elec_density_before;
        c = nullptr;
    }
}

zone_property_cache& image_zone_properties()
{
    static zone_property_cache cache;
    return cache;
}

// Counts the zones stored by all caches since the last reset; lookups of cached zones and failed
// fills do not count.
std::int64_t zone_property_fills()
{
    return fills;
}

void reset_zone_property_fills()
{
    fills = 0;
}
