// A run's reads of a netCDF-4 hydro file are checked together before it
// reads: one checking process covers every data set the run uses, and the
// run's own loads of those data sets start no further one. The checking
// child reads every variable a reader may take for a name, gets the name's
// very bytes, and fails a check it cannot make with the reason.

#include "app/hydro_file_check.h"
#include "app/run_fields_where_held.h"
#include "engine/driver/hydro_reads_of_run.h"
#include "engine/driver/run_parameters.h"
#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/hydro_file_queries.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/netcdf_file_check.h"
#include "engine/hydro/plasma_access.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/engine_input.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "tests/app/registered_netcdf_check.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace/scoped_environment.h"
#include "workspace/engine_input_record.h"
#include "workspace/workspace_run_params.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A planar slab of five zones at four data sets, 1 ns apart: an electron
// temperature in eV and a density in g/cm^3, positions in cm.
constexpr const char* slab_cdl = R"(netcdf slab {
dimensions:
	len_string = 33 ;
	time_step = UNLIMITED ;
	num_dim = 1 ;
	num_nodes = 6 ;
	num_elem = 5 ;
	num_el_blk = 1 ;
	num_el_in_blk1 = 5 ;
	num_nod_per_el1 = 2 ;
	num_elem_var = 2 ;
variables:
	float time_whole(time_step) ;
	char coor_names(num_dim, len_string) ;
	float coord(num_dim, num_nodes) ;
	int connect1(num_el_in_blk1, num_nod_per_el1) ;
		connect1:elem_type = "BAR2" ;
	char name_elem_var(num_elem_var, len_string) ;
	float vals_elem_var1eb1(time_step, num_el_in_blk1) ;
	float vals_elem_var2eb1(time_step, num_el_in_blk1) ;

// global attributes:
	:title = "planar slab" ;
data:
 time_whole = 0, 1e-9, 2e-9, 3e-9 ;
 coor_names = "x" ;
 coord = 0, 0.001, 0.002, 0.003, 0.004, 0.005 ;
 connect1 = 1, 2, 2, 3, 3, 4, 4, 5, 5, 6 ;
 name_elem_var = "te", "rho" ;
 vals_elem_var1eb1 = 100, 150, 200, 250, 300,
                     120, 170, 220, 270, 320,
                     140, 190, 240, 290, 340,
                     160, 210, 260, 310, 360 ;
 vals_elem_var2eb1 = 0.01, 0.01, 0.01, 0.01, 0.01,
                     0.01, 0.01, 0.01, 0.01, 0.01,
                     0.01, 0.01, 0.01, 0.01, 0.01,
                     0.01, 0.01, 0.01, 0.01, 0.01 ;
}
)";

// The slab as netCDF-4, its CDL first changed by `change`.
fs::path WrittenSlab(const fs::path& dir, const std::string& name,
                     const std::function<void(std::string& cdl)>& change = {})
{
    std::string cdl = slab_cdl;
    if (change)
        change(cdl);
    const fs::path text = dir / (name + ".cdl");
    std::ofstream(text) << cdl;
    const fs::path mesh = dir / (name + ".exo");
    const std::string command =
        std::string("\"") + DIDEVOD_NCGEN + "\" -k nc4 -o \"" + mesh.string() + "\" \"" + text.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return mesh;
}

using didevod::hydro::netcdf_check_result;
using didevod::hydro::netcdf_field_read;
constexpr auto element = netcdf_field_read::variable_kind::element;

using didevod::test::RegisteredCheck;

// The slab's element variables renamed to `names` (as CDL writes them), the
// first one written through a filter that crashes whoever reads it.
std::function<void(std::string&)> CrashingFirstVariable(const std::string& names)
{
    return [names](std::string& cdl) {
        const std::string table = "name_elem_var = \"te\", \"rho\" ;";
        cdl.replace(cdl.find(table), table.size(), "name_elem_var = " + names + " ;");
        const std::string first = "float vals_elem_var1eb1(time_step, num_el_in_blk1) ;";
        cdl.replace(cdl.find(first), first.size(), first + "\n\t\tvals_elem_var1eb1:_Filter = \"256\" ;");
    };
}

// The real checking program behind a script that counts its starts.
struct CountedCheck {
    explicit CountedCheck(const fs::path& dir) : log(dir / "starts.log")
    {
        const fs::path script = dir / "counted_check";
        std::ofstream(script) << "#!/bin/sh\necho started >> '" << log.string() << "'\nexec '" << DIDEVOD_EXECUTABLE
                              << "' \"$@\"\n";
        fs::permissions(script, fs::perms::owner_all);
        RegisterNetcdfFileCheck(QString::fromStdString(script.string()));
    }
    ~CountedCheck() { UnregisterNetcdfFileCheck(); }

    int Starts() const
    {
        std::ifstream in(log);
        int lines = 0;
        for (std::string line; std::getline(in, line);)
            ++lines;
        return lines;
    }

    fs::path log;
};

// The run input of a run on the slab: its temperature and density (of CH,
// 6.5 atomic mass units an atom) by name.
void SetSlabRun(const fs::path& mesh)
{
    auto& settings = hydro_input_settings();
    settings.grid = {};
    settings.grid.input_data_type = 1;
    settings.datafile_name = mesh.string();
    settings.node_position_read_mode = 0;
    settings.density_lookup_mode = 0;
    settings.kw_coord = {"x", "", ""};
    settings.kw_displ = {"", "", ""};
    settings.kw_elec_temperature = "te";
    settings.kw_ion_temperature = "";
    settings.kw_rad_temperature = "";
    settings.kw_total_density = "";
    settings.distance_units = "cm";
    settings.temperature_units = "eV";
    settings.density_units = "g/cm^3";
    // One material, with its weight as a run stores it: the engine's other
    // users (the display windows' queries) read the two together.
    plasma_num_materials() = 1;
    allocate_r8_1d(plasma_module().material_atomic_weight, "material_atomic_weight", "test", 1, 6.5);
    allocate_char_1d(settings.kw_volume_fraction, 33, "kw_volume_fraction", "test", 1, " ");
    settings.kw_volume_fraction.assign(1, "rho");
}

// Data sets `indices` of a steady-state run.
void SelectTimeIndices(const std::vector<std::int32_t>& indices)
{
    SimulationFileInput& file = engine_input().simulation_file;
    file.num_time_indices = static_cast<std::int32_t>(indices.size());
    std::copy(indices.begin(), indices.end(), file.time_index);
}

// The time grid of a time-dependent run, in s; none makes the run steady.
void SetTimeGrid(const std::vector<double>& grid)
{
    auto& settings = hydro_input_settings();
    settings.time_dependent_run = grid.empty() ? 0 : 1;
    allocate_r8_1d(settings.time_dependent_sim_times, "time_dependent_sim_times", "test",
                   static_cast<std::int32_t>(grid.size()), 0.0);
    std::copy(grid.begin(), grid.end(), settings.time_dependent_sim_times.begin());
}

std::string EngineMessage()
{
    return std::string(engine_error_state.trimmed_message());
}

// What the run loads of each of its data sets: the steady-state loader at
// each time index, or the interpolation of every step of the time grid.
void LoadAsTheRunDoes(const std::vector<std::int32_t>& indices)
{
    auto& s = hydro_input_settings();
    if (s.time_dependent_run != 0) {
        for (std::int32_t step = 1; step <= s.time_dependent_sim_times.extent(1); ++step) {
            setup_tdep_temp_dens(step);
            ASSERT_FALSE(engine_error_state.error_flag) << "step " << step << ": " << EngineMessage();
        }
        return;
    }
    for (const std::int32_t t : indices) {
        double time = 0.0;
        get_exodus_hydro_data(s.datafile_name, t, s.node_position_read_mode, s.density_lookup_mode, s.kw_coord,
                              s.kw_displ, s.kw_elec_temperature, s.kw_ion_temperature, s.kw_rad_temperature,
                              s.kw_total_density, s.kw_volume_fraction, time);
        ASSERT_FALSE(engine_error_state.error_flag) << "data set " << t << ": " << EngineMessage();
    }
}

TEST(HydroFileCheckRun, OneCheckingProcessServesEveryDataSetOfARun)
{
    const struct {
        const char* name;
        std::vector<std::int32_t> timeIndices;
        std::vector<double> timeGrid;  // s
        std::vector<std::int32_t> dataSets;
    } cases[] = {
        {"steady state at two time indices", {4, 2}, {}, {2, 4}},
        {"steady state at one time index", {3}, {}, {3}},
        // Step times 0, 0.75, 1.75 and 2.75 ns: data sets 1-2, 1-2, 2-3 and 3-4.
        {"time dependent over the whole file", {1}, {0.0, 1.5e-9, 2.0e-9, 3.5e-9}, {1, 2, 3, 4}},
        {"time dependent within the first interval", {1}, {0.2e-9, 0.4e-9}, {1, 2}},
    };
    static std::string discarded;
    didevod::fortran::capture_standard_output(&discarded);
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        didevod::test::TempDir dir;
        const CountedCheck check(dir.path());
        const fs::path mesh = WrittenSlab(dir.path(), "slab" + std::to_string(++number));
        SetSlabRun(mesh);
        engine_error_state.error_flag = false;
        // The file's data-set times are read, and its structure checked,
        // when the hydro file is chosen, before any run.
        get_exodus_dataset_times(mesh.string());
        ASSERT_FALSE(engine_error_state.error_flag) << EngineMessage();
        const int startsBeforeTheRun = check.Starts();
        SelectTimeIndices(c.timeIndices);
        SetTimeGrid(c.timeGrid);
        EXPECT_EQ(data_sets_of_run(), c.dataSets);
        check_hydro_file_reads_of_run();
        EXPECT_EQ(check.Starts(), startsBeforeTheRun + 1);
        LoadAsTheRunDoes(c.timeIndices);
        EXPECT_EQ(check.Starts(), startsBeforeTheRun + 1) << "a load of the run started a check of its own";
    }
    SetTimeGrid({});
}

// The start of a run checks its file before the file's name tables can be
// read in its process, and asks for the variables the workspace names, at
// the data sets the run may read, where the file holds them. The run's own
// check then finds everything it reads read, and starts no second checking
// process, unless the file changed after the start's check.
TEST(HydroFileCheckRun, TheStartsCheckServesTheRunOfAnUnchangedFile)
{
    const struct {
        const char* name;
        std::vector<std::int32_t> timeIndices;
        std::vector<double> timeGrid;  // s; none for a steady-state run
        const char* totalDensity;
        bool changedAfterTheStart;
        int starts;
    } cases[] = {
        {"steady state at two time indices", {4, 2}, {}, "", false, 1},
        {"time dependent", {1}, {0.0, 1.5e-9, 2.0e-9, 3.5e-9}, "", false, 1},
        {"a total density the file lacks", {3}, {}, "rho_total", false, 1},
        // Checked again: its mesh before its names are read, then the run's fields.
        {"a file changed after the start's check", {4, 2}, {}, "", true, 3},
    };
    static std::string discarded;
    didevod::fortran::capture_standard_output(&discarded);
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        didevod::test::TempDir dir;
        const CountedCheck check(dir.path());
        const fs::path mesh = WrittenSlab(dir.path(), "start" + std::to_string(++number));
        WorkspaceRunParams params;
        params.hydrocodeVars.temperatureVariable = QStringLiteral("te");
        params.hydrocodeVars.densityVariable = QString::fromLatin1(c.totalDensity);
        params.materials.materials.AddNewItem()->hydroVariable = QStringLiteral("rho");
        params.runTimes.hydroTimeIndices = {c.timeIndices.begin(), c.timeIndices.end()};
        params.simType.collRadModelId =
            c.timeGrid.empty() ? SimTypeRunParams::kSteadyState : SimTypeRunParams::kTimeDependent;
        EXPECT_EQ(HydroFileRefusal(QString::fromStdString(mesh.string()), nullptr, RunFieldsWhereHeld(params)),
                  QString());
        EXPECT_EQ(check.Starts(), 1);
        SetSlabRun(mesh);
        hydro_input_settings().kw_total_density = c.totalDensity;
        engine_error_state.error_flag = false;
        // The start's own read, after its check.
        get_exodus_dataset_times(mesh.string());
        ASSERT_FALSE(engine_error_state.error_flag) << EngineMessage();
        if (c.changedAfterTheStart)
            fs::last_write_time(mesh, fs::last_write_time(mesh) + std::chrono::seconds(1));
        SelectTimeIndices(c.timeIndices);
        SetTimeGrid(c.timeGrid);
        check_hydro_file_reads_of_run();
        LoadAsTheRunDoes(c.timeIndices);
        EXPECT_EQ(check.Starts(), c.starts);
    }
    SetTimeGrid({});
}

// A run names its file by several paths: the workspace's relative one
// resolved beside it, the run copy's absolute one, a link the user made. One
// check serves them all while the file stays as it is; a change is checked
// again.
TEST(HydroFileCheckRun, AnUnchangedFileIsCheckedOnceWhateverPathNamesIt)
{
    didevod::test::TempDir dir;
    const CountedCheck check(dir.path());
    const fs::path mesh = WrittenSlab(dir.path(), "slab");
    fs::create_directory(dir.path() / "runs");
    fs::create_symlink(mesh, dir.path() / "linked.exo");
    const fs::path spellings[] = {mesh, dir.path() / "linked.exo", dir.path() / "runs" / ".." / "slab.exo"};
    for (const fs::path& path : spellings) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(HydroFileRefusal(QString::fromStdString(path.string())), QString());
        EXPECT_EQ(check.Starts(), 1);
    }
    fs::last_write_time(mesh, fs::last_write_time(mesh) + std::chrono::seconds(1));
    EXPECT_EQ(HydroFileRefusal(QString::fromStdString(spellings[2].string())), QString());
    EXPECT_EQ(check.Starts(), 2) << "the changed file was not checked again";
}

// A stop made while the run reads the file's sizes and names ends that
// reading and starts no check: the request is left to the run's first load,
// which answers it.
TEST(HydroFileCheckRun, AStopWhileTheNamesAreReadStartsNoCheckAndLeavesTheRequestToTheLoad)
{
    static std::string discarded;
    didevod::fortran::capture_standard_output(&discarded);
    didevod::test::TempDir dir;
    const CountedCheck check(dir.path());
    const fs::path mesh = WrittenSlab(dir.path(), "stopped");
    SetSlabRun(mesh);
    engine_error_state.error_flag = false;
    // Checked when the hydro file is chosen, as in the other cases.
    get_exodus_dataset_times(mesh.string());
    ASSERT_FALSE(engine_error_state.error_flag) << EngineMessage();
    SelectTimeIndices({2});
    SetTimeGrid({});
    const int startsBefore = check.Starts();
    SetAbortRequest(2);
    check_hydro_file_reads_of_run();
    const bool pending = abort_request_pending();
    SetAbortRequest(0);
    EXPECT_EQ(check.Starts(), startsBefore);
    EXPECT_TRUE(pending);
    EXPECT_FALSE(engine_error_state.error_flag) << EngineMessage();
}

TEST(HydroFileCheckRun, TheChildReadsEveryDataSetOfARangeOfThemAndRefusesWhatItCannotRead)
{
    didevod::test::TempDir dir;
    const std::string mesh = WrittenSlab(dir.path(), "slab").string();
    const std::string unreadable = "the checking process could not read its argument ";
    const struct {
        std::vector<std::string> fields;
        int status;          // 0 all read, 2 a data set the file does not hold, 3 not checked
        std::string reason;  // what the child writes for status 3
        std::string told;    // otherwise: the fields to read where held that it did not, each ended by a NUL
    } cases[] = {
        {{"e1-4:te"}, 0, "", ""},
        {{"e1-5:te"}, 2, "", ""},
        {{"e5:rho", "e1-4:te"}, 2, "", ""},
        {{"e2-4:rho", "n2-3:dx"}, 3, "the file holds no nodal variable named \"dx\"", ""},
        {{"e1:te", "e1:ti"}, 3, "the file holds no element variable named \"ti\"", ""},
        // Not a field: the check is not made.
        {{"e1-4:te", "e5-1:te"}, 3, unreadable + "\"e5-1:te\"", ""},
        {{"e0-2:te"}, 3, unreadable + "\"e0-2:te\"", ""},
        {{"e1-2-5:te"}, 3, unreadable + "\"e1-2-5:te\"", ""},
        {{"ex:te"}, 3, unreadable + "\"ex:te\"", ""},
        {{"x1:te"}, 3, unreadable + "\"x1:te\"", ""},
        {{"e1te"}, 3, unreadable + "\"e1te\"", ""},
        // A name travels as UTF-8 text of Latin-1 characters.
        {{"e1:t\xE9"}, 3, unreadable + "\"e1:t\xEF\xBF\xBD\"", ""},
        {{"e1:t\xE2\x82\xAC"}, 3, unreadable + "\"e1:t\xE2\x82\xAC\"", ""},
        // Where the file holds them, at given data sets or at every one; a
        // name it lacks is told back, not refused.
        {{"?e2-3:rho", "?e*:te"}, 0, "", ""},
        {{"?e*:te", "?e5:rho"}, 2, "", ""},
        {{"e1:te", "?e1-2:ti", "?n*:dx", "?e*:rho"}, 0, "", std::string("e1-2:ti\0n*:dx\0", 14)},
        {{"e1:ti", "?e1:te"}, 3, "the file holds no element variable named \"ti\"", ""},
        // Every data set only where held.
        {{"e*:te"}, 3, unreadable + "\"e*:te\"", ""},
        {{"?e*-2:te"}, 3, unreadable + "\"?e*-2:te\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.back());
        std::vector<std::string> arguments{mesh};
        arguments.insert(arguments.end(), c.fields.begin(), c.fields.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunNetcdfFileCheck(static_cast<int>(argv.size()), argv.data()), c.status);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.reason.empty() ? c.told : c.reason + "\n");
    }
}

// A window's read of element variable 1 of the file, as the Hydro Data
// window reads it: by its position in the file's name table.
std::int32_t WindowReadOfFirstVariable(const fs::path& mesh)
{
    auto& settings = hydro_input_settings();
    settings.grid.input_data_type = 1;
    settings.datafile_name = mesh.string();
    // No run names variables besides: the read declares only its own.
    settings.node_position_read_mode = 0;
    settings.kw_elec_temperature = settings.kw_ion_temperature = settings.kw_rad_temperature =
        settings.kw_total_density = "";
    allocate_char_1d(settings.kw_volume_fraction, 33, "kw_volume_fraction", "test", 1, " ");
    engine_error_state.error_flag = false;
    get_exodus_file_info(mesh.string());
    EXPECT_FALSE(engine_error_state.error_flag) << EngineMessage();
    std::vector<double> values(5);
    std::int32_t status = 0;
    get_hydro_data(1, 1, values, status);
    return status;
}

TEST(HydroFileCheckRun, WhatAWindowReadsTheChildHasReadFirst)
{
    // The first element variable crashes whoever reads it: the check must
    // read it, and refuse the file, before the window does.
    const didevod::test::ScopedEnvironment plugins("HDF5_PLUGIN_PATH", DIDEVOD_CRASHING_FILTER_DIR);
    const struct {
        const char* name;
        std::string names;  // of the element variables, as CDL writes them
        std::string first;  // the first variable's name as the file holds it
    } cases[] = {
        // The run takes the last variable of a name.
        {"the first of two variables of one name", "\"te\", \"te\"", "te"},
        {"a name outside ASCII", "\"t\\351\", \"rho\"", "t\xE9"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        didevod::test::TempDir dir;
        const fs::path mesh = WrittenSlab(dir.path(), "slab" + std::to_string(++number), CrashingFirstVariable(c.names));
        const RegisteredCheck check;
        EXPECT_EQ(WindowReadOfFirstVariable(mesh), 1);
        // The child's crash refused the file, and is remembered.
        EXPECT_EQ(didevod::hydro::check_netcdf_file(mesh.string(), {{element, c.first, 1}}).verdict,
                  netcdf_check_result::verdict_kind::damaged);
    }
}

TEST(HydroFileCheckRun, ACheckThatCannotBeMadeSaysWhyAndIsNotRemembered)
{
    didevod::test::TempDir dir;
    const fs::path mesh = WrittenSlab(dir.path(), "slab", [](std::string& cdl) {
        cdl.replace(cdl.find("\"te\", \"rho\""), 4, "\"t\\351\"");
    });
    const QString path = QString::fromStdString(mesh.string());
    {
        const RegisteredCheck check;
        const netcdf_check_result result = didevod::hydro::check_netcdf_file(mesh.string(), {{element, "t\xE8", 1}});
        EXPECT_EQ(result.verdict, netcdf_check_result::verdict_kind::not_checked);
        EXPECT_EQ(result.why, "the file holds no element variable named \"t\xC3\xA8\"");
    }
    {
        const fs::path script = dir.path() / "check_with_a_bad_argument";
        std::ofstream(script) << "#!/bin/sh\nexec '" << DIDEVOD_EXECUTABLE << "' \"$@\" 'ex:te'\n";
        fs::permissions(script, fs::perms::owner_all);
        const RegisteredCheck check(QString::fromStdString(script.string()));
        EXPECT_EQ(HydroFileRefusal(path), QStringLiteral("could not check ") + path +
                                              QStringLiteral(": the checking process could not read its argument "
                                                             "\"ex:te\""));
    }
    const RegisteredCheck check;
    EXPECT_EQ(HydroFileRefusal(path), QString());
    EXPECT_EQ(didevod::hydro::check_netcdf_file(mesh.string(), {{element, "t\xE9", 1}}).verdict,
              netcdf_check_result::verdict_kind::passed);
}

}  // namespace
