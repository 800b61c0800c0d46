// Cost of reading an atomic data file against its size: a version-14 file
// of n levels in 10 ion stages, a tenth of them selected, one
// photoionisation record per level and one bound-free group per selected
// level below the highest stage. Doubling n should at most about double
// the time; the work held grows with the file, never with the 75000-level
// capacity.

#include "atomic_data_test_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>

using namespace atomic_data_test;

namespace {

// File sizes should be multiples of 100, so that stage_of stays within 1 to 10 and a tenth of a
// stage is a whole number of levels. 10000 levels give 1000 per stage, 100 of them selected.
constexpr int stages = 10;

// snprintf cuts text beyond 199 characters without notice; the longest lines written here have
// about 100. It is variadic, so strings must be passed as c_str().
std::string printed(const char* format, auto... values)
{
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Level i is at index i - 1 of both vectors. They are handed to the preparation together with the
// path, so they must describe the same levels as the file.
struct generated_file {
    std::filesystem::path path;
    std::vector<std::int16_t> stage, selection;
};

// Level i (from 1) of a file of n: stage and whether the model selects it.
int stage_of(int i, int n) { return 1 + (i - 1) / (n / stages); }
// Takes the first tenth of each stage: for n = 10000, levels 1 to 100, 1001 to 1100 and so on. The
// ground level of a stage is therefore selected, as the bound-free groups need.
bool selected(int i, int n) { return (i - 1) % (n / stages) < n / stages / 10; }
// The four digits repeat after 10000 levels but stay distinct within a stage, which has at most
// 4000 levels at the sizes run below.
std::string term_of(int i) { return printed("%04d", i % 10000); }
int ground_of(int stage, int n) { return (stage - 1) * (n / stages) + 1; }

generated_file write_file(int n)
{
    generated_file file;
    file.path = std::filesystem::temp_directory_path() / printed("didevod_atomic_data_bench_%d.dat", n);
    std::ofstream out(file.path);
    out << printed("%-17s%2d\n", "Format version:", 14);
    for (int k = 0; k < 4; ++k) out << printed("%-53s%2d\n", "grid", k == 0 ? 3 : 0);
    for (int k = 0; k < 6; ++k) out << "text\n";
    out << printed("%-27s%3d\n", "Atomic number:", 26);
    out << printed("%-17s%5d%-13s%11.4E%-14s%11.4E\n", "Temperatures:", 3, "", 10.0, "", 1.0);
    out << printed("%-17s%5d%-13s%11.4E%-14s%11.4E\n", "Densities:", 1, "", 1.0e20, "", 1.0);
    out << "Energy levels\n" << printed("%-44s%6d\n", "Number of energy levels:", n) << "-\n-\n-\n";
    for (int i = 1; i <= n; ++i) {
        const int s = stage_of(i, n);
        file.stage.push_back(static_cast<std::int16_t>(s));
        file.selection.push_back(selected(i, n) ? 1 : 0);
        // The energy rises with i, within a stage and from one stage to the next, so the upper
        // level of each bound-free pair lies above its lower level.
        out << printed("%6d %5d%10s%-10s%5s%15.7E %10.3E %7.1f %9.2E %9.2E %9.2E\n", i, s, "", term_of(i).c_str(), "",
                       -1000.0 / s + 1e-3 * i, 2.0, 0.5, 0.0, 0.0, 0.0);
        out << " 1s(2)2p(1)\n 1s(2)2p(1)\n2 1.0 2.0\n2 0.1 0.2\n2 0.0 0.0\n";
        out << printed("%5s%11.4E%11.4E%11.4E%11.4E\n", "", 1e-3, 1e-2, 1e-2, 1.0);
    }
    out << "Rate coefficients\n-1 -1 0.0 0.0 0.0\n";
    for (int i = 1; i <= n; ++i) {
        const int s = stage_of(i, n);
        // The highest stage has no next ground level to ionise to. For n = 10000 this leaves 900
        // groups of four records.
        if (!selected(i, n) || s == stages) continue;
        for (int r = 0; r < 4; ++r) out << printed("%d %d 1.0E-12 1.0E-12 1.0E-12\n", ground_of(s + 1, n), i);
    }
    out << "-1 -1 0.0 0.0 0.0\nRadiative transitions\n0 0 0.0 0.0 0 0 0.0 0.0 0.0 0.0 0 0.0 0.0 0.0 0.0\n";
    out << "  Autoionization Rates:\n0 0 0.0 0.0\n";
    out << "Photoionization\n-\n-\n" << n << "\n0 0 0 0 3.0 1.0 2.0 4.0\n";
    for (int i = 1; i <= n; ++i) {
        const int s = stage_of(i, n);
        // Levels of the highest stage also get a record; the minimum makes their final level the
        // ground of their own stage instead of one past the file.
        const int final_level = ground_of(std::min(s + 1, stages), n);
        out << printed("26 %d 0 2 %.4E 1.0 0.5 0.25\n", s, 100.0);
        out << printed("%10s%-6s%-84s\n", "", term_of(i).c_str(), "1s(2)2p(1)");
        out << printed("%10s%-6s%-84s\n", "", term_of(final_level).c_str(), "1s(2)2p(1)");
    }
    out << "0 0 0 0 0.0 0.0 0.0 0.0\nCollisions\n0\n-1 -1 0.0\nsecond\n-2 -2 0.0\n";
    return file;
}

// The benchmark function can be entered several times for one size, so each file is written once
// and kept. References into a std::map stay valid when other sizes are added.
const generated_file& file_of(int n)
{
    static std::map<int, generated_file> files;
    auto found = files.find(n);
    if (found == files.end()) found = files.emplace(n, write_file(n)).first;
    return found->second;
}

void read_atomic_data_file(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const generated_file& file = file_of(n);
    engine_array<std::int32_t, 1> map;
    for (auto _ : state) {
        // The preparation is repeated before each reading so that every one starts from the same
        // state, and is kept out of the measured time.
        state.PauseTiming();
        prepare_gas(file.path, file.stage, file.selection);
        state.ResumeTiming();
        const two_passes passes = read_gas(map);
        benchmark::DoNotOptimize(passes.stored.total);
        if (engine_error_state.error_flag) state.SkipWithError("the generated file was refused");
    }
    state.counters["levels"] = n;
}

}  // namespace

BENCHMARK(read_atomic_data_file)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
