// A registered check guards the opening of every netCDF file that is not in
// a classic format; the checking read opens a file and reads what a run
// reads of it, and nothing else.

#include "hydro_test_fixture.h"

#include "engine/hydro/exodus_file.h"
#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/netcdf_file_check.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using didevod::hydro::exodus_file;
using didevod::hydro::netcdf_check_result;
using didevod::hydro::netcdf_field_read;
using didevod::hydro::netcdf_walk_result;
using Verdict = netcdf_check_result::verdict_kind;

// `cdl` written by ncgen in the container `kind` as `name`.
fs::path Written(const fs::path& dir, const std::string& kind, const fs::path& cdl, const std::string& name)
{
    const fs::path mesh = dir / name;
    const std::string command =
        std::string("\"") + DIDEVOD_NCGEN + "\" -k " + kind + " -o \"" + mesh.string() + "\" \"" + cdl.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return mesh;
}

// The small test mesh written by ncgen in the container `kind`.
fs::path WrittenMesh(const fs::path& dir, const std::string& kind)
{
    return Written(dir, kind, fs::path(DIDEVOD_SOURCE_DIR) / "tests/data/hydro/small.cdl", kind + ".exo");
}

// The 1-D example's mesh with one more variable, of 8 TB, that no reader
// reads and no data of which is written: the file stays small.
fs::path MeshWithUnreadHugeVariable(const fs::path& dir)
{
    std::ifstream in(fs::path(DIDEVOD_SOURCE_DIR) / "examples/data/exodus_1d.cdl");
    std::string cdl((std::istreambuf_iterator<char>(in)), {});
    cdl.replace(cdl.find("dimensions:"), 11, "dimensions:\n\tbig = 1000000 ;");
    cdl.replace(cdl.find("variables:"), 10, "variables:\n\tdouble unused_extra(big, big) ;");
    const fs::path text = dir / "huge.cdl";
    std::ofstream(text) << cdl;
    return Written(dir, "nc4", text, "huge.exo");
}

// The 1-D example's mesh with both element variables named "te", the first
// one's data guarded by a checksum and then damaged: reading it fails.
fs::path MeshWithTwoVariablesOfOneNameTheFirstDamaged(const fs::path& dir)
{
    std::ifstream in(fs::path(DIDEVOD_SOURCE_DIR) / "examples/data/exodus_1d.cdl");
    std::string cdl((std::istreambuf_iterator<char>(in)), {});
    cdl.replace(cdl.find("\"rho_ch\""), 8, "\"te\"");
    const std::string first = "float vals_elem_var1eb1(time_step, num_el_in_blk1) ;";
    cdl.replace(cdl.find(first), first.size(), first + "\n\t\tvals_elem_var1eb1:_Fletcher32 = \"true\" ;");
    const fs::path text = dir / "two_te.cdl";
    std::ofstream(text) << cdl;
    const fs::path mesh = Written(dir, "nc4", text, "two_te.exo");
    std::string bytes;
    {
        std::ifstream file(mesh, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    // The first data set's temperatures, 100 to 300 eV, as the file stores them.
    const float temperatures[] = {100, 150, 200, 250, 300};
    const std::string stored(reinterpret_cast<const char*>(temperatures), sizeof temperatures);
    const std::size_t at = bytes.find(stored);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        bytes[at + 1] = static_cast<char>(bytes[at + 1] ^ 0xFF);
    std::ofstream(mesh, std::ios::binary | std::ios::trunc) << bytes;
    return mesh;
}

// The small test mesh as netCDF-4 without the array of "rho" on block 2,
// and without a truth table that would leave it out.
fs::path MeshWithoutDensityOnBlock2(const fs::path& dir)
{
    std::ifstream in(fs::path(DIDEVOD_SOURCE_DIR) / "tests/data/hydro/small.cdl");
    std::string cdl((std::istreambuf_iterator<char>(in)), {});
    for (const std::string line : {"\tfloat vals_elem_var3eb2(time_step, num_el_in_blk2) ;\n",
                                   " vals_elem_var3eb2 = 0.1, 0.1, 0.1, 0.1, 0.05, 0.05 ;\n"}) {
        const std::size_t at = cdl.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos)
            cdl.erase(at, line.size());
    }
    const fs::path text = dir / "no_rho_on_block2.cdl";
    std::ofstream(text) << cdl;
    return Written(dir, "nc4", text, "no_rho_on_block2.exo");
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
    std::vector<netcdf_field_read> fieldsAsked;
    Verdict verdict = Verdict::passed;
    const RegisteredCheck registered([&](const std::string& path, const std::vector<netcdf_field_read>& fields) {
        checked.push_back(path);
        fieldsAsked = fields;
        return netcdf_check_result{verdict, "why"};
    });
    const struct {
        Verdict verdict;
        int status;  // of the open of a file outside the classic formats
    } verdicts[] = {{Verdict::passed, 0},
                    {Verdict::damaged, -51},  // refused as not a netCDF file
                    {Verdict::not_checked, didevod::hydro::netcdf_file_not_checked}};
    const std::vector<netcdf_field_read> fields{{netcdf_field_read::variable_kind::nodal, "dx", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string mesh = WrittenMesh(dir.path(), c.kind).string();
        EXPECT_EQ(didevod::hydro::is_classic_netcdf_file(mesh), c.classic);
        for (const auto& v : verdicts) {
            checked.clear();
            verdict = v.verdict;
            exodus_file file;
            EXPECT_EQ(file.open(mesh, fields), c.classic ? 0 : v.status);
            EXPECT_EQ(checked, c.classic ? std::vector<std::string>{} : std::vector<std::string>{mesh});
            if (!c.classic) {
                EXPECT_EQ(fieldsAsked, fields);
            }
        }
    }
}

TEST(HydroNetcdfFileCheck, TheCheckingReadOpensAFileAndReadsWhatTheRunReads)
{
    didevod::test::TempDir dir;
    const fs::path text = dir.path() / "mesh.exo";
    std::ofstream(text) << "netcdf small {\n}\n";
    const fs::path example = Written(dir.path(), "nc4", fs::path(DIDEVOD_SOURCE_DIR) / "examples/data/exodus_1d.cdl",
                                     "exodus_1d.exo");
    constexpr auto element = netcdf_field_read::variable_kind::element;
    constexpr auto nodal = netcdf_field_read::variable_kind::nodal;
    const fs::path twoOfOneName = MeshWithTwoVariablesOfOneNameTheFirstDamaged(dir.path());
    const struct {
        const char* name;
        fs::path file;
        std::vector<netcdf_field_read> fields;
        netcdf_walk_result result;
        std::string why;
    } cases[] = {
        {"netCDF-4", WrittenMesh(dir.path(), "nc4"), {}, netcdf_walk_result::readable, ""},
        {"netCDF-4 with a nodal variable", WrittenMesh(dir.path(), "nc4"), {{nodal, "zn", 3}},
         netcdf_walk_result::readable, ""},
        {"netCDF-4 classic model", WrittenMesh(dir.path(), "nc7"), {}, netcdf_walk_result::readable, ""},
        {"classic", WrittenMesh(dir.path(), "classic"), {}, netcdf_walk_result::readable, ""},
        {"an element variable at both data sets", example, {{element, "te", 1}, {element, "rho_ch", 2}},
         netcdf_walk_result::readable, ""},
        {"a name the file does not hold", example, {{element, "te", 1}, {element, "ti", 1}},
         netcdf_walk_result::not_checked, "the file holds no element variable named \"ti\""},
        {"a nodal name the file does not hold", example, {{nodal, "dx", 1}}, netcdf_walk_result::not_checked,
         "the file holds no nodal variable named \"dx\""},
        // A reader may take either: the run the last of the name, a window the first.
        {"two variables of one name, the first damaged", twoOfOneName, {{element, "te", 1}},
         netcdf_walk_result::parts_unreadable, ""},
        {"two variables of one name, the damage at another data set", twoOfOneName, {{element, "te", 2}},
         netcdf_walk_result::readable, ""},
        {"a data set the file does not hold", example, {{element, "te", 3}}, netcdf_walk_result::parts_unreadable, ""},
        // As every reader refuses it, before reading any block.
        {"an array a block lacks without a truth table", MeshWithoutDensityOnBlock2(dir.path()),
         {{element, "rho", 1}}, netcdf_walk_result::parts_unreadable, ""},
        // Reading the unread variable whole would take hours.
        {"an 8 TB variable no reader reads", MeshWithUnreadHugeVariable(dir.path()), {{element, "te", 2}},
         netcdf_walk_result::readable, ""},
        {"text", text, {}, netcdf_walk_result::cannot_open, ""},
        {"missing", dir.path() / "none.exo", {}, netcdf_walk_result::cannot_open, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The checking process starts without an engine error; so does each read here.
        engine_error_state.error_flag = false;
        std::string why;
        EXPECT_EQ(didevod::hydro::read_as_the_run_reads(c.file.string(), c.fields, why), c.result);
        EXPECT_EQ(why, c.why);
    }
}

// The readers declare what they read of a data set, at that data set: the
// variables the run names that the file holds and the run reads, and
// nothing else. A total density is read only when the file holds it; nodal
// positions only for the mesh's dimensions.
class HydroNetcdfFileCheckReads : public HydroTest {};

TEST_F(HydroNetcdfFileCheckReads, ALoadDeclaresTheVariablesItReadsAtItsDataSet)
{
    didevod::test::TempDir dir;
    auto& settings = hydro_input_settings();
    settings.datafile_name = WrittenMesh(dir.path(), "nc4").string();
    std::set<netcdf_field_read> declared;
    const RegisteredCheck registered([&](const std::string&, const std::vector<netcdf_field_read>& fields) {
        declared.insert(fields.begin(), fields.end());
        return netcdf_check_result{};
    });
    constexpr auto element = netcdf_field_read::variable_kind::element;
    constexpr auto nodal = netcdf_field_read::variable_kind::nodal;
    const std::set<netcdf_field_read> elements{
        {element, "rho", 2}, {element, "te", 2}, {element, "ti", 2}, {element, "vf1", 2}, {element, "vf2", 2}};
    std::set<netcdf_field_read> positions = elements;
    positions.insert({{nodal, "rn", 2}, {nodal, "zn", 2}});
    const struct {
        const char* name;
        std::int32_t read_mode;  // node positions
        std::int32_t lookup_mode;
        const char* total;
        const char* third_position;  // the nodal name of a third dimension the mesh lacks
        std::set<netcdf_field_read> declared;
    } cases[] = {
        {"coordinates", 0, 1, "rho", "", elements},
        {"coordinates and displacements", 1, 1, "rho", "", positions},
        {"absolute positions named for a third dimension too", 2, 1, "rho", "wn", positions},
        {"partial densities named with a total the file lacks", 0, 0, "rho_total", "",
         {{element, "te", 2}, {element, "ti", 2}, {element, "vf1", 2}, {element, "vf2", 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        declared.clear();
        clear_error();
        settings.node_position_read_mode = c.read_mode;
        settings.density_lookup_mode = c.lookup_mode;
        settings.kw_total_density = c.total;
        settings.kw_displ[2] = c.third_position;
        double time = 0.0;
        get_exodus_hydro_data(settings.datafile_name, 2, settings.node_position_read_mode, settings.density_lookup_mode,
                              settings.kw_coord, settings.kw_displ, settings.kw_elec_temperature,
                              settings.kw_ion_temperature, settings.kw_rad_temperature, settings.kw_total_density,
                              settings.kw_volume_fraction, time);
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_EQ(declared, c.declared);
    }
}

// A check that could not be made refuses the read, saying why: for the
// file's structure when a reader opens it, and for the variables a reader
// learns from the file's names when it declares them.
TEST_F(HydroNetcdfFileCheckReads, ARefusedCheckSaysWhyInTheReadersMessage)
{
    didevod::test::TempDir dir;
    auto& settings = hydro_input_settings();
    settings.datafile_name = WrittenMesh(dir.path(), "nc4").string();
    get_exodus_file_info(settings.datafile_name);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const RegisteredCheck registered([](const std::string&, const std::vector<netcdf_field_read>& fields) {
        return fields.empty() ? netcdf_check_result{}
                              : netcdf_check_result{Verdict::not_checked, "the check was interrupted"};
    });
    const std::string refusal = " Exception reported in -get_exodus_hydro_data- opening NetCDF file:  the file could "
                                "not be checked before it is read: the check was interrupted datafile_name =  " +
                                settings.datafile_name;
    get_hydro_temp(settings.datafile_name, 1, "te", "elec");
    EXPECT_EQ(message(), refusal);
    clear_error();
    get_hydro_grid(settings.datafile_name, 1, 2, settings.kw_coord, settings.kw_displ);
    EXPECT_EQ(message(), refusal);
}

}  // namespace
