// Cost of the driver's own per-item work: the .etd writer sorts every
// transition each step (T log T), and the image phase polls and posts once
// per line of sight (linear, with the neutral line-of-sight computation).

#include "engine/driver/etd_file.h"
#include "engine/driver/spectrum_phases.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/state/fortran_units.h"
#include "tests/engine/driver/driver_test_support.h"

#include <benchmark/benchmark.h>

#include <random>

namespace didevod::test {
namespace {

// Takes every report and drops it.
class dropping_receiver final : public engine_callbacks {
public:
    dropping_receiver() { register_engine_callbacks(this); }
    ~dropping_receiver() override { register_engine_callbacks(nullptr); }
    dropping_receiver(const dropping_receiver&) = delete;
    dropping_receiver& operator=(const dropping_receiver&) = delete;

    void post_information(information_report) override {}
    void post_control(control_report) override {}
    bool wait_until_handled(std::chrono::milliseconds) override { return true; }
};

// The hydrogen model with its transitions repeated to `count`, in a shuffled
// order of energies.
void load_model_with_transitions(std::int32_t count)
{
    load_hydrogen_model();
    module_atrans& atrans = atrans_module();
    atrans.num_trans_group_spec = count;
    alloc_trans_group_spec_module_atrans();
    alloc_trans_group_spec_module_photoiz_xsec();
    set_active_atomic_model(1);
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> energy(1.0, 5000.0);
    const std::int32_t uppers[] = {2, 3, 5};
    for (std::int32_t t = 1; t <= count; ++t) {
        atrans.ittype(t) = 1;
        atrans.llower(t) = 1;
        atrans.lupper(t) = uppers[t % 3];
        atrans.etrans(t) = energy(generator);
        atrans.oscstr(t) = 0.1;
    }
}

void BM_WriteLevelAndTransitionFile(benchmark::State& state)
{
    reset_driver_state();
    const auto count = static_cast<std::int32_t>(state.range(0));
    load_model_with_transitions(count);
    fortran::open_unit(level_transition_data_unit, "/dev/null", {fortran::OpenStatus::Unknown});
    for (auto _ : state) {
        step_output().etd_written = false;
        write_atdata_to_etd_file(level_transition_data_unit);
    }
    fortran::close_unit(level_transition_data_unit);
    state.SetComplexityN(count);
}
BENCHMARK(BM_WriteLevelAndTransitionFile)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

void BM_ImagePhasePerLineOfSight(benchmark::State& state)
{
    reset_driver_state();
    dropping_receiver receiver;
    detector_values().num_los = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
        compute_image_phase();
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImagePhasePerLineOfSight)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace didevod::test
