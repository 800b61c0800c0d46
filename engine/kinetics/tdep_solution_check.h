#pragma once
// The cross-check of the stiff integrator's populations against the own
// integrator's.
//
// check_tdep_popul_solution(t0, n, yA, yB): yA(1..n) from the stiff
// integrator, yB(1..n) from the own one. A level with yA >= 1e-6 disagrees
// when max(yB/yA, yA/yB) exceeds the ratio allowed for its population (1.1
// from 0.1 up, 1.2 from 0.01, 1.3 from 0.001, 1.5 from 1e-4, 1.7 from 1e-5,
// 2.0 below); the level with the largest ratio is reported. In a
// time-dependent run the first seven disagreements of the run are written to
// the engine log and posted to the user as a warning (status code 1); the
// count lives in the run's warning counts, which every run start clears.

#include <cstdint>

// Slot of engine_warning_counts that counts these warnings.
inline constexpr int tdep_solver_warning_slot = 61;
inline constexpr int max_tdep_solver_warnings = 7;

void check_tdep_popul_solution(const double& t0, const std::int32_t& n, const double* yA, const double* yB);
