#pragma once
// Common set-up of the LTE and continuum-lowering tests: a clean engine
// error state, the run switches of an LTE run without lowering, and the
// engine log (unit 6) captured into `log`.

#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_atomic.h"
#include "tests/support/kinetics_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class KineticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        kinetics_settings().dca_population_model = 0;
        kinetics_settings().cont_lowering_model = -1;
        run_switches() = run_switches_type{};
        run_state().local_pops_ready = false;
        run_state().local_pops_computed = false;
        run_state().nonlocal_phase_active = false;
        didevod::fortran::capture_standard_output(&log);
    }
    void TearDown() override { didevod::fortran::capture_standard_output(nullptr); }

    static std::vector<double> group_populations()
    {
        return std::vector<double>(static_cast<std::size_t>(groups()), 0.0);
    }
    static std::int32_t groups() { return atomic_module().num_levels; }

    std::string log;
};

// Sum of the populations of one gas's groups.
inline double gas_sum(const std::vector<double>& populations, std::int32_t gas)
{
    double sum = 0.0;
    for (std::int32_t l = atomic_module().lkmin(gas); l <= atomic_module().lkmax(gas); ++l)
        sum += populations[static_cast<std::size_t>(l - 1)];
    return sum;
}
