#pragma once
// The radiative properties of the zones the lines of sight cross, computed
// once per zone in a time step's image phase and read by every ray that
// crosses the zone.
//
// popopc(zone, properties): the zone's populations and electron density
//   (calc_pops_n_elec_dens), then its opacity, emissivity and scattering on
//   the spectral grid (calc_zone_opacities with the grid's multigroup
//   range). A zone outside 1..num_zones raises 9999 "FATAL ERROR:  Zone
//   index is out of range:  mzon =  " + I9 + "  [Exception thrown in
//   -popopc-]". Errors of the callees stay raised.
// zone_property_cache: zone -> properties. fill(zone) computes a zone not
//   yet held through the installed source (popopc unless a test installs
//   another; nullptr restores it) and returns false after an engine error;
//   find(zone) is nullptr for a zone not held. Reading is safe from worker
//   threads while nothing fills. clear() frees every zone.
//   compute_ahead(zones): computes the listed zones that are neither held
//   nor computed ahead on a team of threads, each thread in a worker slot
//   with its own copies of the module arrays a zone's computation writes
//   (add_zone_population_scratch, add_zone_opacity_scratch), holding what
//   each zone writes to the output units and the errors it raises; the
//   module arrays are left as the last listed zone's computation leaves
//   them. fill() of such a zone then writes and raises them, in its turn,
//   and holds the zone unless it raised an error: the output and the errors
//   are those of computing the zones when they are filled. While an abort
//   request is pending (abort_request_pending) the threads begin no more
//   zones and the module arrays are left as they were: the step is ending,
//   and the zones not computed are left to fill().
//   forget_ahead() drops the zones computed ahead and never filled, giving
//   them back the electron density they had before.
//   The zones' arrays come from blocks of memory the cache holds until
//   clear(), one series of blocks for fill() and one for each worker slot:
//   allocated one by one, a step's arrays are as many frees at clear(), on
//   the run's thread while the workers wait, and each array grows the
//   allocator's heap by a page.
// set_zone_property_caching(false) keeps each zone only for the ray that
//   computed it (the cost without the cache; for measurements).

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

struct zone_radiative_properties {
    explicit zone_radiative_properties(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : opacity(memory), emissivity(memory), scattering(memory)
    {
    }
    std::pmr::vector<double> opacity;
    std::pmr::vector<double> emissivity;
    std::pmr::vector<double> scattering;
    double ne = 0.0;
};

using zone_property_source = void (*)(std::int32_t zone, zone_radiative_properties& properties);
void set_zone_property_source(zone_property_source source);
void popopc(std::int32_t zone, zone_radiative_properties& properties);

void set_zone_property_caching(bool on);
bool zone_property_caching();

class zone_property_cache {
public:
    zone_property_cache();
    ~zone_property_cache();
    zone_property_cache(zone_property_cache&&) noexcept;
    zone_property_cache& operator=(zone_property_cache&&) = delete;
    void clear();
    bool fill(std::int32_t zone);
    const zone_radiative_properties* find(std::int32_t zone) const;
    void compute_ahead(const std::vector<std::int32_t>& zones);
    void forget_ahead();

private:
    struct computed_zone;
    std::pmr::memory_resource* memory(std::size_t holder);
    // [0] for fill(), [slot] for compute_ahead; before the zones, which give
    // their arrays back to it when they go.
    std::vector<std::unique_ptr<std::pmr::monotonic_buffer_resource>> m_memory;
    std::vector<std::unique_ptr<zone_radiative_properties>> m_zones;
    std::vector<std::unique_ptr<computed_zone>> m_ahead;  // by zone
};
zone_property_cache& image_zone_properties();

// Zones computed by any cache since the last reset (simulation thread).
std::int64_t zone_property_fills();
void reset_zone_property_fills();
