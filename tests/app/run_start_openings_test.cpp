// A run's start reads its netCDF-4 hydro file (on the thread that starts
// the run in batch, on a thread of its own beside a window) and the run's
// thread reads it again: the opening the start made of the file, unchanged
// since, is handed to the run's thread, so that the file is opened once for
// both; a file changed in between is opened again. The run closes what it
// took as it ends.

#include "app/progress_controller.h"
#include "app/run_start_read.h"
#include "engine/hydro/netcdf_openings.h"
#include "tests/app/run_control_support.h"
#include "tests/app/scoped_no_gui_mode.h"
#include "tests/app/test_application.h"
#include "tests/support/numbered_exodus_mesh.h"

#include <gtest/gtest.h>
#include <netcdf.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using didevod::hydro::netcdf_opening;

// A netCDF-4 mesh of three blocks written by ncgen at `path`.
void WriteMesh(const fs::path& path)
{
    const fs::path text = path.string() + ".cdl";
    std::ofstream(text) << didevod::test::NumberedMesh{3, 1, 1, false}.Text();
    const std::string command =
        std::string("\"") + DIDEVOD_NCGEN + "\" -k nc4 -o \"" + path.string() + "\" \"" + text.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// An opening of the file at `path` by the engine's readers' one way.
std::shared_ptr<netcdf_opening> Opened(const fs::path& path)
{
    int status = NC_NOERR;
    auto opening = didevod::hydro::open_netcdf(path.string(), status);
    EXPECT_EQ(status, NC_NOERR) << path;
    return opening;
}

TEST(RunStartOpenings, TheRunKeepsTheOpeningItsStartMadeOfAnUnchangedFile)
{
    const struct {
        const char* name;
        bool window;  // the start reads on a thread of its own
        bool touched;  // the file, after the start's read
        std::size_t openings;
    } cases[] = {
        {"batch, unchanged", false, false, 1},
        {"batch, touched after the start's read", false, true, 2},
        {"window, unchanged", true, false, 1},
        {"window, touched after the start's read", true, true, 2},
    };
    didevod::test::TestApplication();
    const std::thread::id startingThread = std::this_thread::get_id();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const didevod::test::ScopedNoGuiMode mode(!c.window);
        didevod::test::TempDir dir;
        const fs::path mesh = dir.path() / "mesh.exo";
        ASSERT_NO_FATAL_FAILURE(WriteMesh(mesh));
        didevod::test::FakeRunHost host;
        didevod::test::ScriptedEngine engine;
        std::weak_ptr<netcdf_opening> startsOpening;
        std::thread::id startReader;
        host.onReadHydroFile = [&] {
            const RunStartRead read = ReadForRunStart(
                [&] {
                    startReader = std::this_thread::get_id();
                    startsOpening = Opened(mesh);
                    return 0;
                },
                QString::fromStdString(mesh.string()), nullptr);
            EXPECT_FALSE(read.stopped);
            if (c.touched)
                fs::last_write_time(mesh, fs::last_write_time(mesh) + std::chrono::seconds(1));
        };
        std::thread::id runReader;
        bool runReadTheStartsOpening = false;
        engine.onInitialize = [&](int) {
            runReader = std::this_thread::get_id();
            runReadTheStartsOpening = Opened(mesh) == startsOpening.lock();
            return true;
        };
        ProgressController controller(host, engine);
        didevod::test::CapturedStream runOutput;
        controller.Printer().SetOutput(runOutput.get());
        const SimulationRunInfo info = didevod::test::WriteRunCopy(dir, [](WorkspaceRunParams& params) {
            params.runTimes.hydroTimeIndices = {1};
        });
        const QString startDir = QDir::currentPath();
        const std::size_t before = didevod::hydro::netcdf_openings_made();
        {
            const RunStartOpenings openings;
            ASSERT_TRUE(controller.StartSimulation(info));
        }
        ASSERT_TRUE(didevod::test::RunUntilEnded(host));
        QDir::setCurrent(startDir);
        EXPECT_EQ(didevod::hydro::netcdf_openings_made() - before, c.openings);
        EXPECT_EQ(runReadTheStartsOpening, !c.touched);
        EXPECT_EQ(startReader == startingThread, !c.window);
        EXPECT_NE(runReader, startingThread);
        EXPECT_TRUE(startsOpening.expired()) << "the start's opening outlived the run";
    }
}

}  // namespace
