#pragma once
// The module values the simulation-data input fills: the plasma module's
// counts and per-zone state, and the hot-electron setting kept with the
// rate coefficients.

#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"

#include <cstdint>

// Largest mass density of a material in a zone, g/cm^3: far beyond any
// laboratory plasma, and small enough that the number densities and rates
// made from it stay finite.
inline constexpr float largest_mass_density = 1.0e6f;

inline std::int32_t& plasma_num_zones() { return plasma_module().num_zones; }
inline std::int32_t& plasma_num_materials() { return plasma_module().num_materials; }
inline std::int32_t& plasma_num_opaque_emitters() { return plasma_module().num_opaque_emitters; }
inline std::int32_t& plasma_hot_elec_model() { return rate_coefs_module().hot_elec_model; }
inline engine_array<float, 2>& plasma_material_density() { return plasma_module().material_density; }
inline engine_array<float, 1>& plasma_elec_temperature() { return plasma_module().elec_temperature; }
inline engine_array<float, 1>& plasma_ion_temperature() { return plasma_module().ion_temperature; }
inline engine_array<float, 1>& plasma_rad_temperature() { return plasma_module().rad_temperature; }
inline engine_array<float, 1>& plasma_elec_density() { return plasma_module().elec_density; }
inline engine_array<std::int32_t, 1>& plasma_is_opaque_emitter() { return plasma_module().is_opaque_emitter; }
