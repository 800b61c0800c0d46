// The check of a netCDF-4 file and the readers it runs ask the library for
// each dimension's length once an opening of the file, however many
// variables use the dimension: in a netCDF-4 file each ask of the unlimited
// "time_step" visits every variable, so that an ask a variable made the
// check of a mesh of a thousand blocks cost minutes. The library's own read
// of a variable that has that dimension asks it too, so the readers read
// such variables from their HDF5 datasets: a dataset's extent is looked at
// a bounded number of times an opening, however many blocks are read. The
// library's entries, and HDF5's, are counted here, in front of them.

#include "hydro_test_fixture.h"

#include "engine/hydro/netcdf_file_check.h"
#include "tests/support/numbered_exodus_mesh.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <hdf5.h>
#include <netcdf.h>

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using didevod::hydro::netcdf_field_read;
using didevod::hydro::netcdf_walk_result;

// What this process asked of the library while `counting`.
struct LibraryAsks {
    bool counting = false;
    int opens = 0;
    std::map<std::string, int> lengthsByDimension;
    // Looks at a dataset's extent: the library's visit of a variable.
    long datasetExtents = 0;
};

LibraryAsks& Asks()
{
    static LibraryAsks asks;
    return asks;
}

template <class Entry>
Entry LibraryEntry(const char* name)
{
    return reinterpret_cast<Entry>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int nc_open(const char* path, int mode, int* ncid)
{
    static const auto library = LibraryEntry<int (*)(const char*, int, int*)>("nc_open");
    Asks().opens += Asks().counting ? 1 : 0;
    return library(path, mode, ncid);
}

extern "C" int nc_inq_dimlen(int ncid, int dimid, size_t* length)
{
    static const auto library = LibraryEntry<int (*)(int, int, size_t*)>("nc_inq_dimlen");
    std::array<char, NC_MAX_NAME + 1> name{};
    if (Asks().counting && nc_inq_dimname(ncid, dimid, name.data()) == NC_NOERR)
        ++Asks().lengthsByDimension[name.data()];
    return library(ncid, dimid, length);
}

extern "C" hid_t H5Dget_space(hid_t dataset)
{
    static const auto library = LibraryEntry<hid_t (*)(hid_t)>("H5Dget_space");
    Asks().datasetExtents += Asks().counting ? 1 : 0;
    return library(dataset);
}

namespace {

// `mesh` written by ncgen as netCDF-4 into `dir`.
fs::path WrittenNetcdf4(const fs::path& dir, const didevod::test::NumberedMesh& mesh)
{
    const fs::path text = dir / "mesh.cdl";
    std::ofstream(text) << mesh.Text();
    const fs::path written = dir / "mesh.exo";
    const std::string command =
        std::string("\"") + DIDEVOD_NCGEN + "\" -k nc4 -o \"" + written.string() + "\" \"" + text.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return written;
}

// Reads `mesh` as the checking process reads it for the electron
// temperature of data set 2 on every block (a read of each block's array),
// counting what it asks of the libraries.
void CountedReadOfEveryBlock(const fs::path& mesh)
{
    const std::vector<netcdf_field_read> fields{{netcdf_field_read::variable_kind::element, "te", 2}};
    Asks() = {};
    Asks().counting = true;
    std::string why;
    const netcdf_walk_result result = didevod::hydro::read_as_the_run_reads(mesh.string(), fields, why);
    Asks().counting = false;
    ASSERT_EQ(result, netcdf_walk_result::readable) << why;
    ASSERT_GT(Asks().opens, 0);
}

class NetcdfDimensionLengths : public HydroTest {};

// The check's reads share one opening of the file (netcdf_openings.h): the
// readers ask each length once, and the library's own reads of the few name
// tables ask their dimensions again, however many blocks the mesh holds.
TEST_F(NetcdfDimensionLengths, TheCheckOfAThousandBlockMeshAsksEachLengthAFewTimes)
{
    didevod::test::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(CountedReadOfEveryBlock(WrittenNetcdf4(dir.path(), {1000, 1, 1, false})));
    EXPECT_EQ(Asks().opens, 1);
    EXPECT_TRUE(Asks().lengthsByDimension.contains("time_step"));
    EXPECT_TRUE(Asks().lengthsByDimension.contains("num_el_in_blk1000"));
    constexpr int fewAsks = 8;
    for (const auto& [dimension, asks] : Asks().lengthsByDimension)
        EXPECT_LE(asks, fewAsks) << dimension << " asked " << asks << " times in " << Asks().opens << " openings";
}

// Each block's electron temperature at a data set is a variable of the
// unlimited dimension; read through the library, each of its reads visits
// the datasets of all of them.
TEST_F(NetcdfDimensionLengths, TheReadsOfEveryBlockLookAtEachDatasetABoundedNumberOfTimesAnOpening)
{
    didevod::test::TempDir dir;
    constexpr int blocks = 200;
    const fs::path mesh = WrittenNetcdf4(dir.path(), {blocks, 1, 1, false});
    int ncid = -1;
    int variables = 0;
    ASSERT_EQ(nc_open(mesh.c_str(), NC_NOWRITE, &ncid), NC_NOERR);
    ASSERT_EQ(nc_inq_nvars(ncid, &variables), NC_NOERR);
    ASSERT_EQ(nc_close(ncid), NC_NOERR);
    ASSERT_GT(variables, 3 * blocks);
    ASSERT_NO_FATAL_FAILURE(CountedReadOfEveryBlock(mesh));
    // The opening and the reads look at each dataset a few times; a visit
    // of every variable a block read, a few hundred times.
    EXPECT_LE(Asks().datasetExtents, 10L * variables)
        << Asks().datasetExtents << " looks at the extents of " << variables << " datasets in " << Asks().opens
        << " openings";
}

}  // namespace
