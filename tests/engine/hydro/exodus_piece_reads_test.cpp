// The numbers of an EXODUS-II variable are read a bounded piece at a time,
// with a look at the stop before each piece: the pieces together hold the
// bytes one library call would read, and a stop ends a read, and a query of
// the display windows, within one more piece, nothing of the whole
// variable's size written after it.

#include "hydro_test_fixture.h"
#include "long_strip_file.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/exodus_file.h"
#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/exodus_node_layout.h"
#include "engine/hydro/hydro_file_queries.h"
#include "engine/hydro/netcdf_file_check.h"
#include "tests/support/abort_after_work.h"
#include "tests/support/temp_dir.h"

#include <netcdf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using didevod::hydro::exodus_file;
using didevod::hydro::exodus_node_layout;
using didevod::hydro::read_pieces_of;

constexpr int strip_zones = 3000;
constexpr std::size_t strip_nodes = 2 * (strip_zones + 1);

// The pieces read: each piece of a read tells the check's progress once.
int pieces_read = 0;
void count_piece() { ++pieces_read; }

class PiecesCounted {
public:
    PiecesCounted() {
        pieces_read = 0;
        didevod::hydro::register_netcdf_check_progress(count_piece);
    }
    ~PiecesCounted() { didevod::hydro::register_netcdf_check_progress(nullptr); }
    PiecesCounted(const PiecesCounted&) = delete;
    PiecesCounted& operator=(const PiecesCounted&) = delete;
};

// A read of one variable, whole or a hyperslab, by exodus_file and by one
// call of the library; the bytes of the values each read.
struct variable_read {
    const char* name;
    std::vector<std::size_t> start;  // empty: the whole variable
    std::vector<std::size_t> count;
    bool integers = false;
};

std::vector<char> bytes_of(const auto& values) {
    std::vector<char> bytes(values.size() * sizeof(values[0]));
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

int read_in_pieces(const exodus_file& file, const variable_read& read, std::vector<char>& bytes) {
    int varid = -1;
    int status = file.variable_id(read.name, varid);
    if (status != NC_NOERR) return status;
    if (read.integers) {
        std::vector<int> values;
        status = file.read_ints(varid, values);
        bytes = bytes_of(values);
        return status;
    }
    std::vector<float> values;
    status = read.start.empty() ? file.read_floats(varid, values)
                                : file.read_float_slice(varid, read.start, read.count, values);
    bytes = bytes_of(values);
    return status;
}

std::vector<char> read_in_one_call(const std::string& path, const variable_read& read) {
    int ncid = -1, varid = -1, rank = 0;
    EXPECT_EQ(nc_open(path.c_str(), NC_NOWRITE, &ncid), NC_NOERR);
    EXPECT_EQ(nc_inq_varid(ncid, read.name, &varid), NC_NOERR);
    EXPECT_EQ(nc_inq_varndims(ncid, varid, &rank), NC_NOERR);
    std::vector<std::size_t> start = read.start, count = read.count;
    if (start.empty()) {
        std::vector<int> dimids(static_cast<std::size_t>(rank));
        EXPECT_EQ(nc_inq_vardimid(ncid, varid, dimids.data()), NC_NOERR);
        for (const int dimid : dimids) {
            std::size_t length = 0;
            EXPECT_EQ(nc_inq_dimlen(ncid, dimid, &length), NC_NOERR);
            start.push_back(0);
            count.push_back(length);
        }
    }
    std::size_t total = 1;
    for (const std::size_t n : count) total *= n;
    std::vector<char> bytes;
    if (read.integers) {
        std::vector<int> values(total);
        EXPECT_EQ(nc_get_vara_int(ncid, varid, start.data(), count.data(), values.data()), NC_NOERR);
        bytes = bytes_of(values);
    } else {
        std::vector<float> values(total);
        EXPECT_EQ(nc_get_vara_float(ncid, varid, start.data(), count.data(), values.data()), NC_NOERR);
        bytes = bytes_of(values);
    }
    nc_close(ncid);
    return bytes;
}

class ExodusPieceReads : public HydroTest {
protected:
    static void SetUpTestSuite() {
        const std::filesystem::path cdl = files().path() / "long_strip.cdl";
        std::ofstream(cdl) << strip_cdl(strip_zones);
        for (const auto& [kind, path] : {std::pair{"classic", strip_path()}, std::pair{"netCDF-4", strip4_path()}}) {
            const std::string command = std::string("\"") + DIDEVOD_NCGEN + "\" -k " + kind + " -o \"" + path +
                                        "\" \"" + cdl.string() + "\"";
            ASSERT_EQ(std::system(command.c_str()), 0);
        }
    }
    static const didevod::test::TempDir& files() {
        static const didevod::test::TempDir dir;
        return dir;
    }
    static std::string strip_path() { return (files().path() / "long_strip.exo").string(); }
    static std::string strip4_path() { return (files().path() / "long_strip4.exo").string(); }
};

// Whole variables and hyperslabs, floats and integers, of a classic and a
// netCDF-4 file, in pieces that divide their entries and that do not: the
// bytes of one library call, in as many reads of the library as the pieces
// need (a piece is at least one entry of the slowest dimension).
TEST_F(ExodusPieceReads, ThePiecesOfAReadHoldTheBytesOfOneLibraryCall) {
    struct Case {
        std::string path;
        variable_read read;
        std::size_t piece_values;
        int pieces;
    };
    const std::string small = hydro_fixture("small");
    const std::size_t nodes = strip_nodes;
    const std::vector<Case> cases = {
        {small, {"coord", {}, {}}, 1, 12},                       // each coordinate a value at a time
        {small, {"coord", {1, 0}, {1, 6}}, 1, 6},                // the z row, a value a piece
        {small, {"vals_nod_var", {2, 1, 0}, {1, 1, 6}}, 4, 2},   // zn of data set 3
        {small, {"vals_nod_var", {}, {}}, 12, 3},                // every data set, one a piece
        {small, {"connect2", {}, {}, true}, 5, 2},               // 3 nodes an entry: one a piece
        {small, {"time_whole", {}, {}}, 2, 2},
        {strip_path(), {"coord", {0, 0}, {1, nodes}}, 1024, 6},  // 6,002 values
        {strip_path(), {"coord", {1, 0}, {1, nodes}}, 1000, 7},
        {strip_path(), {"connect1", {}, {}, true}, 1024, 12},  // 256 zones of 4 nodes a piece
        {strip_path(), {"vals_elem_var1eb1", {1, 0}, {1, strip_zones}}, 1024, 3},
        {strip_path(), {"coord", {}, {}}, 1024, 12},  // each coordinate in 6 pieces
        {strip_path(), {"coord", {}, {}}, didevod::hydro::values_per_read_piece, 1},
        {strip4_path(), {"coord", {1, 0}, {1, nodes}}, 1024, 6},
        {strip4_path(), {"vals_elem_var2eb1", {}, {}}, 1000, 6},  // 2 data sets of 3,000
        {strip4_path(), {"connect1", {}, {}, true}, 1000, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + c.read.name + " in pieces of " + std::to_string(c.piece_values));
        exodus_file file;
        ASSERT_EQ(file.open(c.path), NC_NOERR);
        std::vector<char> bytes;
        const PiecesCounted counted;
        {
            const read_pieces_of pieces(c.piece_values);
            ASSERT_EQ(read_in_pieces(file, c.read, bytes), NC_NOERR);
        }
        EXPECT_EQ(pieces_read, c.pieces);
        EXPECT_EQ(bytes, read_in_one_call(c.path, c.read));
    }
}

// A stop requested once the first piece is read is seen before the next:
// the read ends stopped after at most one more piece, and the values it
// hands back are that many pieces of the file's own, not the whole
// variable's length.
TEST_F(ExodusPieceReads, AStopAfterTheFirstPieceEndsTheReadWithinOneMorePiece) {
    constexpr std::size_t piece = abort_poll_work;
    const variable_read reads[] = {
        {"coord", {1, 0}, {1, strip_nodes}},
        {"connect1", {}, {}, true},
        {"vals_elem_var2eb1", {}, {}},
    };
    for (const std::string& path : {strip_path(), strip4_path()}) {
        for (const variable_read& read : reads) {
            SCOPED_TRACE(path + " " + read.name);
            const std::vector<char> whole = read_in_one_call(path, read);
            ASSERT_GT(whole.size(), 4 * piece * sizeof(float));
            exodus_file file;
            ASSERT_EQ(file.open(path), NC_NOERR);
            std::vector<char> bytes;
            const PiecesCounted counted;
            {
                const abort_polled_reads polled(abort_polled_reads::request_use::left_pending);
                const read_pieces_of pieces(piece);
                const didevod::test::abort_after_work stop(static_cast<std::int64_t>(piece));
                EXPECT_EQ(read_in_pieces(file, read, bytes), didevod::hydro::netcdf_read_stopped);
                EXPECT_TRUE(stop.request_made());
                EXPECT_LE(stop.work_after_request(), static_cast<std::int64_t>(piece));
                EXPECT_TRUE(polled.stopped());
            }
            EXPECT_GE(pieces_read, 1);
            EXPECT_LE(pieces_read, 2);
            EXPECT_LE(bytes.size(), 2 * piece * sizeof(float));
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), whole.begin()))
                << "what was read is the file's own";
        }
    }
}

// The display windows' queries of node positions and zone values zero the
// caller's values before they read: a stop already requested ends the
// query before it writes more than a piece of them, however many there are.
TEST_F(ExodusPieceReads, AQueryAStopEndsLeavesTheCallersValuesAsTheyWereBeyondAPiece) {
    auto& settings = hydro_input_settings();
    settings.datafile_name = strip_path();
    set_material_names({"rho"});
    get_exodus_file_info(strip_path());
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    constexpr double untouched = -7.0;
    std::vector<double> values;
    std::int32_t status = -1;
    struct Case {
        const char* query;
        std::size_t values;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"node positions", 2 * strip_nodes, [&] { get_hydro_grid_data(1, 0, static_cast<std::int32_t>(strip_nodes), values, status); }},
        {"zone values", strip_zones, [&] { get_hydro_data(1, 1, values, status); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        values.assign(c.values, untouched);
        {
            const abort_polled_reads polled(abort_polled_reads::request_use::left_pending);
            const didevod::test::abort_after_work stop(0);
            c.ask();
            EXPECT_TRUE(polled.stopped());
        }
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        const auto written = std::count_if(values.begin(), values.end(), [](double v) { return v != untouched; });
        EXPECT_LE(written, abort_poll_work);
    }
}

}  // namespace
