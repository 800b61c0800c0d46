#pragma once
// The switch of the active atomic model. The engine reads and writes the
// active model through views without the model suffix (`energy`, `etrans`,
// `hvedge`, ...) and the count views `num_levels` and `num_trans`; the
// switch points them at the population model (0) or the spectral model (1).
// No data is copied: a view is its target, so writing through it writes the
// selected model, and a view keeps following its target when the target is
// allocated again.
//
//   set_active_model_module_atomic  the level views (and `autott`,
//                                   `floyld`) and both count views.
//   set_active_model_module_atrans  the transition, rate-table and
//                                   photoionisation views; a view whose
//                                   condition is false (`pix_value` without
//                                   tabulated cross sections, the collision
//                                   cross sections without hot electrons,
//                                   the proton tables) keeps its target.
//   set_active_atomic_model         both, with the same model.
//   associate_collapse_views        `scindx`, `scconf`, `scsplt` and
//                                   `scconf_etd`, which the level collapse
//                                   points at the model it collapses; the
//                                   switch never moves them.
// Any model other than 0 or 1 changes nothing and reports nothing.

#include <cstdint>

void set_active_atomic_model(const std::int32_t& model);
void set_active_model_module_atomic(const std::int32_t& model);
void set_active_model_module_atrans(const std::int32_t& model);
void associate_collapse_views(const std::int32_t& model);
