// The numbers of a netCDF-4 file's variables, read from their HDF5 datasets,
// are those the library reads from the same variables, of every number
// type, with the same statuses: a double out of the range of floats refused,
// text refused as numbers, an entry past the end a variable holds in the
// unlimited dimension given its fill value. The library's own reads are
// counted here, in front of it: a read of a netCDF-4 file is left to it only
// for the entries it fills.

#include "engine/hydro/exodus_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <netcdf.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using didevod::hydro::exodus_file;

int& LibraryFloatReads()
{
    static int reads = 0;
    return reads;
}

}  // namespace

extern "C" int nc_get_vara_float(int ncid, int varid, const size_t* start, const size_t* count, float* values)
{
    static const auto library = reinterpret_cast<int (*)(int, int, const size_t*, const size_t*, float*)>(
        dlsym(RTLD_NEXT, "nc_get_vara_float"));
    ++LibraryFloatReads();
    return library(ncid, varid, start, count, values);
}

namespace {

// Three data sets of one block of three zones; the element variable is of
// `type`.
std::string BlockText(const std::string& type, const std::string& values)
{
    return "netcdf block {\ndimensions:\n\ttime_step = UNLIMITED ;\n\tnum_el_in_blk1 = 3 ;\nvariables:\n"
           "\tfloat time_whole(time_step) ;\n\t" +
           type + " vals_elem_var1eb1(time_step, num_el_in_blk1) ;\ndata:\n time_whole = 0, 1, 2 ;\n"
                  " vals_elem_var1eb1 = " +
           values + " ;\n}\n";
}

fs::path WrittenNetcdf4(const fs::path& dir, const std::string& text)
{
    const fs::path cdl = dir / "block.cdl";
    std::ofstream(cdl) << text;
    const fs::path written = dir / "block.exo";
    const std::string command =
        std::string("\"") + DIDEVOD_NCGEN + "\" -k nc4 -o \"" + written.string() + "\" \"" + cdl.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return written;
}

// What a read of each data set of the element variable gave.
struct Reads {
    std::vector<int> statuses;
    std::vector<std::vector<float>> values;

    void Add(int status, const std::vector<float>& read)
    {
        statuses.push_back(status);
        values.push_back(status == NC_NOERR ? read : std::vector<float>{});
    }
    bool operator==(const Reads&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reads& reads)
{
    for (std::size_t t = 0; t < reads.statuses.size(); ++t) {
        out << "\n  data set " << t + 1 << ": status " << reads.statuses[t] << ",";
        for (const float value : reads.values[t]) out << " " << value;
    }
    return out;
}

constexpr std::size_t kDataSets = 3;
constexpr const char* kVariable = "vals_elem_var1eb1";

// The readers' reads, and how many of them were left to the library.
Reads ReadersDataSets(const fs::path& file, int& libraryReads)
{
    exodus_file mesh;
    Reads reads;
    EXPECT_EQ(mesh.open(file.string()), NC_NOERR);
    int varid = -1;
    EXPECT_EQ(mesh.variable_id(kVariable, varid), NC_NOERR);
    LibraryFloatReads() = 0;
    for (std::size_t t = 0; t < kDataSets; ++t) {
        std::vector<float> values;
        const int status = mesh.read_float_slice(varid, {t, 0}, {1, 3}, values);
        reads.Add(status, values);
    }
    libraryReads = LibraryFloatReads();
    return reads;
}

// The library's own reads.
Reads LibraryDataSets(const fs::path& file)
{
    int ncid = -1;
    int varid = -1;
    EXPECT_EQ(nc_open(file.c_str(), NC_NOWRITE, &ncid), NC_NOERR);
    EXPECT_EQ(nc_inq_varid(ncid, kVariable, &varid), NC_NOERR);
    Reads reads;
    for (std::size_t t = 0; t < kDataSets; ++t) {
        std::vector<float> values(3);
        const std::size_t start[] = {t, 0};
        const std::size_t count[] = {1, 3};
        reads.Add(nc_get_vara_float(ncid, varid, start, count, values.data()), values);
    }
    EXPECT_EQ(nc_close(ncid), NC_NOERR);
    return reads;
}

TEST(Hdf5VariableReads, EveryTypeReadsAsTheLibraryReadsItWithoutTheLibrarysRead)
{
    struct Case {
        const char* type;
        const char* values;
        int status;  // of the first data set; the others are read
    };
    const Case cases[] = {
        {"float", "1.5, -2.25, 3e30, 0, 1e-40, -7, 8, 9, 10", NC_NOERR},
        {"double", "0.1, -2.25, 1e-42, 3.4e38, -3.4e38, 16777217, 8, 9, 10", NC_NOERR},
        {"double", "1.5, 1e300, -1e300, 2, 0, 1, 8, 9, 10", NC_ERANGE},
        {"byte", "-128, 127, 0, 1, -1, 5, 8, 9, 10", NC_NOERR},
        {"ubyte", "0, 255, 1, 2, 3, 4, 8, 9, 10", NC_NOERR},
        {"short", "-32768, 32767, 0, 1, -1, 5, 8, 9, 10", NC_NOERR},
        {"ushort", "0, 65535, 1, 2, 3, 4, 8, 9, 10", NC_NOERR},
        {"int", "-2147483647, 2147483647, 16777217, 1, -1, 5, 8, 9, 10", NC_NOERR},
        {"uint", "0, 4294967295, 16777217, 2, 3, 4, 8, 9, 10", NC_NOERR},
        {"int64", "-9223372036854775807, 9223372036854775807, 9007199254740993, 1, -1, 5, 8, 9, 10", NC_NOERR},
        {"uint64", "0, 18446744073709551615, 9007199254740993, 2, 3, 4, 8, 9, 10", NC_NOERR},
        {"char", "\"abcdefghi\"", NC_ECHAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.values);
        didevod::test::TempDir dir;
        const fs::path file = WrittenNetcdf4(dir.path(), BlockText(c.type, c.values));
        const Reads library = LibraryDataSets(file);
        ASSERT_EQ(library.statuses.front(), c.status);
        int libraryReads = 0;
        EXPECT_EQ(ReadersDataSets(file, libraryReads), library);
        EXPECT_EQ(libraryReads, c.status == NC_ECHAR ? 3 : 0) << "reads of numbers left to the library";
    }
}

// A netCDF-4 variable holds the entries it was given in the unlimited
// dimension, fewer than the dimension's length when another variable was
// given more; the library fills the rest with the variable's fill value.
TEST(Hdf5VariableReads, AnEntryAVariableDoesNotHoldIsFilledByTheLibrary)
{
    didevod::test::TempDir dir;
    const fs::path file = dir.path() / "short.exo";
    int ncid = -1;
    int dims[2] = {-1, -1};
    int times = -1;
    int values = -1;
    ASSERT_EQ(nc_create(file.c_str(), NC_NETCDF4 | NC_CLOBBER, &ncid), NC_NOERR);
    ASSERT_EQ(nc_def_dim(ncid, "time_step", NC_UNLIMITED, &dims[0]), NC_NOERR);
    ASSERT_EQ(nc_def_dim(ncid, "num_el_in_blk1", 3, &dims[1]), NC_NOERR);
    ASSERT_EQ(nc_def_var(ncid, "time_whole", NC_FLOAT, 1, dims, &times), NC_NOERR);
    ASSERT_EQ(nc_def_var(ncid, kVariable, NC_DOUBLE, 2, dims, &values), NC_NOERR);
    const double fill = -5.0;
    ASSERT_EQ(nc_def_var_fill(ncid, values, 0, &fill), NC_NOERR);
    const std::size_t start[] = {0, 0};
    const std::size_t timeCount[] = {kDataSets};
    const std::size_t valueCount[] = {kDataSets - 1, 3};
    const float written_times[] = {0, 1, 2};
    const double written_values[] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(nc_put_vara_float(ncid, times, start, timeCount, written_times), NC_NOERR);
    ASSERT_EQ(nc_put_vara_double(ncid, values, start, valueCount, written_values), NC_NOERR);
    ASSERT_EQ(nc_close(ncid), NC_NOERR);

    const Reads library = LibraryDataSets(file);
    ASSERT_EQ(library.values.back(), std::vector<float>(3, -5.0f));
    int libraryReads = 0;
    EXPECT_EQ(ReadersDataSets(file, libraryReads), library);
    EXPECT_EQ(libraryReads, 1) << "only the data set the variable does not hold is left to the library";
}

}  // namespace
