// Backlighter and response-function photon energies, and the range of
// opacity groups a grid touches.

#include "engine/photon_mesh/mesh_point_sources.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_opacity_tables.h"
#include "tests/engine/photon_mesh/mesh_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace mesh_test;

constexpr double f_lo_below = 0.9999899864196777;
constexpr double f_lo_above = 1.0000100135803223;
constexpr double f_below = 0.9998999834060669;
constexpr double f_above = 1.000100016593933;

// Resets flag and code only; the text of an earlier message stays in the record.
void clear_error()
{
    engine_error_state.error_flag = false;
    engine_error_state.error_code = 0;
}

// Line-backlighter bands (e_lo, e_hi) at the given model times.
void set_line_backlighter(std::int32_t type, const std::vector<double>& times, const std::vector<double>& lo,
                          const std::vector<double>& hi)
{
    backlighter_settings_type& b = backlighter_settings();
    b.backlighter_spectral_type = type;
    // The number of times sets the size of all three tables, so lo and hi need at least as many
    // entries. Empty vectors give zero model times, which one test uses to provoke the error.
    const auto n = static_cast<std::int32_t>(times.size());
    run_control_values().num_backlighter_model_times = n;
    allocate_r8_1d(b.backlighter_model_time, "backlighter_model_time", "test", n, 0.0);
    allocate_r8_1d(b.line_bl_min_phot_energy, "line_bl_min_phot_energy", "test", n, 0.0);
    allocate_r8_1d(b.line_bl_max_phot_energy, "line_bl_max_phot_energy", "test", n, 0.0);
    // Engine arrays count from 1, the vectors from 0.
    for (std::int32_t k = 1; k <= n; ++k) {
        b.backlighter_model_time(k) = times[static_cast<std::size_t>(k - 1)];
        b.line_bl_min_phot_energy(k) = lo[static_cast<std::size_t>(k - 1)];
        b.line_bl_max_phot_energy(k) = hi[static_cast<std::size_t>(k - 1)];
    }
    // Band edges are judged against this range, so the cases below are written for a grid from 100
    // to 1000 eV.
    spectral_settings().min_photon_energy = 100.0;
    spectral_settings().max_photon_energy = 1000.0;
}

// Passes count on as the caller set it, which lets a test see whether the routine wrote to it. The
// buffer holds 80000 energies, and a negative count yields an empty list instead of an invalid
// range.
std::vector<double> backlighter_points(double time, std::int32_t& count)
{
    clear_error();
    std::vector<double> energies(80000, 0.0);
    get_backlighter_hv_mesh_pts(time, count, energies.data());
    return {energies.begin(), energies.begin() + std::max(count, 0)};
}

// Each band edge inside the grid gives one point on either side of it. A lower edge of 50 eV lies
// outside and gives none, while one at exactly 100 eV still gives both, the first slightly below
// the grid. Times outside the table take the nearest entry; between entries both edges are
// interpolated linearly, so halfway between 200 to 300 and 400 to 600 eV the band is 300 to 450
// eV.
TEST(PhotonMeshBacklighter, LineBandEdgesAreBracketed)
{
    const struct {
        const char* name;
        std::vector<double> times, lo, hi;
        double time;
        std::vector<double> expected;
    } cases[] = {
        {"band inside", {0.0}, {200.0}, {300.0}, 0.0,
         {200 * f_lo_below, 200 * f_lo_above, 300 * f_below, 300 * f_above}},
        {"lower edge below the grid", {0.0}, {50.0}, {300.0}, 0.0, {300 * f_below, 300 * f_above}},
        {"lower edge at hvmin", {0.0}, {100.0}, {300.0}, 0.0,
         {100 * f_lo_below, 100 * f_lo_above, 300 * f_below, 300 * f_above}},
        {"one model time serves every time", {5e-9}, {200.0}, {300.0}, 1.0,
         {200 * f_lo_below, 200 * f_lo_above, 300 * f_below, 300 * f_above}},
        {"before the first time", {1e-9, 2e-9}, {200.0, 400.0}, {300.0, 600.0}, 0.0,
         {200 * f_lo_below, 200 * f_lo_above, 300 * f_below, 300 * f_above}},
        {"after the last time", {1e-9, 2e-9}, {200.0, 400.0}, {300.0, 600.0}, 1.0,
         {400 * f_lo_below, 400 * f_lo_above, 600 * f_below, 600 * f_above}},
        {"halfway between times", {1e-9, 2e-9}, {200.0, 400.0}, {300.0, 600.0}, 1.5e-9,
         {300 * f_lo_below, 300 * f_lo_above, 450 * f_below, 450 * f_above}},
    };
    for (const std::int32_t type : {2, 4}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", type " + std::to_string(type));
            set_line_backlighter(type, c.times, c.lo, c.hi);
            // Starting from -1 shows that the routine sets the count itself and does not add to
            // what it finds.
            std::int32_t count = -1;
            const std::vector<double> points = backlighter_points(c.time, count);
            ASSERT_EQ(points.size(), c.expected.size());
            for (std::size_t k = 0; k < points.size(); ++k) EXPECT_NEAR(points[k], c.expected[k], 1e-12 * c.expected[k]);
        }
    }
}

// The two types differ in what happens to the count: type 3 sets it to 0, even with file energies
// requested, while type 0 returns without touching it. Only a nonzero start value such as 7 can
// show the latter.
TEST(PhotonMeshBacklighter, TypesWithoutLineBandGiveNoPoints)
{
    set_line_backlighter(3, {0.0}, {200.0}, {300.0});
    backlighter_settings().include_file_energies = 1;
    std::int32_t count = -1;
    backlighter_points(0.0, count);
    EXPECT_EQ(count, 0) << "continuum backlighter";

    backlighter_settings().backlighter_spectral_type = 0;
    count = 0;
    backlighter_points(0.0, count);
    EXPECT_EQ(count, 0);
    count = 7;
    backlighter_points(0.0, count);
    EXPECT_EQ(count, 7) << "no backlighter leaves the count alone";
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST(PhotonMeshBacklighter, LineBandWithoutModelTimesFails)
{
    set_line_backlighter(2, {}, {}, {});
    std::int32_t count = 0;
    backlighter_points(0.0, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Number of backlighter model times < 1.   "
              "[Exception thrown in -get_backlighter_hv_mesh_pts-]");
}

// The reader is a plain function pointer and cannot carry data of its own, so the energies it
// should deliver are kept here.
std::vector<double> file_energies;
// Reports the full number of energies but writes at most 80000 of them.
void file_double(const double& /*time*/, std::int32_t& count, double* energies)
{
    count = static_cast<std::int32_t>(file_energies.size());
    for (std::size_t k = 0; k < file_energies.size() && k < 80000; ++k) energies[k] = file_energies[k];
}

TEST(PhotonMeshBacklighter, DataFileEnergiesWithOnePointBeyondEachEnd)
{
    set_line_backlighter(5, {0.0}, {0.0}, {0.0});
    set_file_backlighter_reader(&file_double);
    const struct {
        const char* name;
        std::vector<double> file;
        std::vector<double> expected;
    } cases[] = {
        {"ascending, inside", {200.0, 300.0, 400.0}, {200 * f_below, 200.0, 300.0, 400.0, 400 * f_above}},
        {"partly outside", {50.0, 150.0, 999.95}, {150.0, 999.95}},
        {"empty file", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        file_energies = c.file;
        std::int32_t count = -1;
        const std::vector<double> points = backlighter_points(0.0, count);
        EXPECT_FALSE(engine_error_state.error_flag);
        ASSERT_EQ(points.size(), c.expected.size());
        for (std::size_t k = 0; k < points.size(); ++k) EXPECT_NEAR(points[k], c.expected[k], 1e-12 * c.expected[k]);
    }
    // All 79999 energies lie inside the grid, and two end points would bring them to 80001, one
    // more than the buffer holds.
    file_energies.assign(79999, 500.0);
    std::int32_t count = 0;
    backlighter_points(0.0, count);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Too many backlighter photon energies.   [Exception thrown in -get_backlighter_hv_mesh_pts-]");
    // The reader is global state and would otherwise stay installed for later tests.
    set_file_backlighter_reader(nullptr);
}

// Delivers two usable energies along with the error, so a caller that looked only at the count
// would carry on.
void failing_file_reader(const double& /*time*/, std::int32_t& count, double* energies)
{
    count = 2;
    energies[0] = energies[1] = 500.0;
    raise_engine_error(1, "backlighter file unreadable");
}

// Runs the complete mesh build and checks that an error from the reader ends it, with the reader's
// own message kept.
TEST(PhotonMeshBacklighter, FailedFileReadStopsTheGrid)
{
    load_model({}, {});
    set_grid({.hvmin = 100.0, .hvmax = 1000.0, .nfrqff = 2});
    // Has to follow set_grid, which switches the backlighter and its file energies off.
    set_line_backlighter(5, {0.0}, {0.0}, {0.0});
    backlighter_settings().include_file_energies = 1;
    set_file_backlighter_reader(&failing_file_reader);
    // An arbitrary count that must survive, showing that the failed build did not replace the
    // number of grid points.
    num_photon_energies = 77;
    double time = 0.0;
    meshhv_lm(time);
    set_file_backlighter_reader(nullptr);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(), "backlighter file unreadable");
    EXPECT_EQ(num_photon_energies, 77);
}

// Energies run from 100 to 1000 eV in steps of 100. Every response gives a point beyond each end
// and the two ends themselves, and a steep step adds the points on both sides of it. The rise from
// 0 at 300 eV to 1 at 400 eV adds 200 eV too, the point before the step. The comparison is by
// position, so the outer pair is expected first, ahead of the others in rising order.
TEST(PhotonMeshResponse, EndsAndSteepStepsOfAResponseAddPoints)
{
    start_build({.hvmin = 1.0, .hvmax = 1.0e4});
    std::vector<double> hv;
    for (int k = 1; k <= 10; ++k) hv.push_back(100.0 * k);
    const struct {
        const char* name;
        std::vector<double> response;
        std::vector<double> expected;
    } cases[] = {
        {"constant", std::vector<double>(10, 0.3), {100 * f_below, 1000 * f_above, 100.0, 1000.0}},
        {"doubles between points 5 and 6",
         {1, 1, 1, 1, 1, 2, 2, 2, 2, 2},
         {100 * f_below, 1000 * f_above, 100.0, 500.0, 600.0, 1000.0}},
        {"starts from zero at point 3",
         {0, 0, 0, 1, 1, 1, 1, 1, 1, 1},
         {100 * f_below, 1000 * f_above, 100.0, 200.0, 300.0, 400.0, 1000.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> energies(80000, 0.0);
        std::int32_t count = 0;
        add_resp_fn_hv_pts(10, hv.data(), c.response.data(), count, energies.data());
        EXPECT_FALSE(engine_error_state.error_flag);
        ASSERT_EQ(count, static_cast<std::int32_t>(c.expected.size()));
        for (std::size_t k = 0; k < c.expected.size(); ++k) EXPECT_NEAR(energies[k], c.expected[k], 1e-9);
    }
}

// A response with 10001 points must be refused with an error.
TEST(PhotonMeshResponse, OversizedResponseFunctionFails)
{
    start_build({});
    mesh_response_tables_type& r = mesh_response_tables();
    r.num_xrd_resp_fns = 1;
    allocate_i4_1d(r.num_xrd_resp_fn_hv_pts, "num_xrd_resp_fn_hv_pts", "test", 1, 10001);
    allocate_r4_2d(r.xrd_resp_fn_hv_grid, "xrd_resp_fn_hv_grid", "test", 1, 10001, 100.0);
    allocate_r4_2d(r.xrd_resp_fn_value, "xrd_resp_fn_value", "test", 1, 10001, 1.0);
    std::vector<double> energies(80000, 0.0);
    std::int32_t count = 0;
    get_resp_fn_hv_mesh_pts(count, energies.data());
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "ERROR occurred adding response function frequency points.  [Exception thrown in -add_resp_fn_hv_pts-]");
    // The tables are shared by all tests, so the response is switched off again.
    r.num_xrd_resp_fns = 0;
}

// Seven bounds make six groups, group 3 running from 100 to 1000 eV. A grid from 150 to 1500 eV
// touches groups 3 and 4 and must report 2 to 5. With ends exactly on the bounds of group 3 the
// answer is 2 to 4, so 1000 eV counts as the top of group 3 and not as the start of group 4.
TEST(PhotonMeshGroups, GroupRangeReachesOneGroupBeyondTheGrid)
{
    const struct {
        const char* name;
        double hvmin, hvmax;
        std::int32_t groups;
        std::int32_t first, last;
    } cases[] = {
        {"150 to 1500 eV", 150.0, 1500.0, 6, 2, 5},
        {"exactly 100 to 1000 eV", 100.0, 1000.0, 6, 2, 4},
        {"no groups", 150.0, 1500.0, 0, 0, 0},
    };
    const double bounds[] = {1, 10, 100, 1000, 1e4, 1e5, 1e6};
    module_opacity_tables& o = opacity_tables_module();
    allocate_r8_1d(o.hnu_table_grid, "hnu_table_grid", "test", 10001, 0.0);
    for (std::int32_t k = 1; k <= 7; ++k) o.hnu_table_grid(k) = bounds[k - 1];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load_model({}, {});
        set_grid({.hvmin = c.hvmin, .hvmax = c.hvmax, .nfrqff = 2});
        // Set after set_grid, which resets the number of groups to 0.
        opacity_tables_module().num_hnu_table_groups = c.groups;
        // Clears the range left by the previous case; otherwise the zeros expected without groups
        // would prove nothing.
        photon_mesh_results() = {};
        double time = 0.0;
        meshhv_lm(time);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_EQ(photon_mesh_results().spec_grid_min_mgo_group, c.first);
        EXPECT_EQ(photon_mesh_results().spec_grid_max_mgo_group, c.last);
    }
}

// Two continuum points give only the grid ends, so the other eight points come from the extra
// sources: four around the band edges at 200 and 300 eV, and four from the response, at its ends
// and just beyond them. The middle response point at 500 eV is absent because the response is flat
// there.
TEST(PhotonMeshGroups, BacklighterAndResponsePointsJoinTheGrid)
{
    load_model({}, {});
    set_grid({.hvmin = 100.0, .hvmax = 1000.0, .nfrqff = 2});
    // Comes after set_grid, which would turn the backlighter off again.
    set_line_backlighter(2, {0.0}, {200.0}, {300.0});
    // One diode response, flat from 400 to 600 eV.
    mesh_response_tables_type& r = mesh_response_tables();
    r.num_xrd_resp_fns = 1;
    allocate_i4_1d(r.num_xrd_resp_fn_hv_pts, "num_xrd_resp_fn_hv_pts", "test", 1, 3);
    allocate_r4_2d(r.xrd_resp_fn_hv_grid, "xrd_resp_fn_hv_grid", "test", 1, 3, 0.0);
    allocate_r4_2d(r.xrd_resp_fn_value, "xrd_resp_fn_value", "test", 1, 3, 0.5);
    for (std::int32_t k = 1; k <= 3; ++k) r.xrd_resp_fn_hv_grid(1, k) = 300.0F + 100.0F * static_cast<float>(k);
    double time = 0.0;
    meshhv_lm(time);
    // Done before the first assertion, so that a failure cannot leave the response active for
    // later tests.
    r.num_xrd_resp_fns = 0;
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const std::vector<double> e = grid_energies();
    const std::vector<double> expected = {100.0,         200 * f_lo_below, 200 * f_lo_above, 300 * f_below, 300 * f_above,
                                          400 * f_below, 400.0,            600.0,            600 * f_above, 1000.0};
    ASSERT_EQ(e.size(), expected.size());
    for (std::size_t k = 0; k < e.size(); ++k) EXPECT_NEAR(e[k], expected[k], 1e-12 * expected[k]);
    expect_grid_invariants(100.0, 1000.0);

}

}  // namespace
