// In the set-up application a netCDF-4 hydro file is read by a child process
// before the window's reader opens it: a file that crashes the child is
// refused with a warning naming it and never reaches the reader.

#include "app/hydro_file_check.h"
#include "tests/app/shell_support.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using didevod::test::ShellWindow;

// The example's tenuous sphere written as netCDF-4 to `mesh`, with `patch` at byte `offset`.
fs::path Netcdf4Sphere(const fs::path& mesh, std::size_t offset, const std::string& patch)
{
    const std::string command = std::string("\"") + DIDEVOD_NCGEN + "\" -k nc4 -o \"" + mesh.string() + "\" \"" +
                                DIDEVOD_SOURCE_DIR + "/examples/data/tenuous_sphere_1d.cdl\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string bytes;
    {
        std::ifstream in(mesh, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bytes.replace(offset, patch.size(), patch);
    std::ofstream(mesh, std::ios::binary | std::ios::trunc) << bytes;
    return mesh;
}

struct RegisteredCheck {
    RegisteredCheck() { RegisterNetcdfFileCheck(QStringLiteral(DIDEVOD_EXECUTABLE)); }
    ~RegisteredCheck() { RegisterNetcdfFileCheck({}); }
};

TEST(HydroFileCheckWindow, ADamagedNetcdf4FileIsRefusedWithAWarningBeforeTheReaderOpensIt)
{
    const RegisteredCheck check;
    didevod::test::TempDir dir;
    const struct {
        const char* name;
        const char* file;
        std::string patch;  // at byte 4021 of the written file
        bool refused;
    } cases[] = {
        {"a garbage pointer", "damaged.exo", std::string("\x00\x01", 2), true},
        {"as written", "intact.exo", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString mesh = QString::fromStdString(Netcdf4Sphere(dir.path() / c.file, 4021, c.patch).string());
        ShellWindow shell;
        WorkspaceRunParams& params = shell.Params();
        params.simType.hydroModelId = SimTypeRunParams::kSimulationFile;
        params.simType.fileFormatId = SimTypeRunParams::kExodus;
        params.simType.hydroFileName = mesh;
        EXPECT_EQ(shell.window->ReadHydroFile(false), c.refused ? 1 : 0);
        EXPECT_EQ(shell.hydroFile.reads, c.refused ? 0 : 1);
        const std::vector<QString> warnings =
            c.refused ? std::vector<QString>{mesh + QStringLiteral(" is damaged or not a netCDF file")}
                      : std::vector<QString>{};
        EXPECT_EQ(shell.dialogs.Texts(), warnings);
    }
}

}  // namespace
