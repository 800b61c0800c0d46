// Cost of the time-dependent population solve of one gas of one zone over
// one interval, as the level count grows: bench_tdep through the full
// per-gas routine (time-dependent run mode on adds the own integrator's
// cross-check), bench_stiff the stiff integrator alone with its counts of
// steps and LU factorisations and the share of its time in the dense
// factor-and-solve; bench_dense_lu the integrator's factor-and-solve of one
// iteration matrix against a plain DGETRF+DGETRS of the same matrix.

#include "engine/kinetics/bdf_dense_lu.h"
#include "engine/kinetics/stiff_integrator.h"
#include "engine/kinetics/tdep_populations.h"
#include "engine/kinetics/tdep_rate_system.h"
#include "engine/runtime/run_state.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/lapack_routines.h"
#include "tests/engine/kinetics/single_gas_window.h"
#include "tests/engine/kinetics/thread_cpu_clock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A collisional-radiative gas of n levels: energies spread over 0..100 eV,
// de-excitation between every pair weakening with the energy gap, radiative
// decay of 1e9..1e12 1/s to the level below, excitation by detailed balance
// at 20 eV. Columns sum to zero; rates span about twenty decades.
std::vector<double> rate_matrix(int n) {
    std::vector<double> A(static_cast<std::size_t>(n) * n, 0.0);
    auto at = [&](int i, int j) -> double& { return A[i + static_cast<std::size_t>(j) * n]; };
    const double temperature = 20.0;
    for (int u = 1; u < n; ++u) {
        const double eu = 100.0 * u / (n - 1);
        for (int l = 0; l < u; ++l) {
            const double gap = eu - 100.0 * l / (n - 1);
            double down = 1e9 / (1.0 + gap * gap);
            if (l == u - 1) down += 1e9 * std::pow(1e3, static_cast<double>(u) / n);
            const double up = down * std::exp(-gap / temperature);
            at(l, u) += down;
            at(u, u) -= down;
            at(u, l) += up;
            at(l, l) -= up;
        }
    }
    return A;
}

void set_up_gas(int n, const std::vector<double>& A) {
    set_up_single_gas_window(n);
    set_tdep_rate_matrix(A.data(), n);
}

std::vector<double> ground_state(int n) {
    std::vector<double> y(n, 0.0);
    y[0] = 1.0;
    return y;
}

constexpr double interval = 1e-9;  // s, long against the fastest rates

void bench_tdep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> A = rate_matrix(n);
    set_up_gas(n, A);
    run_switches().tdep_populations = state.range(1) != 0;
    std::string log;
    didevod::fortran::capture_standard_output(&log);
    const std::vector<double> y0 = ground_state(n);
    std::vector<double> y1(n);
    const std::int32_t zone = 1, gas = 1;
    for (auto _ : state) {
        run_state().engine_warning_counts.fill(0);
        solve_ode_eq_for_pops(zone, gas, y0.data(), 0.0, interval, y1.data());
        benchmark::DoNotOptimize(y1.data());
        log.clear();
    }
    didevod::fortran::capture_standard_output(nullptr);
    run_switches().tdep_populations = false;
    if (engine_error_state.error_flag) state.SkipWithError("the solve raised an engine error");
    state.counters["solves_per_second"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(bench_tdep)
    ->ArgsProduct({{50, 100, 200, 400}, {0, 1}})
    ->ArgNames({"levels", "tdep_run"})
    ->Unit(benchmark::kMillisecond);

// The iteration matrix I - gamma J of the gas, gamma a typical step of the
// stiff phase.
std::vector<double> iteration_matrix(int n) {
    std::vector<double> m = rate_matrix(n);
    const double gamma = 1e-11;  // s
    for (double& v : m) v *= -gamma;
    for (int i = 0; i < n; ++i) m[i + static_cast<std::size_t>(i) * n] += 1.0;
    return m;
}

// One factor-and-solve of the iteration matrix, as the integrator does it
// or as plain LAPACK calls.
void integrator_factor_and_solve(int n, std::vector<double>& a, std::vector<std::int32_t>& pivots,
                                 std::vector<double>& rhs) {
    factor_dense_matrix(n, a.data(), pivots.data());
    solve_with_dense_factors(n, a.data(), pivots.data(), rhs.data());
}

void lapack_factor_and_solve(int n, std::vector<double>& a, std::vector<std::int32_t>& pivots,
                             std::vector<double>& rhs) {
    int info = 0;
    const int one = 1;
    lapack().dgetrf(&n, &n, a.data(), &n, pivots.data(), &info);
    lapack().dgetrs("N", &n, &one, a.data(), &n, pivots.data(), rhs.data(), &n, &info, 1);
}

template <class FactorAndSolve>
void time_factor_and_solve(benchmark::State& state, FactorAndSolve factor_and_solve) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> matrix = iteration_matrix(n);
    std::vector<double> a(matrix.size()), rhs(n);
    std::vector<std::int32_t> pivots(n);
    for (auto _ : state) {
        a = matrix;
        std::fill(rhs.begin(), rhs.end(), 1.0);
        factor_and_solve(n, a, pivots, rhs);
        benchmark::DoNotOptimize(rhs.data());
    }
}

void bench_dense_lu_integrator(benchmark::State& state) { time_factor_and_solve(state, integrator_factor_and_solve); }
void bench_dense_lu_lapack(benchmark::State& state) { time_factor_and_solve(state, lapack_factor_and_solve); }
BENCHMARK(bench_dense_lu_integrator)->Arg(100)->Arg(200)->Arg(400)->ArgName("levels")->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_dense_lu_lapack)->Arg(100)->Arg(200)->Arg(400)->ArgName("levels")->Unit(benchmark::kMicrosecond);

// Mean CPU seconds of a call, over enough batches of calls to fill about
// 50 ms (the clock is read once a batch: reading it may cost as much as a
// small solve).
template <class Call>
double seconds_per_call(Call call) {
    constexpr int batch = 32;
    int calls = 0;
    const double start = thread_cpu_seconds();
    double elapsed = 0.0;
    do {
        for (int i = 0; i < batch; ++i) call();
        calls += batch;
        elapsed = thread_cpu_seconds() - start;
    } while (elapsed < 0.05);
    return elapsed / calls;
}

// Share of one integration spent in the dense factor-and-solve: its
// factorisations and (at most one per right-hand-side evaluation) solves,
// each at the cost of the integrator's routines measured in this run.
double lu_share(int n, const std::vector<std::int32_t>& iwork, double seconds_per_integration) {
    const std::vector<double> matrix = iteration_matrix(n);
    std::vector<double> a = matrix, rhs(n, 1.0);
    std::vector<std::int32_t> pivots(n);
    const double factor = seconds_per_call([&] {
        a = matrix;
        factor_dense_matrix(n, a.data(), pivots.data());
    });
    const double copy = seconds_per_call([&] { a = matrix; });
    factor_dense_matrix(n, a.data(), pivots.data());
    const double solve = seconds_per_call([&] { solve_with_dense_factors(n, a.data(), pivots.data(), rhs.data()); });
    return ((factor - copy) * iwork[18] + solve * iwork[11]) / seconds_per_integration;
}

void bench_stiff(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> A = rate_matrix(n);
    set_up_gas(n, A);
    tdep_conserved_level = 1;
    std::vector<double> y(n), atol(n, 1e-16), rwork(lsode_real_work_length(n));
    std::vector<std::int32_t> iwork(lsode_integer_work_length(n));
    const double rtol = 1e-7;
    const std::int32_t neq = n, itol = 2, itask = 1, iopt = 1, mf = 21;
    const auto lrw = static_cast<std::int32_t>(rwork.size()), liw = static_cast<std::int32_t>(iwork.size());
    std::int32_t istate = 1;
    const double started = thread_cpu_seconds();
    for (auto _ : state) {
        y = ground_state(n);
        std::fill(rwork.begin(), rwork.end(), 0.0);
        std::fill(iwork.begin(), iwork.end(), 0);
        iwork[5] = 1000;
        double t = 0.0;
        istate = 1;
        dlsode(popul_ode_rhs, neq, y.data(), t, interval, itol, &rtol, atol.data(), itask, istate, iopt,
               rwork.data(), lrw, iwork.data(), liw, popul_ode_jacobian, mf);
        benchmark::DoNotOptimize(y.data());
    }
    const double whole = thread_cpu_seconds() - started;
    if (istate != lsode_success) state.SkipWithError("the stiff integration failed");
    state.counters["steps"] = iwork[10];
    state.counters["lu_factorisations"] = iwork[18];
    state.counters["rhs_evaluations"] = iwork[11];
    state.counters["lu_share"] = lu_share(n, iwork, whole / static_cast<double>(state.iterations()));
    state.counters["solves_per_second"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(bench_stiff)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->ArgName("levels")->Unit(benchmark::kMillisecond);

}  // namespace
