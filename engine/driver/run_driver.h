#pragma once
// The engine's run driver, called by the simulation thread.
//
//   initialize_simulation(t, status)  prepares a run: run header, input
//       store, simulation and atomic data. status 0 on success, 1 otherwise;
//       a failure of the store ends the whole run (control code 1), one of
//       the data input only time index t (code 2).
//   run_time_step(t)                  one steady-state time index; -9 keeps
//       the engine's current index.
//   run_tdep_time_step(k, spectrum)   step k (from 1) of a time-dependent
//       run; spectrum not 0 when spectrum and image are computed.
//
// A step reports its progress in a fixed order, tests the engine error state
// after every phase and polls the abort request between phases. The first
// error or abort ends the step: it has been reported (codes 6 and 2, or 4
// or 5) and every output unit is closed. A completed step posts kind 5 and
// control code 3.

#include <cstdint>

// Registers the routines that the subsystems call upwards (the escape
// factors, cross sections and line profiles of the opacity code, the
// crossings of the lines of sight, the set-up of the non-local transfer,
// the reader of the backlighter data files). initialize_simulation does it first; a host
// that runs phases on their own calls it once before.
void connect_engine_subsystems();

void initialize_simulation(std::int32_t time_index, std::int32_t& status);
void run_time_step(std::int32_t time_index);
void run_tdep_time_step(std::int32_t step, std::int32_t spectrum);
