// Examples run on their meshes written by ncgen as a classic file and as a
// netCDF-4 file, each changed in a way the system accepts or refuses: both
// containers end with the same status and say the same, and where the run
// completes it writes the same results from either. The netCDF-4 file is
// read through the check of its reads first; the classic one is not.

#include "tests/app/batch_results.h"
#include "tests/support/blocked_slab_mesh.h"
#include "tests/support/netcdf_open_counts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace didevod::test {
namespace {

const fs::path examples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";

using Change = std::function<void(std::string& text)>;

// `text` with the value of the first line holding `label` set to `value`.
Change Value(std::string label, std::string value)
{
    return [label, value](std::string& text) {
        const std::size_t at = text.find(label);
        ASSERT_NE(at, std::string::npos) << label;
        const std::size_t begin = text.find("= ", at) + 2;
        text.replace(begin, text.find('\n', begin) - begin, value);
    };
}

// `text` with `from` replaced by `to` where it occurs the `occurrence`-th
// time (from 1) after `anchor`.
Change Replaced(std::string anchor, std::string from, std::string to, int occurrence = 1)
{
    return [anchor, from, to, occurrence](std::string& text) {
        std::size_t at = text.find(anchor);
        ASSERT_NE(at, std::string::npos) << anchor;
        for (int k = 0; k < occurrence; ++k) {
            at = text.find(from, at + (k == 0 ? 0 : from.size()));
            ASSERT_NE(at, std::string::npos) << from;
        }
        text.replace(at, from.size(), to);
    };
}

Change Removed(std::string line)
{
    return Replaced(line, line, "");
}

Change Both(std::vector<Change> changes)
{
    return [changes](std::string& text) {
        for (const Change& change : changes)
            change(text);
    };
}

// The slab's positions also as a nodal variable "xn", as a moving-mesh
// code writes them.
const Change slab_nodal_positions = Both({
    Replaced("dimensions:", "dimensions:", "dimensions:\n\tnum_nod_var = 1 ;"),
    Replaced("variables:", "variables:",
             "variables:\n\tchar name_nod_var(num_nod_var, len_string) ;\n"
             "\tfloat vals_nod_var(time_step, num_nod_var, num_nodes) ;"),
    Replaced("data:", "data:",
             "data:\n name_nod_var = \"xn\" ;\n vals_nod_var = 0, 0.001, 0.002, 0.003, 0.004, 0.005,\n"
             "                0, 0.001, 0.002, 0.003, 0.004, 0.005 ;"),
});

const Change nothing = [](std::string&) {};

struct ContainerCase {
    const char* name;
    const char* example;  // the workspace
    const char* mesh;     // its mesh, a CDL file of examples/data
    Change workspace;
    Change cdl;
    int status;
    std::string says;  // a text of the output; the file's path follows "{file}"
    bool asTheExample;  // the results are those of the unchanged example
};

struct ContainerRun {
    batch_outcome outcome;
    TempDir out;
};

class HydroFileContainersBatch : public ::testing::Test {
protected:
    // The example in `dir_`: its workspace and mesh changed, the mesh
    // written by ncgen as `kind`.
    fs::path Prepared(const ContainerCase& c, const char* kind)
    {
        std::string cdl = ReadFileText(examples / "data" / (std::string(c.mesh) + ".cdl"));
        c.cdl(cdl);
        return PreparedWithMesh(c, cdl, kind);
    }

    // The example with its mesh the CDL text `cdl`.
    fs::path PreparedWithMesh(const ContainerCase& c, const std::string& cdl, const char* kind)
    {
        if (!fs::exists(dir_.path() / "atomic_data")) {
            fs::copy(examples / "atomic_data", dir_.path() / "atomic_data", fs::copy_options::recursive);
            fs::copy(examples / "data", dir_.path() / "data", fs::copy_options::recursive);
        }
        const fs::path text = dir_.path() / "mesh.cdl";
        WriteFileText(text, cdl);
        const fs::path mesh = dir_.path() / "data" / (std::string(c.mesh) + ".exo");
        const std::string command = std::string("\"") + DIDEVOD_NCGEN + "\" -k " + kind + " -o \"" + mesh.string() +
                                    "\" \"" + text.string() + "\"";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::string workspace = ReadFileText(examples / (std::string(c.example) + ".spw"));
        c.workspace(workspace);
        const fs::path copy = dir_.path() / (std::string(c.example) + ".spw");
        WriteFileText(copy, workspace);
        return copy;
    }

    void Run(const fs::path& workspace, ContainerRun& run)
    {
        run.outcome = run_batch(workspace, "r", run.out.path(), home_.path());
    }

    TempDir dir_, home_;
};

TEST_F(HydroFileContainersBatch, BothContainersRunAndRefuseAlike)
{
    const std::string notDefined = "Exception thrown in -get_hydro_den-:  element variable rho_ch is not defined on "
                                   "element block 1";
    const std::string coldWarning = "WARNING: electron and ion temperature range of  0.000E+00 eV";
    const ContainerCase cases[] = {
        // The readers read only what the run reads.
        {"partial densities named with a total density the file lacks", "exodus_1d", "exodus_1d",
         Value("Total density variable", "rho_total"), nothing, 0, "", true},
        {"a 1-D moving mesh naming a second position", "exodus_1d", "exodus_1d",
         Both({Value("Grid type", "2"), Value("Position 1 variable", "xn"), Value("Position 2 variable", "yn")}),
         slab_nodal_positions, 0, "", true},
        // Names the file lacks are refused with the reader's own text.
        {"a temperature the file lacks", "exodus_1d", "exodus_1d", Value("Temperature variable", "tx"), nothing, 3,
         "Exception thrown in -get_hydro_temp-:  Temperature name is wrong.", false},
        {"a material named by a blank entry", "exodus_1d", "exodus_1d", Both({Value("Hydrofile variable ID", " "), Value("Material frac variable", " ")}), nothing,
         3, "Exception throw in -get_hydro_den- reading NetCDF file:  Element variable out of range <id_name_volfrc>",
         false},
        {"a position the file lacks", "exodus_1d", "exodus_1d",
         Both({Value("Grid type", "2"), Value("Position 1 variable", "xq")}), slab_nodal_positions, 3,
         "Bad value for keyword used to specify displaced node positions for dimension(1):   Keyword =  xq   "
         "[Exception thrown in -get_hydro_grid-]",
         false},
        // Cold zones run at 0.1 eV, with the warning.
        {"a steady-state data set at 0 eV", "exodus_1d", "exodus_1d", nothing,
         Both({Replaced("vals_elem_var1eb1 =", "100, 150, 200, 250, 300", "0, 0, 0, 0, 0"),
               Replaced("vals_elem_var1eb1 =", "200, 300, 400, 500, 600", "0, 0, 0, 0, 0")}),
         0, coldWarning, false},
        {"a time-dependent run from a first data set at 0 eV", "heated_time_dependent", "heated_1d", nothing,
         Replaced("vals_elem_var1eb1 =", "20, 20, 20", "0, 0, 0"), 0, coldWarning, false},
        // Data set 4 has no density; the step at its own time gives data set 3 a weight of a few 1e-9.
        {"a time-dependent run over a data set without density", "heated_time_dependent", "heated_1d", nothing,
         Replaced("vals_elem_var2eb1 =", "0.002, 0.002, 0.002", "0, 0, 0", 4), 3,
         "Exception thrown in -interpolate_exodus_data-:  density is zero or negative in every zone: variable rho_c "
         "of data set 4 in file {file}",
         false},
        {"a density array missing from a file without a truth table", "exodus_1d", "exodus_1d", nothing,
         Both({Removed("\tfloat vals_elem_var2eb1(time_step, num_el_in_blk1) ;\n"),
               Removed(" vals_elem_var2eb1 = 0.01, 0.01, 0.01, 0.01, 0.01,\n"
                       "                     0.01, 0.01, 0.01, 0.01, 0.01 ;\n")}),
         3, notDefined, false},
        // An empty sectors field stores 0: one sector.
        {"an X-Y mesh with 0 repeating sectors", "xy_short_characteristics", "xy_square",
         Value("Number of repeating sectors", "0"), nothing, 0, "", true},
        {"hydro time index 0", "exodus_1d", "exodus_1d", Value("Hydro Time index", "0"), nothing, 2,
         "Value out of range.\n\nAt Label:  Hydro Time index\n\nAllowable range =  [ 1 , 2147483647 ]", false},
        {"a hydro time index past the file's data sets", "exodus_1d", "exodus_1d", Value("Hydro Time index", "3"),
         nothing, 3, "data set index 3 outside 1..2 in file {file}", false},
        {"a negative hydro time index", "exodus_1d", "exodus_1d", Value("Hydro Time index", "-1"), nothing, 2,
         "Value out of range.\n\nAt Label:  Hydro Time index\n\nAllowable range =  [ 1 , 2147483647 ]", false},
    };
    for (const ContainerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The unchanged example, from the same folder: result files may name the mesh.
        ContainerRun example;
        if (c.asTheExample) {
            ContainerCase unchanged = c;
            unchanged.workspace = unchanged.cdl = nothing;
            Run(Prepared(unchanged, "classic"), example);
            ASSERT_EQ(example.outcome.status, 0) << example.outcome.out;
        }
        ContainerRun classic, netcdf4;
        Run(Prepared(c, "classic"), classic);
        const fs::path workspace = Prepared(c, "nc4");
        Run(workspace, netcdf4);
        std::string says = c.says;
        if (const std::size_t at = says.find("{file}"); at != std::string::npos)
            says.replace(at, 6, (dir_.path() / "data" / (std::string(c.mesh) + ".exo")).string());

        EXPECT_EQ(classic.outcome.status, c.status) << classic.outcome.out << classic.outcome.err;
        EXPECT_NE(classic.outcome.out.find(says), std::string::npos) << classic.outcome.out;
        EXPECT_EQ(netcdf4.outcome.status, classic.outcome.status) << netcdf4.outcome.out << netcdf4.outcome.err;
        EXPECT_EQ(netcdf4.outcome.out, classic.outcome.out);
        if (c.status == 0) {
            EXPECT_GT(ExpectSameResults(classic.out.path(), netcdf4.out.path(), "r"), 0);
        }
        if (c.asTheExample) {
            EXPECT_GT(ExpectSameResults(example.out.path(), netcdf4.out.path(), "r"), 0);
        }
    }
}

// A mesh of many blocks holds a variable of the unlimited dimension a block
// for each of the temperature and the density: its netCDF-4 copy, read
// through HDF5 a block at a time, runs as its classic copy does.
TEST_F(HydroFileContainersBatch, AMeshOfAHundredBlocksRunsAsItsClassicCopy)
{
    const std::string cdl = BlockedSlab{100, 1}.Text();
    const ContainerCase slab{"a hundred blocks", "exodus_1d", "exodus_1d", nothing, nothing, 0, "", false};
    ContainerRun classic, netcdf4;
    Run(PreparedWithMesh(slab, cdl, "classic"), classic);
    Run(PreparedWithMesh(slab, cdl, "nc4"), netcdf4);
    ASSERT_EQ(classic.outcome.status, 0) << classic.outcome.out << classic.outcome.err;
    EXPECT_EQ(netcdf4.outcome.status, 0) << netcdf4.outcome.out << netcdf4.outcome.err;
    EXPECT_EQ(netcdf4.outcome.out, classic.outcome.out);
    EXPECT_GT(ExpectSameResults(classic.out.path(), netcdf4.out.path(), "r"), 0);
}

// Opening a netCDF-4 file reads the description of each of its datasets.
// The run's process opens its unchanged file once, for the read at the
// run's start and the run after it, however many steps, blocks and readers
// read it; a process that checks the reads opens it once.
TEST_F(HydroFileContainersBatch, EachProcessOpensAMeshOfManyBlocksOnce)
{
    const std::string cdl = BlockedSlab{40, 1}.Text();
    const ContainerCase slab{"forty blocks", "exodus_1d", "exodus_1d", nothing, nothing, 0, "", false};
    const fs::path workspace = PreparedWithMesh(slab, cdl, "nc4");
    ContainerRun run;
    std::vector<long> opens;
    {
        const CountedNetcdfOpens counted(home_.path() / "netcdf_opens");
        Run(workspace, run);
        opens = counted.PerProcess();
    }
    ASSERT_EQ(run.outcome.status, 0) << run.outcome.out << run.outcome.err;
    // The checking processes end before the run's own process.
    ASSERT_GE(opens.size(), 2u);
    for (const long processOpens : opens)
        EXPECT_EQ(processOpens, 1) << ::testing::PrintToString(opens);
}

// A batch run checks its unchanged netCDF-4 file in one process: the
// start's check reads what the run may read, by the names the workspace
// gives, and the run's own check finds it read. Each process that opened
// the file counts once; the run's own process is the last to end.
TEST_F(HydroFileContainersBatch, ARunChecksItsUnchangedFileInOneProcess)
{
    const ContainerCase cases[] = {
        {"steady state", "exodus_1d", "exodus_1d", nothing, nothing, 0, "", false},
        {"time dependent", "heated_time_dependent", "heated_1d", nothing, nothing, 0, "", false},
        {"a 1-D moving mesh", "exodus_1d", "exodus_1d",
         Both({Value("Grid type", "2"), Value("Position 1 variable", "xn")}), slab_nodal_positions, 0, "", false},
        {"a total density the file lacks", "exodus_1d", "exodus_1d", Value("Total density variable", "rho_total"),
         nothing, 0, "", false},
    };
    for (const ContainerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path workspace = Prepared(c, "nc4");
        ContainerRun run;
        std::vector<long> opens;
        {
            const CountedNetcdfOpens counted(home_.path() / (std::string(c.example) + "_opens"));
            Run(workspace, run);
            opens = counted.PerProcess();
        }
        EXPECT_EQ(run.outcome.status, c.status) << run.outcome.out << run.outcome.err;
        EXPECT_EQ(opens.size(), 2u) << "processes that opened the file: " << ::testing::PrintToString(opens);
        fs::remove(home_.path() / (std::string(c.example) + "_opens"));
    }
}

}  // namespace
}  // namespace didevod::test
