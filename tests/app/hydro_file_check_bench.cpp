// How long the set-up window takes to end when the application quits while
// it waits for the check of a netCDF-4 hydro file, against how long that
// check runs when nothing ends it (a quit used to wait for all of it). The
// file is the 1-D example with fifty million nodes whose coordinates are
// not written: the check reads their fill values for a while. And the cost
// of the check of a netCDF-4 mesh of many blocks, by its checking process's
// processor time, as the window's check of a chosen file reads it (the
// structure and the mesh) and as a run's check reads it (and the electron
// temperature and the density at three data sets): each of a mesh's blocks
// is a variable of its own, read through the library's one unlimited
// dimension. Run it on a Release build of an idle machine.

#include "app/hydro_file_check.h"
#include "app/hydro_file_check_wait.h"
#include "tests/app/registered_netcdf_check.h"
#include "engine/hydro/netcdf_file_check.h"
#include "tests/app/test_application.h"
#include "tests/support/numbered_exodus_mesh.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// How long the window waits before the application quits: the check runs by then.
constexpr int kQuitAfterMs = 500;

// The slow file, written once into a directory removed when the benchmarks end.
const QString& SlowMesh()
{
    static const didevod::test::TempDir dir;
    static const QString mesh = [] {
        std::ifstream in(fs::path(DIDEVOD_SOURCE_DIR) / "examples/data/exodus_1d.cdl");
        std::string cdl((std::istreambuf_iterator<char>(in)), {});
        cdl.replace(cdl.find("num_nodes = 6 ;"), 15, "num_nodes = 50000000 ;");
        const std::size_t coord = cdl.find(" coord = ");
        cdl.erase(coord, cdl.find('\n', coord) + 1 - coord);
        const fs::path text = dir.path() / "slow.cdl";
        std::ofstream(text) << cdl;
        const fs::path exo = dir.path() / "slow.exo";
        const std::string command =
            std::string("\"") + DIDEVOD_NCGEN + "\" -k nc4 -o \"" + exo.string() + "\" \"" + text.string() + "\"";
        if (std::system(command.c_str()) != 0)
            std::abort();
        return QString::fromStdString(exo.string());
    }();
    return mesh;
}

// A verdict is remembered for the file as it is: a new modification time
// makes the next check read it again.
void TouchSlowMesh()
{
    const fs::path mesh = SlowMesh().toStdString();
    fs::last_write_time(mesh, fs::last_write_time(mesh) + std::chrono::seconds(1));
}

using didevod::test::RegisteredCheck;

void BM_WholeCheckOfTheSlowFile(benchmark::State& state)
{
    didevod::test::OffscreenTestApplication();
    const RegisteredCheck check;
    for (auto _ : state) {
        state.PauseTiming();
        TouchSlowMesh();
        state.ResumeTiming();
        if (!HydroFileRefusal(SlowMesh()).isEmpty())
            state.SkipWithError("the slow file was refused");
    }
}
BENCHMARK(BM_WholeCheckOfTheSlowFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QuitWhileTheWindowWaitsForTheCheck(benchmark::State& state)
{
    didevod::test::OffscreenTestApplication();
    const RegisteredCheck check;
    const QString cancelled = QStringLiteral("could not check ") + SlowMesh() +
                              QStringLiteral(": the check was cancelled");
    for (auto _ : state) {
        QElapsedTimer sinceQuit;
        QString refusal;
        QTimer::singleShot(0, [&] {
            refusal = HydroFileRefusalWhileWaiting(SlowMesh(), nullptr);
            QCoreApplication::quit();
        });
        QTimer::singleShot(kQuitAfterMs, [&] {
            sinceQuit.start();
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        state.SetIterationTime(static_cast<double>(sinceQuit.nsecsElapsed()) * 1e-9);
        if (refusal != cancelled)
            state.SkipWithError("the check was not running when the application quit");
    }
}
BENCHMARK(BM_QuitWhileTheWindowWaitsForTheCheck)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// A strip of `blocks` zones, one a block, written by ncgen as netCDF-4 into
// a directory removed when the benchmarks end.
QString MeshOfBlocks(int blocks)
{
    static const didevod::test::TempDir dir;
    static std::map<int, QString> written;
    if (const auto known = written.find(blocks); known != written.end())
        return known->second;
    const fs::path text = dir.path() / ("blocks" + std::to_string(blocks) + ".cdl");
    std::ofstream(text) << didevod::test::NumberedMesh{blocks, 1, 1, false}.Text();
    const fs::path exo = dir.path() / ("blocks" + std::to_string(blocks) + ".exo");
    const std::string command =
        std::string("\"") + DIDEVOD_NCGEN + "\" -k nc4 -o \"" + exo.string() + "\" \"" + text.string() + "\"";
    if (std::system(command.c_str()) != 0)
        std::abort();
    return written[blocks] = QString::fromStdString(exo.string());
}

// The processor time of the children this process has waited for, in s.
double ChildrenProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The fields of a run's check: te and rho at data sets 1 to 3.
std::vector<didevod::hydro::netcdf_field_read> RunFields()
{
    std::vector<didevod::hydro::netcdf_field_read> fields;
    for (const char* name : {"te", "rho"})
        for (std::int32_t t = 1; t <= 3; ++t)
            fields.push_back({didevod::hydro::netcdf_field_read::variable_kind::element, name, t});
    return fields;
}

// One check of the mesh of `state.range(0)` blocks a pass, each pass on the
// file changed, with the fields of a run's check when `withFields`.
void CheckMeshOfBlocks(benchmark::State& state, bool withFields)
{
    didevod::test::OffscreenTestApplication();
    const RegisteredCheck check;
    const QString mesh = MeshOfBlocks(static_cast<int>(state.range(0)));
    const fs::path file = mesh.toStdString();
    double processor = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
        const double before = ChildrenProcessorSeconds();
        state.ResumeTiming();
        const bool passed = withFields ? didevod::hydro::check_netcdf_file(file.string(), RunFields()).verdict ==
                                             didevod::hydro::netcdf_check_result::verdict_kind::passed
                                       : HydroFileRefusal(mesh).isEmpty();
        state.PauseTiming();
        processor += ChildrenProcessorSeconds() - before;
        state.ResumeTiming();
        if (!passed)
            state.SkipWithError("the mesh was refused");
    }
    state.counters["child_cpu_s"] = benchmark::Counter(processor, benchmark::Counter::kAvgIterations);
}

void BM_Netcdf4MeshCheckOfBlocks(benchmark::State& state)
{
    CheckMeshOfBlocks(state, false);
}
BENCHMARK(BM_Netcdf4MeshCheckOfBlocks)->Arg(1)->Arg(100)->Arg(200)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_Netcdf4RunCheckOfBlocks(benchmark::State& state)
{
    CheckMeshOfBlocks(state, true);
}
BENCHMARK(BM_Netcdf4RunCheckOfBlocks)->Arg(1)->Arg(100)->Arg(200)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
