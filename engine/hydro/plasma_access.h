#pragma once
// The plasma-module values the simulation-data input fills, reached through
// one small set of accessors.
//
// PLACEHOLDER until the plasma module (engine/state/module_plasma*) lands:
// these are stand-ins with the module's names, types and extents, kept in
// this library only. They are replaced by forwards to the module.

#include "engine/state/engine_array.h"

#include <cstdint>

struct hydro_plasma_standin_type {
    std::int32_t num_zones = 0;
    std::int32_t num_materials = 0;
    std::int32_t hot_elec_model = 0;
    std::int32_t num_opaque_emitters = 0;
    engine_array<float, 2> material_density{"material_density"};  // (num_materials, num_zones)
    engine_array<float, 1> elec_temperature{"elec_temperature"};
    engine_array<float, 1> ion_temperature{"ion_temperature"};
    engine_array<float, 1> rad_temperature{"rad_temperature"};
    engine_array<float, 1> elec_density{"elec_density"};
    engine_array<std::int32_t, 1> is_opaque_emitter{"is_opaque_emitter"};
};

hydro_plasma_standin_type& hydro_plasma_standin();

inline std::int32_t& plasma_num_zones() { return hydro_plasma_standin().num_zones; }
inline std::int32_t& plasma_num_materials() { return hydro_plasma_standin().num_materials; }
inline std::int32_t& plasma_hot_elec_model() { return hydro_plasma_standin().hot_elec_model; }
inline std::int32_t& plasma_num_opaque_emitters() { return hydro_plasma_standin().num_opaque_emitters; }
inline engine_array<float, 2>& plasma_material_density() { return hydro_plasma_standin().material_density; }
inline engine_array<float, 1>& plasma_elec_temperature() { return hydro_plasma_standin().elec_temperature; }
inline engine_array<float, 1>& plasma_ion_temperature() { return hydro_plasma_standin().ion_temperature; }
inline engine_array<float, 1>& plasma_rad_temperature() { return hydro_plasma_standin().rad_temperature; }
inline engine_array<float, 1>& plasma_elec_density() { return hydro_plasma_standin().elec_density; }
inline engine_array<std::int32_t, 1>& plasma_is_opaque_emitter() { return hydro_plasma_standin().is_opaque_emitter; }
