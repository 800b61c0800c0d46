// How long the set-up window takes to end when the application quits while
// it waits for the check of a netCDF-4 hydro file, against how long that
// check runs when nothing ends it (a quit used to wait for all of it). The
// file is the 1-D example with fifty million nodes whose coordinates are
// not written: the check reads their fill values for a while. Run it on a
// Release build of an idle machine.

#include "app/hydro_file_check.h"
#include "app/hydro_file_check_wait.h"
#include "tests/app/registered_netcdf_check.h"
#include "tests/app/test_application.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
