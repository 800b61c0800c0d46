#pragma once
// The working storage of one build of the photon-energy mesh
// (module_meshhv_lm) and the kinds of its points. alloc_meshhv_lm
// (re)allocates the fixed arrays at the start of every build for the
// species and the active model's transitions, zero-filled, and reports a
// failure as engine error 9000 naming "alloc_meshhv_lm"; dealloc_meshhv_lm
// releases every array and detaches the views, leaving the target grid
// alone.

#include "engine/state/module_meshhv_lm.h"

#include <cstdint>

// Point tags, by kind of point; tag / 16 + 1 is the deletion priority.
namespace mesh_tag {
inline constexpr std::int32_t continuum = 1;
inline constexpr std::int32_t backlighter = 2;
inline constexpr std::int32_t extra_energy = 3;
inline constexpr std::int32_t response_fn = 6;
}  // namespace mesh_tag

// Line merger types and edge merger types.
namespace merger_type {
inline constexpr std::int32_t isolated_line = 1;
inline constexpr std::int32_t merged_line = 2;
inline constexpr std::int32_t line_sequence = 3;
inline constexpr std::int32_t uta = 4;
inline constexpr std::int32_t isolated_edge = 1;
inline constexpr std::int32_t merged_edge = 2;
}  // namespace merger_type

inline constexpr std::int32_t max_uta_free_lines = 200;   // more lines in a merger make a UTA
inline constexpr std::int32_t max_mesh_attempts = 50;
inline constexpr std::int32_t max_backlighter_mesh_points = 80000;

void alloc_meshhv_lm();
void dealloc_meshhv_lm();
