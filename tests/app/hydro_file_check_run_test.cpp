// A run's reads of a netCDF-4 hydro file are checked together before it
// reads: one checking process covers every data set the run uses, and the
// run's own loads of those data sets start no further one.

#include "app/hydro_file_check.h"
#include "engine/driver/hydro_reads_of_run.h"
#include "engine/driver/run_parameters.h"
#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/plasma_access.h"
#include "engine/runtime/engine_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "tests/support/temp_dir.h"
#include "workspace/engine_input_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

fs::path WrittenSlab(const fs::path& dir, const std::string& name)
{
    const fs::path text = dir / (name + ".cdl");
    std::ofstream(text) << slab_cdl;
    const fs::path mesh = dir / (name + ".exo");
    const std::string command =
        std::string("\"") + DIDEVOD_NCGEN + "\" -k nc4 -o \"" + mesh.string() + "\" \"" + text.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return mesh;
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

// The run input of a run on the slab: its temperature and density by name.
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
    plasma_num_materials() = 1;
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

TEST(HydroFileCheckRun, TheChildReadsEveryDataSetOfARangeOfThem)
{
    didevod::test::TempDir dir;
    const std::string mesh = WrittenSlab(dir.path(), "slab").string();
    const struct {
        std::vector<std::string> fields;
        int status;  // 0 all read, 2 a data set the file does not hold
    } cases[] = {
        {{"e1-4:te"}, 0},
        {{"e1-5:te"}, 2},
        {{"e5:rho", "e1-4:te"}, 2},
        {{"e2-4:rho", "n2-3:dx"}, 0},
        // Not a field: nothing more is read.
        {{"e5-1:te", "e0-2:te", "e1-2-5:te", "ex:te"}, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{mesh};
        arguments.insert(arguments.end(), c.fields.begin(), c.fields.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        EXPECT_EQ(RunNetcdfFileCheck(static_cast<int>(argv.size()), argv.data()), c.status) << c.fields.front();
    }
}

}  // namespace
