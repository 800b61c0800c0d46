// Cost of the table work that grows with the number of groups: the
// regrouping of one table (time and peak work memory), the lookup of all
// group opacities of a zone, and one multigroup opacity evaluation.

#include "engine/opacity/opacity_tables.h"
#include "engine/opacity/regroup_opacities.h"
#include "engine/state/engine_error.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

// Live and peak heap bytes of this process, for the work memory of the
// regrouping.
namespace {
// Both counters are constant-initialised, so allocations made before main are counted correctly
// too.
std::atomic<long long> live_bytes{0};
std::atomic<long long> peak_bytes{0};
}  // namespace

void* operator new(std::size_t size)
{
    // A header in front of the block keeps the requested size for operator delete. It is
    // sizeof(std::max_align_t) long rather than sizeof(std::size_t), so that the returned pointer
    // keeps malloc's alignment; where that is 32, a request for 100 bytes takes 132 and returns
    // block + 32. Only the 100 are counted.
    void* p = std::malloc(size + sizeof(std::max_align_t));
    if (p == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = size;
    const long long now = live_bytes += static_cast<long long>(size);
    long long peak = peak_bytes.load();
    // A failed exchange reloads peak with the current value, so the loop ends either when this
    // thread stores its total or when another has recorded one at least as large.
    while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(p) + sizeof(std::max_align_t);
}

void operator delete(void* p) noexcept
{
    if (p == nullptr) return;
    // The pointer malloc returned lies one header before p; that address, not p, must go to free.
    char* block = static_cast<char*>(p) - sizeof(std::max_align_t);
    live_bytes -= static_cast<long long>(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

// The size argument is not needed, as the header holds it.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

constexpr int grid_points = 4;

std::vector<double> log_spaced(int n, double first, double last)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    // The exponent i / (n - 1) makes both ends part of the result; n must be at least 2.
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = first * std::pow(last / first, double(i) / (n - 1));
    return v;
}

void BM_RegroupOpacs(benchmark::State& state)
{
    // Done before the loop, so neither its time nor its memory enters the results.
    init_planck_rosseland_tables();
    const int groups = static_cast<int>(state.range(0));
    // Table groups offset from the common ones, so every common group
    // overlaps two table groups.
    const std::vector<double> tb = log_spaced(groups + 1, 1.0, 2.0e4);
    const std::vector<double> e = log_spaced(groups + 1, 1.1, 1.9e4);
    const std::vector<double> log_t{0.0, 1.0, 2.0, 3.0};
    // With 10000 groups this is 160000 values, or 1.28 MB for each of the six arrays. They are
    // allocated before the baseline is read and do not count as work memory.
    const std::size_t values = static_cast<std::size_t>(groups) * grid_points * grid_points;
    std::vector<double> ross(values, 2.0), pabs(values, 3.0), pems(values, 3.0);
    std::vector<double> ross_out(values), pabs_out(values), pems_out(values);
    long long work = 0;
    for (auto _ : state) {
        const long long before = live_bytes.load();
        // The peak restarts from the current level; otherwise an earlier, higher peak would hide
        // what this call needs.
        peak_bytes = before;
        regroup_opacs(grid_points, grid_points, grid_points, grid_points, log_t.data(), groups, tb.data(), groups,
                      e.data(), ross.data(), pabs.data(), pems.data(), ross_out.data(), pabs_out.data(),
                      pems_out.data());
        work = peak_bytes.load() - before;
        benchmark::DoNotOptimize(ross_out.data());
    }
    state.counters["peak_work_bytes"] = double(work);
}
BENCHMARK(BM_RegroupOpacs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One table of `groups` groups on 4 x 4 grids, filled in the module.
void one_table(int groups)
{
    engine_error_state = engine_error_record{};
    // The counts below are stored per material, so these arrays must exist before them, and the
    // tables must be allocated before they are filled.
    allocate_initial_kolm_arrays(1);
    module_opacity_tables& v = opacity_tables_module();
    v.n_temp_eos_tbl(1) = v.n_dens_eos_tbl(1) = v.n_temp_opc_tbl(1) = v.n_dens_opc_tbl(1) = grid_points;
    v.num_fr_groups_in_mat(1) = groups;
    allocate_tab_opacity_arrays(grid_points, grid_points, grid_points, grid_points, groups, 1);
    for (int i = 1; i <= grid_points; ++i) {
        // The axes hold 0 to 3 and 19 to 22. Read as decimal logarithms, the 37 and 3e20 of the
        // lookup benchmark are 1.57 and 20.48, both between the second and third points.
        v.ttbeos(i, 1) = v.ttbopc(i, 1) = i - 1.0;
        v.dtbeos(i, 1) = v.dtbopc(i, 1) = 18.0 + i;
    }
    for (int g = 1; g <= groups; ++g) {
        v.hnu_table_grid(g) = std::pow(1.001, g);
        // The extra half step in the exponent puts each mid-point between the grid values g and g
        // + 1.
        v.hnu_table_avg(g) = std::pow(1.001, g + 0.5);
        for (int i = 1; i <= grid_points; ++i)
            for (int d = 1; d <= grid_points; ++d) v.planck_abs_tab_opac(g, i, d, 1) = v.planck_ems_tab_opac(g, i, d, 1) = 1.0f;
    }
}

void BM_LookupOpacities(benchmark::State& state)
{
    const int groups = static_cast<int>(state.range(0));
    one_table(groups);
    // The result buffers are allocated once, outside the timed loop.
    std::vector<double> abs(static_cast<std::size_t>(groups)), ems(static_cast<std::size_t>(groups));
    double zbar = 0.0;
    for (auto _ : state) {
        lookup_opacities(0, 37.0, 3.0e20, 1, 1, groups, zbar, abs.data(), ems.data());
        benchmark::DoNotOptimize(abs.data());
    }
}
BENCHMARK(BM_LookupOpacities)->Arg(100)->Arg(1000)->Arg(10000);

void BM_Opacmg(benchmark::State& state)
{
    const int groups = static_cast<int>(state.range(0));
    one_table(groups);
    const std::vector<double> a(static_cast<std::size_t>(groups), 5.0);
    double absorption = 0.0;
    double source = 0.0;
    double energy = 1.0;
    const double top = opacity_tables_module().hnu_table_avg(groups);
    for (auto _ : state) {
        // Growing steps spread the calls over the groups and never pass the last mid-point. With
        // 10000 groups the top is near 21900: twenty steps from 1 reach about 15100, the next
        // would overshoot, and the energy restarts at about 16.1, so the next pass visits other
        // energies.
        energy = energy * 1.618 > top ? 1.0 + energy * 1e-3 : energy * 1.618;
        opacmg(1, energy, 10.0, 0.1, a.data(), a.data(), absorption, source);
        benchmark::DoNotOptimize(source);
    }
}
BENCHMARK(BM_Opacmg)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
