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
// dimension. And a whole batch run of a mesh of many blocks: its wall time
// and the peak memory of its largest process. Run it on a Release build of
// an idle machine.

#include "app/hydro_file_check.h"
#include "app/hydro_file_check_wait.h"
#include "tests/app/registered_netcdf_check.h"
#include "engine/hydro/netcdf_file_check.h"
#include "tests/app/test_application.h"
#include "tests/support/blocked_slab_mesh.h"
#include "tests/support/numbered_exodus_mesh.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The exodus_1d example in a directory of its own, its mesh the slab in
// `blocks` blocks of two zones each, written by ncgen as netCDF-4.
fs::path ExampleOfBlocks(const fs::path& dir, int blocks)
{
    const fs::path examples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    fs::copy(examples / "atomic_data", dir / "atomic_data", fs::copy_options::recursive);
    fs::copy(examples / "data", dir / "data", fs::copy_options::recursive);
    const fs::path text = dir / "mesh.cdl";
    std::ofstream(text) << didevod::test::BlockedSlab{blocks, 2}.Text();
    const fs::path exo = dir / "data" / "exodus_1d.exo";
    const std::string command =
        std::string("\"") + DIDEVOD_NCGEN + "\" -k nc4 -o \"" + exo.string() + "\" \"" + text.string() + "\"";
    if (std::system(command.c_str()) != 0)
        std::abort();
    fs::copy_file(examples / "exodus_1d.spw", dir / "exodus_1d.spw");
    return dir / "exodus_1d.spw";
}

// The environment of a batch run: no display, HOME and TMPDIR in `home`.
std::vector<std::string> BatchEnvironment(const fs::path& home)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" && name != "HOME" &&
            name != "TMPDIR")
            environment.push_back(variable);
    }
    environment.push_back("HOME=" + home.string());
    environment.push_back("TMPDIR=" + home.string());
    return environment;
}

// Runs the batch run of `workspace` into `out` and waits for it; its exit
// status, and in `peakKiB` the peak resident memory of the largest of it
// and the processes it waited for (its checking processes).
int RunBatch(const fs::path& workspace, const fs::path& out, long& peakKiB)
{
    std::vector<std::string> arguments{DIDEVOD_EXECUTABLE, "-b", "-i", workspace.string(), "-o", "r", "-d",
                                       out.string()};
    std::vector<std::string> environment = BatchEnvironment(out);
    const auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (std::string& text : texts)
            list.push_back(text.data());
        list.push_back(nullptr);
        return list;
    };
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return -1;
    peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A batch run of the example on the slab in `state.range(0)` blocks a pass,
// timed from its start to its end; the counter is the peak memory of its
// largest process.
void BM_Netcdf4BatchRunOfBlocks(benchmark::State& state)
{
    const didevod::test::TempDir dir;
    const fs::path workspace = ExampleOfBlocks(dir.path(), static_cast<int>(state.range(0)));
    long peakKiB = 0;
    int pass = 0;
    for (auto _ : state) {
        const fs::path out = dir.path() / ("out" + std::to_string(++pass));
        fs::create_directory(out);
        QElapsedTimer wall;
        wall.start();
        const int status = RunBatch(workspace, out, peakKiB);
        state.SetIterationTime(static_cast<double>(wall.nsecsElapsed()) * 1e-9);
        if (status != 0)
            state.SkipWithError("the batch run failed");
    }
    state.counters["peak_MB"] = static_cast<double>(peakKiB) / 1024.0;
}
BENCHMARK(BM_Netcdf4BatchRunOfBlocks)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
