// Cost of allocating the transition arrays per decade of transitions, for
// the level transition arrays of one gas (those sized by the counting pass
// of its atomic data file) and for the per-transition work arrays every
// time step allocates for its active model.
//
// Every iteration allocates for n / 10 transitions and for n, each timed
// alone in the thread's CPU time (which a loaded machine disturbs less than
// the wall clock). The arrays are released outside the timed region before
// each allocation, so that both start from the same heap whatever the
// iteration before left. ratio_to_tenth is the ratio of the two medians
// over the iterations of one run.

#include "atomic_data_test_support.h"

#include "engine/atomic/atomic_step_setup.h"
#include "engine/state/active_atomic_model.h"
#include "engine/state/module_components.h"
#include "engine/state/module_registry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <initializer_list>
#include <string_view>
#include <vector>

using namespace atomic_data_test;

namespace {

double thread_cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Releases every module array that one of `routines` allocates.
void release_arrays_of(std::initializer_list<std::string_view> routines)
{
    for (const module_array_row& row : module_array_registry())
        if (std::find(routines.begin(), routines.end(), std::string_view(row.routine)) != routines.end())
            row.release();
}

// Times allocate(transitions / 10) and allocate(transitions) in every
// iteration, each after releasing the arrays of `routines` untimed.
template <class Allocate>
void time_decade(benchmark::State& state, std::initializer_list<std::string_view> routines, Allocate allocate)
{
    const int transitions = static_cast<int>(state.range(0));
    const auto seconds_to_allocate = [&](int count) {
        release_arrays_of(routines);
        const double start = thread_cpu_seconds();
        allocate(count);
        return thread_cpu_seconds() - start;
    };
    std::vector<double> smaller;
    std::vector<double> larger;
    for (auto _ : state) {
        smaller.push_back(seconds_to_allocate(transitions / 10));
        larger.push_back(seconds_to_allocate(transitions));
        state.SetIterationTime(larger.back());
        if (engine_error_state.error_flag) state.SkipWithError("the transition arrays were refused");
    }
    release_arrays_of(routines);
    state.counters["ratio_to_tenth"] = median(larger) / median(smaller);
    state.counters["transitions"] = transitions;
}

void allocate_level_transition_arrays(benchmark::State& state)
{
    atomic_test::prepare_gases(1);
    use_rad_trans_only = false;
    rate_coefs_module().hot_elec_model = 0;
    time_decade(state,
                {"alloc_trans_level_module_atrans", "alloc_trans_level_module_atdata",
                 "alloc_trans_col_level_module_atdata", "alloc_trans_level_module_photoiz_xsec"},
                [](int count) { allocate_transition_arrays({.total = count, .radiative = count}); });
}

// As many implicit as explicit transitions, and one opacity component.
void allocate_time_step_transition_arrays(benchmark::State& state)
{
    atomic_test::prepare_gases(1);
    components_module().num_opac_comps = 1;
    set_active_atomic_model(0);
    time_decade(state,
                {"alloc_transitions_module_components", "alloc_transitions_module_atrans",
                 "allocate_transition_arrays", "alloc_transitions_module_rate_coefs"},
                [](int count) {
                    atrans_module().num_trans_group_pop = count;
                    atrans_module().num_trans_impl = count;
                    alloc_transition_modules();
                });
}

}  // namespace

BENCHMARK(allocate_level_transition_arrays)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(allocate_time_step_transition_arrays)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
