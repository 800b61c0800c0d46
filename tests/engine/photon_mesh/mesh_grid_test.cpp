// Whole grids: an isolated line, edge ladders, extra energies, the settings
// that are refused and the attempts with a rising threshold.

#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_photon_grid.h"
#include "tests/engine/photon_mesh/mesh_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

using namespace mesh_test;

// Builds whole photon-energy grids and checks their points, weights, error messages and number of
// attempts. Some tests load a model, set the grid, call build() and read the finished grid; those
// that need spacings and tags use start_build and run_attempt instead, which stop before the
// deleted points are removed. Tests that expect an error call meshhv_lm directly, since build()
// asserts that none was raised. The model, the settings and the mesh state are shared, so each
// test loads and sets its own before it builds.
void build(double time = 0.0)
{
    meshhv_lm(time);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
}

void expect_energies(const std::vector<double>& expected, const std::vector<double>& actual)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6 * expected[i]) << "point " << i + 1;
}

// Placed points (before deletion) whose energy lies within tolerance of hv.
std::int32_t placed_point_at(double hv)
{
    const module_meshhv_lm& m = meshhv_lm_module();
    for (std::int32_t p = 1; p <= m.total_merger_grid_points; ++p)
        if (std::abs(m.mesh_photen(p) - hv) <= 1e-6 * hv) return p;
    // Points are numbered from 1, so 0 can stand for no point found.
    return 0;
}

TEST(PhotonMeshGrid, IsolatedLineResolvedByCoreAndWingPoints)
{
    load_model({{.energy = 500.0, .hwhm = 1.0}}, {});
    set_grid({});
    build();
    // 1, 10, 100, 1000 and 10000 are the continuum; the other nine are the centre and four points
    // on each side, at 1, 2, 5.318 and 100 half widths.
    expect_energies({1, 10, 100, 400, 494.68170, 498, 499, 500, 501, 502, 505.31830, 600, 1000, 10000},
                    grid_energies());
    expect_grid_invariants(1.0, 1.0e4);
}

TEST(PhotonMeshGrid, IsolatedLinePointsCarrySpacingAndKind)
{
    load_model({{.energy = 500.0, .hwhm = 1.0}}, {});
    start_build({});
    run_attempt();
    ASSERT_FALSE(engine_error_state.error_flag);
    // The spacing is half the gap to the next point inward, as in (5.318296 - 2) / 2 = 1.65915 and
    // (100 - 5.318296) / 2 = 47.34085. The centre, with 0, is kept whatever lies near it, and the
    // outer core point has 0.1 instead of 0.5.
    const struct {
        double offset;
        double dhv;
        std::int32_t tag;
    } cases[] = {{0.0, 0.0, 16},         {1.0, 0.5, 32},         {2.0, 0.1, 32},
                 {5.318296, 1.65915, 48}, {100.0, 47.34085, 48}};
    const module_meshhv_lm& m = meshhv_lm_module();
    EXPECT_EQ(m.total_lm_grid_points, 9);
    for (const auto& c : cases) {
        for (const double sign : {-1.0, 1.0}) {
            const std::int32_t p = placed_point_at(500.0 + sign * c.offset);
            ASSERT_NE(p, 0) << "no point at offset " << sign * c.offset;
            EXPECT_NEAR(m.dhv_needed(p), c.dhv, 1e-5) << "offset " << sign * c.offset;
            EXPECT_EQ(m.itag_points(p), c.tag) << "offset " << sign * c.offset;
        }
    }
    expect_deletion_invariants();
}

TEST(PhotonMeshGrid, ProfilePointsOutsideTheRangeAreSkipped)
{
    // Below the line at 3.5 eV only 2.5 and 1.5 eV lie in the range.
    load_model({{.energy = 3.5, .hwhm = 1.0}}, {});
    start_build({});
    run_attempt();
    ASSERT_FALSE(engine_error_state.error_flag);
    // Centre, two points below and four above make 7; the offsets 5.318 and 100 would put the
    // other two below 0 eV.
    EXPECT_EQ(meshhv_lm_module().total_lm_grid_points, 1 + 2 + 4);
    for (const double hv : {1.5, 2.5, 3.5, 4.5, 5.5, 8.818296, 103.5}) EXPECT_NE(placed_point_at(hv), 0) << hv;
    expect_deletion_invariants();
}

TEST(PhotonMeshGrid, IsolatedEdgeHasLadderAboveOnly)
{
    load_model({}, {{.energy = 100.0}});
    set_grid({.nfrqff = 2});
    build();
    // With nfrqff 2 the continuum is just the two ends. The ladder climbs from the edge by factors
    // of 1.1, eight steps to 100 * 1.1^8 = 214.358881, and nothing is placed just below the edge.
    expect_energies({1, 100, 110, 121, 133.1, 146.41, 161.051, 177.1561, 194.87171, 214.358881, 10000},
                    grid_energies());
    expect_grid_invariants(1.0, 1.0e4);
}

TEST(PhotonMeshGrid, MergedEdgeLaddersDownToItsLowerEdge)
{
    load_model({}, {{.energy = 100.0}, {.energy = 140.0}});
    start_build({.nfrqff = 2});
    run_attempt();
    ASSERT_FALSE(engine_error_state.error_flag);
    const module_meshhv_lm& m = meshhv_lm_module();
    // Steps of 1/1.1 down from 140 eV: 127.27, 115.70, 105.18 and 95.62, so the ladder ends one
    // step past the lower edge at 100 eV.
    for (const double hv : {127.2727, 115.7025, 105.1841, 95.62188}) {
        const std::int32_t p = placed_point_at(hv);
        // Ladder values are given to 7 digits.
        const std::int32_t q = p != 0 ? p : placed_point_at(hv * (1 + 3e-7));
        // q equals p when the first search succeeds, so the sum is zero only when both searches
        // fail.
        ASSERT_NE(p + q, 0) << "no point below the edge at " << hv;
        EXPECT_EQ(m.itag_points(p != 0 ? p : q), 98);
    }
    EXPECT_EQ(placed_point_at(100.0), 0) << "the lower edge gets no point of its own";
    expect_deletion_invariants();
}

TEST(PhotonMeshGrid, ExtraEnergyBelowRangeGetsNoWeight)
{
    load_model({{.energy = 500.0, .hwhm = 1.0}}, {});
    set_grid({});
    spectral_settings().num_extra_photon_energies = 1;
    spectral_settings().extra_photon_energy[0] = 0.5;
    build();
    const std::vector<double> e = grid_energies();
    const std::vector<double> w = grid_weights();
    ASSERT_EQ(e.size(), 15U);
    EXPECT_DOUBLE_EQ(e[0], 0.5);
    EXPECT_DOUBLE_EQ(w[0], 0.0);
    // Half the gap from 1 to 10 eV, 4.5: the stretch from 0.5 to 1 eV adds nothing, which keeps
    // the weights summing to hvmax - hvmin.
    EXPECT_DOUBLE_EQ(w[1], 0.5 * (10.0 - 1.0));
    expect_grid_invariants(1.0, 1.0e4);
}

TEST(PhotonMeshGrid, RateGridSpansItsFixedRange)
{
    load_model({{.energy = 500.0, .hwhm = 1.0, .oscstr = 0.5}, {.energy = 800.0, .hwhm = 1.0, .oscstr = 1e-4}}, {});
    set_grid({.spectral = false, .nfrqff = 20, .min_osc_strength = 1e-3});
    build();
    const std::vector<double> e = grid_energies(false);
    EXPECT_NE(std::find(e.begin(), e.end(), 500.0), e.end());
    EXPECT_EQ(std::find(e.begin(), e.end(), 800.0), e.end()) << "a weak oscillator is not resolved";
    // 0.1 held as a float and widened to double; the check looks for hvmin by exact equality, so a
    // plain 0.1 would not match it.
    expect_grid_invariants(0.10000000149011612, 1.0e6, false);
}

TEST(PhotonMeshGrid, RefusedSettingsRaiseTheirErrorAndKeepResults)
{
    const struct {
        const char* name;
        std::function<void()> spoil;
        std::int32_t code;
        std::string message;
    } cases[] = {
        {"grid not allocated", [] { photon_grid_module().photen_intgr_wt.release(); }, 9999,
         "Exception thrown in -meshhv_lm-:  photon-energy grid not allocated"},
        {"hvmax not above hvmin", [] { spectral_settings().max_photon_energy = 1.0; }, 9999,
         "Exception thrown in -meshhv_lm-:  mesh_hvmax <= mesh_hvmin"},
        {"hvmin 0", [] { spectral_settings().min_photon_energy = 0.0; }, 9999,
         "Exception thrown in -meshhv_lm-:  mesh_hvmin  <= 0"},
        {"hvmax negative", [] { spectral_settings().max_photon_energy = -1.0; }, 9999,
         "Exception thrown in -meshhv_lm-:  mesh_hvmax  <= 0"},
        {"one continuum point", [] { spectral_settings().num_pts_continuum = 1; }, 9999,
         "Exception thrown in -meshhv_lm-:  mesh_nfrqff < 2"},
        {"offsets beyond xfreq", [] { spectral_settings().num_pts_per_line = 102; }, 9999,
         "Exception thrown in -meshhv_lm-:  mesh_nfline > 101"},
        {"one core point", [] { spectral_settings().num_pts_line_core = 1; }, 9999,
         "Exception thrown in -meshhv_lm-:  mesh_nfcore < 2"},
        {"continuum beyond capacity", [] { spectral_settings().num_pts_continuum = 30001; }, 9999,
         "Exception thrown in -meshhv_lm-:  the spectral grid holds at most 30000 photon energies, fewer than the "
         "30001 that Num pts in continuum and the backlighter, response-function and extra photon energies ask for"},
        // The extra energy would take the largest count past the largest int.
        {"largest continuum count with an extra energy",
         [] {
             // The count plus one extra energy is 2147483648, one more than a 32-bit int holds, so
             // the message can be right only if the sum is formed in a wider type.
             spectral_settings().num_pts_continuum = std::numeric_limits<std::int32_t>::max();
             spectral_settings().num_extra_photon_energies = 1;
         },
         9999,
         "Exception thrown in -meshhv_lm-:  the spectral grid holds at most 30000 photon energies, fewer than the "
         "2147483648 that Num pts in continuum and the backlighter, response-function and extra photon energies "
         "ask for"},
        {"negative extra energy",
         [] {
             spectral_settings().num_extra_photon_energies = 2;
             // The first extra energy keeps its valid 50.0, so the check has to reach beyond the
             // first entry.
             spectral_settings().extra_photon_energy[1] = -3.0;
         },
         1, "Exception thrown in -meshhv_lm-:  extra photon energy <= 0"},
        {"seventeen extra energies", [] { spectral_settings().num_extra_photon_energies = 17; }, 1,
         "Exception thrown in -meshhv_lm-:  number of extra photon energies not in 0..16"},
        {"negative count of extra energies", [] { spectral_settings().num_extra_photon_energies = -1; }, 1,
         "Exception thrown in -meshhv_lm-:  number of extra photon energies not in 0..16"},
        {"extra energy not a number",
         [] {
             spectral_settings().num_extra_photon_energies = 1;
             // An ordered comparison with NaN is false, so a plain test for <= 0 would let it
             // through.
             spectral_settings().extra_photon_energy[0] = std::numeric_limits<double>::quiet_NaN();
         },
         1, "Exception thrown in -meshhv_lm-:  extra photon energy <= 0"},
    };
    load_model({{.energy = 500.0, .hwhm = 1.0}}, {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_grid({});
        // Valid values in all entries, so that the cases with a bad count fail on the count alone.
        spectral_settings().extra_photon_energy.fill(50.0);
        // A marker value: a refused call must leave the size of the earlier grid as it was.
        num_photon_energies = 77;
        c.spoil();
        double time = 0.0;
        meshhv_lm(time);
        EXPECT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, c.code);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
        EXPECT_EQ(num_photon_energies, 77);
    }
}

// 4000 isolated lines, 9 points each, strengths falling from 1 to 1e-10.
std::vector<line> dense_lines()
{
    std::vector<line> lines;
    // Neighbours are 2.5 eV apart and the outermost profile points lie 100 * 0.01 = 1 eV from the
    // centre, so no two lines overlap. Strength drops tenfold every 400 lines.
    for (int k = 0; k < 4000; ++k)
        lines.push_back({.energy = 10.0 + 2.5 * k, .hwhm = 0.01, .strength = std::pow(10.0, -k / 400.0)});
    return lines;
}

TEST(PhotonMeshGrid, DenseLinesRaiseTheThresholdTenfoldUntilTheGridFits)
{
    const std::vector<line> lines = dense_lines();
    load_model(lines, {});
    set_grid({.hvmax = 2.0e4, .min_line_strength = 1.0e-10});
    build();
    const module_meshhv_lm& m = meshhv_lm_module();
    // 1e-10: 36000 points; 1e-9: 32409; 1e-8 (lines 0..3200): 28809.
    EXPECT_EQ(m.iteration_count, 3);
    const std::vector<double> e = grid_energies();
    EXPECT_LE(e.size(), 30000U);
    const auto holds = [&](const line& l) { return std::binary_search(e.begin(), e.end(), l.energy); };
    EXPECT_TRUE(holds(lines[3190]));
    EXPECT_FALSE(holds(lines[3210]));
    expect_grid_invariants(1.0, 2.0e4);
    EXPECT_EQ(spectral_settings().min_line_strength, 1.0e-10) << "the setting is not changed";

    // The next call starts from the setting again.
    load_model(std::vector<line>(lines.begin(), lines.begin() + 100), {});
    // 100 lines need some 900 points, so the first attempt fits.
    build();
    EXPECT_EQ(m.iteration_count, 1);
}

TEST(PhotonMeshGrid, GivesUpAfterFiftyAttempts)
{
    std::vector<line> lines = dense_lines();
    // With equal strengths no threshold below 1 drops a line, and fifty tenfold rises from 1e-90
    // reach only 1e-40, so each attempt has the same 36000 line points.
    for (line& l : lines) l.strength = 1.0;
    load_model(lines, {});
    set_grid({.hvmax = 2.0e4, .min_line_strength = 1.0e-90});
    double time = 0.0;
    meshhv_lm(time);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -meshhv_lm-:  unable to generate hv grid");
    EXPECT_EQ(meshhv_lm_module().iteration_count, 51);
}

TEST(PhotonMeshGrid, EdgesBeyondCapacityFailAtTheFirstAttempt)
{
    load_model({}, {{.energy = 100.0}});
    set_grid({.nfrqff = 29995});
    double time = 0.0;
    meshhv_lm(time);
    // Read back rather than written out; a single edge has 9 points in the isolated-edge test,
    // which with 29995 would make 30004.
    const std::int32_t edge_points = meshhv_lm_module().total_em_grid_points;
    EXPECT_GT(edge_points, 5);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -meshhv_lm-:  the spectral grid holds at most 30000 photon energies, fewer than "
              "the " + std::to_string(29995 + edge_points) +
                  " that the continuum, the other fixed photon energies and the photoionisation edges need");
    // Raising the line-strength threshold removes no edge, so further attempts could not help.
    EXPECT_EQ(meshhv_lm_module().iteration_count, 1);
}

}  // namespace
