// Damaged classic-format EXODUS-II files, made here from the example meshes:
// header counts that promise more than the file holds, and a file cut short
// inside its data. They are refused with the reader's open failure before
// the netCDF library reads them (it would crash on the first two and read
// zeros from the third).

#include "hydro_test_fixture.h"

#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/netcdf_classic_check.h"
#include "tests/support/temp_dir.h"

#include <netcdf.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kExampleData = fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "data";

std::vector<char> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The example file with the big-endian 32-bit count at `offset` replaced, or
// cut to `kept` bytes.
struct Damage {
    const char* name;
    const char* example;
    std::size_t offset;
    std::uint32_t count;
    std::size_t kept;
    int status;
};

fs::path damaged_copy(const Damage& d, const fs::path& dir) {
    std::vector<char> bytes = file_bytes(kExampleData / d.example);
    if (d.kept > 0) bytes.resize(d.kept);
    for (int i = 0; i < 4 && d.kept == 0; ++i)
        bytes.at(d.offset + static_cast<std::size_t>(i)) = static_cast<char>(d.count >> (24 - 8 * i) & 0xFF);
    const fs::path path = dir / (std::string(d.name) + ".exo");
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

const Damage kDamages[] = {
    // Variable count at byte 244 of the 1-D mesh, dimension count at bytes
    // 12-15 of the RZ mesh; the 1-D mesh cut at byte 765 of 876.
    {"variable_count", "exodus_1d.exo", 244, 0x80000007u, 0, NC_ENOTNC},
    {"dimension_count", "exodus_rz.exo", 12, 0x7fffffffu, 0, NC_ENOTNC},
    {"truncated_data", "exodus_1d.exo", 0, 0, 765, NC_ETRUNC},
    // The record count at bytes 4-7 left open, as a streaming writer leaves it.
    {"streaming_record_count", "exodus_1d.exo", 4, 0xFFFFFFFFu, 0, NC_ENOTNC},
};

class ExodusDamagedFile : public HydroTest {
protected:
    didevod::test::TempDir dir_;
};

TEST_F(ExodusDamagedFile, IsRefusedWithTheOpenFailureBeforeTheLibraryReadsIt) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        const fs::path path = damaged_copy(d, dir_.path());
        EXPECT_EQ(didevod::hydro::check_classic_netcdf_file(path.string()), d.status);
        clear_error();
        get_exodus_file_info(path.string());
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_NE(message().find("Exception reported in -get_exodus_hydro_data- opening NetCDF file:  datafile_name =  " +
                                 path.string()),
                  std::string::npos)
            << message();
    }
}

TEST_F(ExodusDamagedFile, ExampleMeshesAndHandWrittenFixturesPass) {
    for (const fs::path& path : {kExampleData / "exodus_1d.exo", kExampleData / "exodus_rz.exo",
                                 fs::path(hydro_fixture("small")), fs::path(hydro_fixture("blocks11"))}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(didevod::hydro::check_classic_netcdf_file(path.string()), NC_NOERR);
    }
}

}  // namespace
