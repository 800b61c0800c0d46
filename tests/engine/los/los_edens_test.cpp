// The electron-density diagnostics of a segment: schlieren and
// shadowgraphy integrands of a three-zone RZ row seen from the side by a
// 1 micrometre probe, the opaque, unsupported and degenerate cases, and the
// refusals.
//
// Nodes at r = 0, 1, 2, 3 (or 5) cm and z = 0, 1 cm; the detector at
// (0, -10, 0) looks at (0, 10, 0) with its vertical along z, so image x is
// the radial direction at azimuth 0. The neighbours' electron densities
// are scripted; the zone's own is passed in.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/los/detector_setup.h"
#include "engine/los/e_dens_diagnostics.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_plasma.h"
#include "tests/engine/los/detector_fixture.h"
#include "tests/engine/los/grid_fixtures.h"
#include "tests/support/file_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

namespace fortran = didevod::fortran;

// This is 1e20 rounded to single precision and widened to double, which lets the tests compare it
// exactly.
constexpr double opaque_integrand = 1.0000000200408773e20;

// The script and the record of the density callback: what each zone answers, and how often it was
// asked.
struct scripted_neighbours {
    std::map<std::int32_t, double> ne;     // LTE electron density by zone
    std::map<std::int32_t, int> requests;  // solutions asked for, by zone
};

// The density source is a plain function pointer without a context argument, so its script lives
// in a static object.
scripted_neighbours& neighbours()
{
    static scripted_neighbours n;
    return n;
}

// A zone without a scripted density answers 0, because the map lookup creates the missing entry.
void scripted_density(std::int32_t zone, double& ne)
{
    ++neighbours().requests[zone];
    ne = neighbours().ne[zone];
}

std::vector<std::string>& requested_arrays()
{
    static std::vector<std::string> names;
    return names;
}

// Returning false lets the allocation go ahead, so this hook only takes note of the name.
bool record_allocation(std::string_view name)
{
    requested_arrays().emplace_back(name);
    return false;
}

// Returning true makes the allocation fail; every array other than popul is still allocated.
bool fail_popul(std::string_view name)
{
    return name == "popul";
}

// Puts a complete run state together for each test: mesh, detector, probe and scripted densities.
// The integrand code holds zone results between calls, so tests that change densities or the mesh
// afterwards have to call forget_e_dens_zones.
class LosEdens : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        // The mesh is loaded first, since the detector and the grid positions are set up on it.
        load_row({0, 1, 2, 3});
        detector_case c;
        c.detector = {0, -10, 0};
        c.viewing = {0, 10, 0};
        c.vertical = 2;
        detector_values().num_xrd_filter_files = 0;  // no filter channels
        detector_values().num_framing_camera_filter_files = 0;
        store_detector(c);
        set_los_grid_positions();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        run_state().distance_to_detector = 10.0;
        detector_settings_type& d = detector_settings();
        d.schlieren_on = d.shadowgraphy_on = true;
        d.schlieren_direction = 0;
        d.probe_laser_wavelength = 1.0;
        // Resets the densities and the request counts together, so changes made by one test do not
        // carry over.
        neighbours() = {{{1, 1e20}, {2, 2e20}, {3, 3e20}}, {}};
        set_neighbour_density_source(&scripted_density);
        forget_e_dens_zones();
    }

    void TearDown() override
    {
        // The source and the hook are global pointers, and leaving them set would affect other
        // suites in the process.
        set_neighbour_density_source(nullptr);
        set_engine_allocation_failure_hook(nullptr);
        forget_e_dens_zones();
        // main.log lies in the temporary directory, which is destroyed after TearDown, so the
        // units are closed first.
        close_output_units();
        engine_error_state = engine_error_record{};
    }

    // Three zones in one row between the radii r; the hydro mesh may list
    // other nodes for an element than the ray grid (a degenerate mesh).
    static void load_row(const std::vector<double>& r, std::vector<std::vector<int>> hydro_elements = {})
    {
        grid_test::GridMesh mesh;
        mesh.geometry = 221;
        mesh.dimensions = 2;
        // Nodes are numbered along r first: 1 to 4 at z = 0 and 5 to 8 at z = 1. Element 1 is
        // therefore 1, 2, 6, 5, going round its four corners.
        for (double z : {0.0, 1.0})
            for (double x : r)
                mesh.nodes.push_back({x, z, 0});
        mesh.elements = {{1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}};
        ASSERT_FALSE(grid_test::Load(mesh).error.raised);
        hydro_input_settings().grid.geometry_type = 221;
        plasma_module().num_zones = 3;
        if (hydro_elements.empty())
            hydro_elements = mesh.elements;
        // The same mesh is stored a second time for the hydro side, in single precision and with
        // 1-based indices. Passing other elements changes only this copy, while the ray grid stays
        // regular.
        module_hydro_grid& g = hydro_grid_module();
        g.num_dimensions = 2;
        const std::int32_t nodes = static_cast<std::int32_t>(mesh.nodes.size());
        allocate_r4_2d(g.node_position, "node_position", "test", nodes, 2, 0.0);
        for (std::int32_t n = 1; n <= nodes; ++n) {
            g.node_position(n, 1) = static_cast<float>(mesh.nodes[static_cast<std::size_t>(n - 1)][0]);
            g.node_position(n, 2) = static_cast<float>(mesh.nodes[static_cast<std::size_t>(n - 1)][1]);
        }
        allocate_i4_2d(g.node_indices_for_element, "node_indices_for_element", "test", 4, 3, 0);
        allocate_i4_1d(g.num_nodes_for_element, "num_nodes_for_element", "test", 3, 4);
        for (std::int32_t z = 1; z <= 3; ++z)
            for (std::int32_t k = 1; k <= 4; ++k)
                g.node_indices_for_element(k, z) =
                    hydro_elements[static_cast<std::size_t>(z - 1)][static_cast<std::size_t>(k - 1)];
    }

    // The value -7 marks an integrand that has not been written; the tests of refused or
    // switched-off diagnostics look for it.
    struct integrands {
        double schlieren = -7.0;
        double shadowgraphy = -7.0;
    };

    // The integrands of a segment a -> b in zone `zone`, from sentinel
    // values of -7.
    static integrands segment(std::int32_t zone, double ne, los_point a = {1.2, 0, 0.5}, los_point b = {1.8, 0, 0.5})
    {
        // The coordinates of the two end points lie one after the other, so this ray has a single
        // segment, number 1. By default its midpoint is (1.5, 0, 0.5), the centre of zone 2.
        const std::vector<double> positions = {a[0], a[1], a[2], b[0], b[1], b[2]};
        ray_diagnostic_integrands ray{{-7.0}, {-7.0}};
        calc_e_dens_diag_integrands(zone, 1, ne, positions, ray);
        return {ray.schlieren[0], ray.shadowgraphy[0]};
    }

    // As a member it exists before SetUp runs and outlasts TearDown.
    grid_test::InTempDirectory directory;
};

TEST_F(LosEdens, TheMiddleZoneSeesTheRadialGradientOfItsNeighbours)
{
    // The centroids lie at r = 0.5, 1.5 and 2.5, so both neighbours are 1 cm away. With eta_1 =
    // -0.04720 and eta_3 = -0.15754, half the difference is -0.05517.
    const integrands across = segment(2, 2e20);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    // (eta_3 - eta_1) / 2 with eta = ln sqrt(1 - ne / 1.11e21).
    EXPECT_NEAR(across.schlieren, -0.055167839397666875, 1e-9 * 0.055167839397666875);
    // Equal neighbour distances: the deviations from the mean cancel.
    EXPECT_NEAR(across.shadowgraphy, 0.0, 1e-12);

    forget_e_dens_zones();
    // Direction 1 takes the vertical component of the gradient. The densities vary along r alone,
    // so nothing but rounding is left.
    detector_settings().schlieren_direction = 1;
    EXPECT_LT(std::abs(segment(2, 2e20).schlieren), 1e-12);
}

TEST_F(LosEdens, UnequalNeighbourDistancesGiveAShadowgraphySignal)
{
    // The outer centroid moves to r = 3.5, which puts the neighbours 1 and 2 cm away. The slopes
    // are about -0.05213 and -0.06204, and their mean is the schlieren value of -0.05709. No
    // segment has been computed since SetUp, so there are no held zones to forget.
    load_row({0, 1, 2, 5});
    neighbours().ne[3] = 4e20;
    const integrands across = segment(2, 2e20);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_NEAR(across.shadowgraphy, 0.0123930022202, 1e-9 * 0.0123930022202);
    EXPECT_NEAR(across.schlieren, -0.05708770503154728, 1e-9 * 0.05708770503154728);
}

// The gradient is turned to the azimuth of the segment's midpoint before it
// is projected: seen from the side, a segment on the far side of the axis
// sees the radial gradient reversed, one on the line of sight's axis none.
TEST_F(LosEdens, TheGradientTurnsWithTheAzimuthOfTheSegment)
{
    struct azimuth_case {
        const char* what;
        los_point a, b;
        double schlieren;
    };
    // At azimuth 90 the radial direction runs along the line of sight and has no part along image
    // x. The last segment has its midpoint at r = 0, where no azimuth is defined. The zone number
    // is passed in, so that segment may lie inside r = 1 and still use zone 2.
    const azimuth_case cases[] = {
        {"azimuth 0", {1.2, 0, 0.5}, {1.8, 0, 0.5}, -0.055167839397666875},
        {"azimuth 180", {-1.8, 0, 0.5}, {-1.2, 0, 0.5}, 0.055167839397666875},
        {"azimuth 90", {0, 1.2, 0.5}, {0, 1.8, 0.5}, 0.0},
        {"on the axis", {0, -0.3, 0.5}, {0, 0.3, 0.5}, 0.0},
    };
    for (const azimuth_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held zones are not forgotten between the cases, so the turn has to be made for each
        // segment and not once per zone.
        const integrands i = segment(2, 2e20, c.a, c.b);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_NEAR(i.schlieren, c.schlieren, 1e-12);
    }
}

TEST_F(LosEdens, APlasmaTheProbeCannotEnterSaturatesBothIntegrands)
{
    struct opaque_case {
        const char* what;
        double zone_ne;
        double neighbour_ne;
    };
    // The second density is the critical density of the 1 micrometre probe, 1.11e21 in single
    // precision. There 1 - ne / nc is 0 and its logarithm has no finite value, so equality has to
    // count as opaque.
    const opaque_case cases[] = {
        {"neighbour above critical", 2e20, 2e21},
        {"neighbour at the critical density", 2e20, 1.1100000187269366e21},
        {"zone above critical", 2e21, 3e20},
    };
    for (const opaque_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, zone 2 could keep the result it got from the previous case's neighbour
        // density.
        forget_e_dens_zones();
        neighbours().ne[3] = c.neighbour_ne;
        const integrands i = segment(2, c.zone_ne);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_EQ(i.schlieren, opaque_integrand);
        EXPECT_EQ(i.shadowgraphy, opaque_integrand);
    }
}

// A neighbour whose centroid coincides with the zone's has no direction: it
// is left out of the mean instead of dividing by zero.
TEST_F(LosEdens, NeighboursAtTheZonesOwnCentroidAreLeftOut)
{
    struct degenerate_case {
        const char* what;
        std::vector<std::vector<int>> hydro_elements;
        double schlieren;
        double shadowgraphy;
    };
    // These repeat the formula with the critical density in single precision, as the tolerance of
    // 1e-12 would show a rounded 1.11e21.
    const double eta1 = std::log(std::sqrt(1 - 1e20 / 1.1100000187269366e21));
    const double eta2 = std::log(std::sqrt(1 - 2e20 / 1.1100000187269366e21));
    const double eta3 = std::log(std::sqrt(1 - 3e20 / 1.1100000187269366e21));
    // Giving a neighbour the nodes of zone 2 puts its centroid at (1.5, 0.5) too, at distance 0.
    const std::vector<int> middle = {2, 3, 7, 6};
    // With one neighbour left, the mean is that neighbour's slope alone and is not halved: eta3 -
    // eta2 is about -0.0582 over 1 cm. With none left, both integrands are 0.
    const degenerate_case cases[] = {
        {"first neighbour on the zone", {middle, middle, {3, 4, 8, 7}}, eta3 - eta2, 0.0},
        {"second neighbour on the zone", {{1, 2, 6, 5}, middle, middle}, eta2 - eta1, 0.0},
        {"no usable neighbour", {middle, middle, middle}, 0.0, 0.0},
    };
    for (const degenerate_case& c : cases) {
        SCOPED_TRACE(c.what);
        load_row({0, 1, 2, 3}, c.hydro_elements);
        forget_e_dens_zones();
        const integrands i = segment(2, 2e20);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_NEAR(i.schlieren, c.schlieren, 1e-12);
        EXPECT_NEAR(i.shadowgraphy, c.shadowgraphy, 1e-12);
        EXPECT_FALSE(std::isnan(i.shadowgraphy));
    }
}

TEST_F(LosEdens, WithBothDiagnosticsOffNothingIsAllocatedOrComputed)
{
    detector_settings().schlieren_on = detector_settings().shadowgraphy_on = false;
    // With no scripted source a density request would go to the engine's own LTE solution, whose
    // popul array would then appear in the list of allocations.
    set_neighbour_density_source(nullptr);
    requested_arrays().clear();
    // The hook is in place for this one call only, so allocations made by SetUp are not counted.
    set_engine_allocation_failure_hook(&record_allocation);
    const integrands i = segment(2, 2e20);
    set_engine_allocation_failure_hook(nullptr);
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_TRUE(requested_arrays().empty());
    EXPECT_EQ(i.schlieren, -7.0);
    EXPECT_EQ(i.shadowgraphy, -7.0);
}

TEST_F(LosEdens, OtherGeometriesOnlyReportEachDenseSegment)
{
    // Only the hydro setting changes to 111; the loaded ray grid is still the RZ row.
    hydro_input_settings().grid.geometry_type = 111;
    ASSERT_EQ(fortran::open_unit(main_output_unit, (directory.path() / "main.log").string()), 0);
    // Three points make two segments, and each call below handles one of them.
    const std::vector<double> positions = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    ray_diagnostic_integrands ray{{0.0, 0.0}, {0.0, 0.0}};
    calc_e_dens_diag_integrands(1, 1, 2e20, positions, ray);
    calc_e_dens_diag_integrands(2, 2, 2e20, positions, ray);
    // Closing the unit completes main.log before it is read back.
    close_output_units();
    EXPECT_FALSE(engine_error_state.error_flag);
    const std::string line = "Exception reported in -calc_e_dens_diag_integrands-:   Schlieren/shadowgraphy imaging "
                             "not supported for this geometry";
    // Two calls give two equal lines, so the message is repeated for each segment and not held
    // back after the first.
    EXPECT_EQ(SplitLines(ReadFileText(directory.path() / "main.log")), (std::vector<std::string>{line, line}));
    EXPECT_EQ(ray.schlieren, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(ray.shadowgraphy, (std::vector<double>{0.0, 0.0}));
    EXPECT_TRUE(neighbours().requests.empty());
}

TEST_F(LosEdens, FailuresAreEngineErrors)
{
    struct failure_case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing and change global
        // state only.
        void (*arrange)();
        std::int32_t code;
        std::string message;
    };
    // With num_zones at 2, the outer neighbour of zone 2 is zone 3 and falls out of range. In the
    // last case the missing source leads to the LTE solution, where the allocation of popul fails.
    const failure_case cases[] = {
        {"no wavelength", [] { detector_settings().probe_laser_wavelength = 0.0; }, 1,
         "Exception reported in -get_ln_refr_index-:   Laser wavelength for electron density diagnostic <= zero."},
        {"neighbour beyond the zones", [] { plasma_module().num_zones = 2; }, 9999,
         "Exception thrown in -calc_e_dens_diag_integrands-:  Bad value for <neighbour index>"},
        {"no room for the LTE populations",
         [] {
             set_neighbour_density_source(nullptr);
             set_engine_allocation_failure_hook(&fail_popul);
         },
         9000, " Memory allocation error. See log file or console info for details."},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is taken down and set up again by hand, because each case spoils global
        // state that the next one needs: the wavelength, the zone count, the source or the error
        // record.
        TearDown();
        SetUp();
        ASSERT_EQ(fortran::open_unit(main_output_unit, (directory.path() / "main.log").string()), 0);
        // This has to follow SetUp, which would overwrite the change.
        c.arrange();
        const integrands i = segment(2, 2e20);
        set_engine_allocation_failure_hook(nullptr);
        EXPECT_EQ(engine_error_state.error_code, c.code);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
        // The marker is still there, so a failed call leaves the caller's integrand as it was.
        EXPECT_EQ(i.schlieren, -7.0);
    }
}

TEST_F(LosEdens, EachNeighbourIsSolvedOncePerImagePhase)
{
    // Zones are revisited and each visit is repeated, giving 15 segments. Zone 2 is a neighbour of
    // both zone 1 and zone 3, yet it may be solved only once.
    for (std::int32_t zone : {2, 1, 3, 2, 1})
        for (int repeat = 0; repeat < 3; ++repeat)
            segment(zone, neighbours().ne[zone]);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_EQ(neighbours().requests, (std::map<std::int32_t, int>{{1, 1}, {2, 1}, {3, 1}}));
    const integrands held = segment(2, 2e20);
    // Forgetting the zones stands for the start of a new image phase, after which the neighbours
    // have to be solved again.
    forget_e_dens_zones();
    neighbours().requests.clear();
    const integrands fresh = segment(2, 2e20);
    // Zone 2 is missing from the list because its own density is passed in, so only its neighbours
    // are requested.
    EXPECT_EQ(neighbours().requests, (std::map<std::int32_t, int>{{1, 1}, {3, 1}}));
    // The comparison is exact: holding a zone must not change a single bit of the result.
    EXPECT_EQ(held.schlieren, fresh.schlieren);
    EXPECT_EQ(held.shadowgraphy, fresh.shadowgraphy);
}

}  // namespace
}  // namespace didevod::test
