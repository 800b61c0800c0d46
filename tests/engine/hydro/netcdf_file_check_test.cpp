// A registered check guards the opening of every netCDF file that is not in
// a classic format; the checking read opens a file and reads all of it.

#include "engine/hydro/exodus_file.h"
#include "engine/hydro/netcdf_file_check.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using didevod::hydro::exodus_file;
using didevod::hydro::netcdf_walk_result;

// The small test mesh written by ncgen in the container `kind`.
fs::path WrittenMesh(const fs::path& dir, const std::string& kind)
{
    const fs::path mesh = dir / (kind + ".exo");
    const std::string command = std::string("\"") + DIDEVOD_NCGEN + "\" -k " + kind + " -o \"" + mesh.string() +
                                "\" \"" + DIDEVOD_SOURCE_DIR + "/tests/data/hydro/small.cdl\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return mesh;
}

// Removes the check however the test ends.
struct RegisteredCheck {
    explicit RegisteredCheck(didevod::hydro::netcdf_file_check check)
    {
        didevod::hydro::register_netcdf_file_check(std::move(check));
    }
    ~RegisteredCheck() { didevod::hydro::register_netcdf_file_check(nullptr); }
};

TEST(HydroNetcdfFileCheck, OnlyFilesOutsideTheClassicFormatsReachTheCheck)
{
    const struct {
        const char* kind;
        bool classic;
    } cases[] = {{"classic", true}, {"64-bit-offset", true}, {"cdf5", true}, {"nc4", false}, {"nc7", false}};
    didevod::test::TempDir dir;
    std::vector<std::string> checked;
    bool verdict = false;
    const RegisteredCheck registered([&](const std::string& path) {
        checked.push_back(path);
        return verdict;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string mesh = WrittenMesh(dir.path(), c.kind).string();
        EXPECT_EQ(didevod::hydro::is_classic_netcdf_file(mesh), c.classic);
        for (const bool passes : {false, true}) {
            checked.clear();
            verdict = passes;
            exodus_file file;
            const bool opens = c.classic || passes;
            EXPECT_EQ(file.open(mesh), opens ? 0 : -51) << "refused as not a netCDF file";
            EXPECT_EQ(checked, c.classic ? std::vector<std::string>{} : std::vector<std::string>{mesh});
        }
    }
}

TEST(HydroNetcdfFileCheck, TheCheckingReadOpensAFileAndReadsEveryPart)
{
    didevod::test::TempDir dir;
    const fs::path text = dir.path() / "mesh.exo";
    std::ofstream(text) << "netcdf small {\n}\n";
    const struct {
        const char* name;
        fs::path file;
        netcdf_walk_result result;
    } cases[] = {
        {"netCDF-4", WrittenMesh(dir.path(), "nc4"), netcdf_walk_result::readable},
        {"netCDF-4 classic model", WrittenMesh(dir.path(), "nc7"), netcdf_walk_result::readable},
        {"classic", WrittenMesh(dir.path(), "classic"), netcdf_walk_result::readable},
        {"text", text, netcdf_walk_result::cannot_open},
        {"missing", dir.path() / "none.exo", netcdf_walk_result::cannot_open},
    };
    for (const auto& c : cases)
        EXPECT_EQ(didevod::hydro::read_every_part_of_netcdf_file(c.file.string()), c.result) << c.name;
}

}  // namespace
