#include "engine/los/zone_property_cache.h"

#include "engine/kinetics/zone_populations.h"
#include "engine/opacity/zone_opacities.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace fortran = didevod::fortran;

namespace {

zone_property_source installed_source = &popopc;
std::atomic<bool> caching{true};
std::int64_t fills = 0;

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
    installed_source = source != nullptr ? source : &popopc;
}

void popopc(std::int32_t zone, zone_radiative_properties& properties)
{
    if (zone < 1 || zone > plasma_module().num_zones) {
        raise_zone_out_of_range(zone);
        return;
    }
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

void zone_property_cache::clear()
{
    m_zones.clear();
    m_zones.shrink_to_fit();
}

bool zone_property_cache::fill(std::int32_t zone)
{
    if (find(zone) != nullptr)
        return true;
    auto properties = std::make_unique<zone_radiative_properties>();
    installed_source(zone, *properties);
    if (engine_error_state.error_flag)
        return false;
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

zone_property_cache& image_zone_properties()
{
    static zone_property_cache cache;
    return cache;
}

std::int64_t zone_property_fills()
{
    return fills;
}

void reset_zone_property_fills()
{
    fills = 0;
}
