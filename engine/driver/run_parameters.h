#pragma once
// The frame around the phases proper: the run header, the once-per-run data
// input, the time interpolation of a time-dependent step and the detector
// set-up.
//
//   set_run_parameters           output prefix, run name, run mode and the
//                                workspace-copy path from the run header.
//   input_hydro_and_atomic_data  normalises the material compositions,
//                                checks the atomic weights and reads the
//                                atomic data and the tables, once per run.
//   setup_tdep_temp_dens(step)   interpolates the simulation data to the
//                                time of a time-dependent step.
//   init2                        detector distances and solid angles;
//                                step_stopped() tells whether an error or
//                                an abort request ended it.

#include <cstdint>
#include <optional>

void set_run_parameters();
void input_hydro_and_atomic_data();
void setup_tdep_temp_dens(std::int32_t step);
void init2();

// Data sets around time t in the ascending data-set times T(1..n): t below
// T(1) or above T(n) takes that data set alone; else lower j and upper j + 1
// with T(j) <= t <= T(j + 1) and the weight of the upper one. One data set,
// or two equal times, give weight 0.
struct data_set_bracket {
    std::int32_t lower;
    std::int32_t upper;
    double weight;
};
data_set_bracket bracket_data_set_time(const double* times, std::int32_t n, double t);

// The data sets time-dependent step `step` interpolates between, at the
// step's time: the first time of the run's time grid, else the middle of the
// step's interval. None when the step is outside the grid or no data-set
// times are known.
std::optional<data_set_bracket> step_data_set_bracket(std::int32_t step);
