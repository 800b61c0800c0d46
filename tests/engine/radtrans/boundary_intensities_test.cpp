// The incident intensities of the external radiation sources: drive tables,
// the edges each geometry has, the models, and the backlighter that shows a
// source.

#include "engine/los/detector_spectra.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/radtrans/boundary_sources.h"
#include "engine/radtrans/source_models.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/planck_intensity.h"
#include "radbc_fixture.h"

#include <cmath>

namespace {

using namespace radbc_test;

// Compares the engine's incident intensities with Planck intensities computed directly by planck.
// Most tests describe their sources with set_sources, evaluate them with set_rad_bc_intensities
// and read the result of each source by its number; table_intensities instead calls the
// drive-table model on its own. The last fixture adds a photon grid and an output array, into
// which compute_radbc_backlter_intens writes the spectrum of the source on a chosen edge. Settings
// and error state are shared, so the sources have to be set before each evaluation and the error
// reset after a provoked failure.
double planck(double energy, double temperature)
{
    double b = 0.0;
    calc_planckian_intensity(energy, energy / temperature, b);
    return b;
}

std::vector<double> table_intensities(const std::vector<table_row>& table, double time,
                                      const std::vector<double>& energies)
{
    set_sources(111, {{.table = table}});
    // Starts at -1.0, so an energy the model leaves unwritten differs from a true zero.
    std::vector<double> out(energies.size(), -1.0);
    set_2t_table_radbc_intensities(1, time, static_cast<std::int32_t>(energies.size()), energies.data(), out.data());
    return out;
}

using RadBcDriveTable = RadBcTest;

TEST_F(RadBcDriveTable, OneTemperatureIsThePlanckIntensityAndTwiceTheDriveSixteenTimesIt)
{
    const double at_1000 = planck(1000.0, 1000.0);
    // Fixes planck itself to a number, since the other comparisons in this test use it on both
    // sides.
    expect_relative(at_1000, 7.5715e16, 1e-4);
    EXPECT_EQ(table_intensities({{0.0, 1000.0, 1000.0}}, 0.0, {1000.0})[0], at_1000);
    const std::vector<double> energies = {10.0, 250.0, 1000.0, 8000.0};
    // The result is the Planck intensity at the second temperature times (first / second) to the
    // fourth power, here (2000 / 1000)^4 = 16 at every energy.
    const std::vector<double> doubled = table_intensities({{0.0, 2000.0, 1000.0}}, 0.0, energies);
    for (std::size_t i = 0; i < energies.size(); ++i) expect_relative(doubled[i], 16.0 * planck(energies[i], 1000.0), 1e-12);
}

TEST_F(RadBcDriveTable, TemperaturesFollowTheTableInTimeAndStopAtItsEnds)
{
    const std::vector<table_row> table = {{0.0, 100.0, 90.0}, {1e-9, 150.0, 140.0}, {2e-9, 200.0, 190.0}};
    // Halfway between the first two rows the temperatures are 125 and 115, so the intensity is
    // (125 / 115)^4, about 1.396, times the Planck value at 115. The temperatures are
    // interpolated, not the intensities of the two rows.
    const std::vector<double> halfway = table_intensities(table, 0.5e-9, {100.0, 1000.0});
    expect_relative(halfway[0], 1.31040e14, 1e-5);
    expect_relative(halfway[1], 3.03896e13, 1e-5);
    // On a row, and beyond either end of the table, the temperatures of a single row apply, so its
    // fourth-power factor is enough for the expected value.
    const double scale_first = std::pow(100.0 / 90.0, 4);
    const double scale_last = std::pow(200.0 / 190.0, 4);
    const double scale_middle = std::pow(150.0 / 140.0, 4);
    const struct {
        const char* name;
        double time;
        double expected;
    } cases[] = {
        {"before the first row", -5e-9, scale_first * planck(300.0, 90.0)},
        {"on the first row", 0.0, scale_first * planck(300.0, 90.0)},
        {"on a middle row", 1e-9, scale_middle * planck(300.0, 140.0)},
        {"on the last row", 2e-9, scale_last * planck(300.0, 190.0)},
        {"after the last row", 7e-9, scale_last * planck(300.0, 190.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_relative(table_intensities(table, c.time, {300.0})[0], c.expected, 1e-12);
    }
}

TEST_F(RadBcDriveTable, ARepeatedTimeStepsToTheLaterRow)
{
    // Both temperatures of each row are equal, so the factor is 1 and the result is a plain Planck
    // spectrum that shows the temperature in use.
    const std::vector<table_row> table = {{0.0, 100.0, 100.0}, {1e-9, 150.0, 150.0}, {1e-9, 300.0, 300.0},
                                          {2e-9, 400.0, 400.0}};
    const struct {
        double time;
        double temperature;
    } cases[] = {{0.5e-9, 125.0}, {1e-9, 300.0}, {1.5e-9, 350.0}};
    // At 1e-9 itself the later of the two rows wins, giving 300. On either side the temperature is
    // interpolated with the nearer of them: 125 lies between 100 and 150, and 350 between 300 and
    // 400.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        expect_relative(table_intensities(table, c.time, {500.0})[0], planck(500.0, c.temperature), 1e-12);
    }
}

TEST_F(RadBcDriveTable, ATemperatureNotAboveZeroGivesNoIntensity)
{
    // Either temperature alone is enough to switch the source off. In the last row the ratio of
    // the two is 1, so a test of the ratio instead of the temperatures would let it through.
    for (const table_row row : {table_row{0.0, 0.0, 100.0}, table_row{0.0, 100.0, 0.0}, table_row{0.0, -5.0, -5.0}}) {
        const std::vector<double> out = table_intensities({row}, 0.0, {10.0, 100.0});
        EXPECT_EQ(out, (std::vector<double>{0.0, 0.0}));
    }
}

using RadBcSources = RadBcTest;

const std::vector<double> five_energies = {50.0, 100.0, 300.0, 1000.0, 3000.0};

// Passes its own grid, so the tests that use it do not depend on the engine's rate grid.
void evaluate_on_five(double time = 0.0)
{
    set_rad_bc_intensities(time, static_cast<std::int32_t>(five_energies.size()), five_energies.data());
}

// Tests compare with this by exact equality, which works because equal drive temperatures give a
// factor of exactly 1 and the same function is called with the same arguments.
std::vector<double> planck_on_five(double temperature)
{
    std::vector<double> out;
    for (double e : five_energies) out.push_back(planck(e, temperature));
    return out;
}

TEST_F(RadBcSources, EachFaceOfASlabGetsItsOwnSourceOnTheGridGiven)
{
    set_sources(111, {{.edge = 1, .table = {{0.0, 100.0, 100.0}}}, {.edge = 2, .table = {{0.0, 300.0, 300.0}}}});
    // Deliberately differs from the five energies passed, so results of length five show that the
    // argument decides and not this count.
    radbc_module().num_rr_phot_energies = 3;
    evaluate_on_five();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_EQ(incident_intensities(1), planck_on_five(100.0));
    EXPECT_EQ(incident_intensities(2), planck_on_five(300.0));
}

TEST_F(RadBcSources, WithoutAGridTheRateGridIsUsed)
{
    // The rate grid has to be allocated before its energies can be set; num_rr_phot_energies then
    // tells how many of them are in use.
    alloc_rad_rate_phot_energy_grid();
    ASSERT_FALSE(engine_error_state.error_flag);
    auto& grid = photon_grid_module().rad_rate_phot_energy;
    grid(1) = 200.0;
    grid(2) = 2000.0;
    radbc_module().num_rr_phot_energies = 2;
    set_sources(131, {{.edge = 8, .table = {{0.0, 500.0, 500.0}}}});
    // Called without energies, which selects the rate grid. The source sits on edge 8, yet its
    // result is found under 1, since results are numbered by source and not by edge.
    set_rad_bc_intensities(0.0);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_EQ(incident_intensities(1), (std::vector<double>{planck(200.0, 500.0), planck(2000.0, 500.0)}));
}

TEST_F(RadBcSources, EachGeometryTakesOnlyItsOwnEdges)
{
    // Geometry 111 takes edges 1 and 2, while 121 and 131 take edge 8 alone.
    const struct {
        std::int32_t geometry;
        std::int32_t edge;
        bool accepted;
    } cases[] = {{111, 1, true}, {111, 2, true}, {111, 8, false}, {121, 8, true},
                 {121, 2, false}, {131, 8, true}, {131, 1, false}, {131, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.geometry) + " edge " + std::to_string(c.edge));
        engine_error_state = engine_error_record{};
        set_sources(c.geometry, {{.edge = c.edge, .table = {{0.0, 100.0, 100.0}}}});
        evaluate_on_five();
        EXPECT_EQ(engine_error_state.error_flag, !c.accepted);
        // A refused source must leave no intensities behind, not even an array of zeros.
        EXPECT_EQ(incident_intensities(1).size(), c.accepted ? 5u : 0u);
    }
    engine_error_state = engine_error_record{};
    set_sources(111, {{.edge = 8, .table = {{0.0, 100.0, 100.0}}}});
    evaluate_on_five();
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              " Backlighter boundary condtion edge not consistent with geometry:  edge index =      8   "
              "[Exception thrown in -set_rad_bc_intensities-]");
}

TEST_F(RadBcSources, ModelsOtherThanFileAndTableProduceNothingOrFail)
{
    // Model 0 yields nothing but is no error, so the loop goes on, and the second source keeps its
    // number although the first has no result.
    set_sources(111, {{.model = 0, .edge = 1}, {.edge = 2, .table = {{0.0, 100.0, 100.0}}}});
    evaluate_on_five();
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_TRUE(incident_intensities(1).empty());
    EXPECT_EQ(incident_intensities(2), planck_on_five(100.0));

    set_sources(111, {{.model = 0, .edge = 8}});
    evaluate_on_five();
    EXPECT_EQ(engine_error_state.error_code, 9999) << "a source without a model still has its edge checked";

    engine_error_state = engine_error_record{};
    // The second source is valid on its own, so its missing result can come only from the stop at
    // the first.
    set_sources(111, {{.model = 3, .edge = 1}, {.edge = 2, .table = {{0.0, 100.0, 100.0}}}});
    evaluate_on_five();
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              " Bad value for boundary condition model type:  model =      3   "
              "[Exception thrown in -set_rad_bc_intensities-]");
    EXPECT_TRUE(incident_intensities(2).empty()) << "evaluation stops at the failing source";
}

TEST_F(RadBcSources, DisabledSourcesAreSkippedAndAnEmptyGridChangesNothing)
{
    // The disabled source has an unsupported model and an edge this geometry does not have;
    // neither is reported, so the skip has to come before both checks.
    set_sources(111, {{.enabled = false, .model = 7, .edge = 8}, {.edge = 1, .table = {{0.0, 100.0, 100.0}}}});
    evaluate_on_five();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_TRUE(incident_intensities(1).empty());
    const std::vector<double> before = incident_intensities(2);
    EXPECT_EQ(before, planck_on_five(100.0));

    // Raises the drive temperature so that a recalculation would change the result. With zero
    // energies the call returns without an error, and the null pointer must not be read.
    radbc_module().radbc_edge(2).table_block.drive_temperature(1) = 900.0;
    set_rad_bc_intensities(0.0, 0, nullptr);
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(incident_intensities(2), before);
}

TEST_F(RadBcSources, AThirdSourceWithAModelHasNoSlot)
{
    // The two table sources use up the available slots, so the third fails with 9000 although edge
    // 1 is valid for this geometry.
    set_sources(111, {{.edge = 1, .table = {{0.0, 100.0, 100.0}}},
                      {.edge = 2, .table = {{0.0, 100.0, 100.0}}},
                      {.model = 1, .edge = 1, .file = "/nonexistent/flux.dat"}});
    evaluate_on_five();
    EXPECT_EQ(engine_error_state.error_code, 9000);
}

TEST_F(RadBcSources, EvaluatingAgainReplacesTheIntensities)
{
    set_sources(111, {{.edge = 1, .table = {{0.0, 100.0, 100.0}, {1e-9, 200.0, 200.0}}}});
    evaluate_on_five(0.0);
    // The second time is the last row, so only the spectrum at 200 may remain. If the source took
    // a new slot on every call, the second slot would be allocated after this.
    evaluate_on_five(1e-9);
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(incident_intensities(1), planck_on_five(200.0));
    EXPECT_FALSE(radbc_module().radbc_incident_flux_slot_2.allocated()) << "the first slot is reused";
}

// Adds the photon grid that the backlighter spectrum is computed on. The base SetUp has to run
// first, and TearDown undoes this part before the base.
class RadBcBacklighterSource : public RadBcTest {
protected:
    void SetUp() override
    {
        RadBcTest::SetUp();
        alloc_photon_energy_grid();
        num_photon_energies = static_cast<std::int32_t>(five_energies.size());
        for (std::int32_t i = 1; i <= num_photon_energies; ++i) photon_grid_module().photen(i) = five_energies[i - 1];
        // Starts at zero, which the failing cases rely on to show that the output was left alone.
        allocate_r8_1d(detector_spectra().spec_intens_back_boundary, "spec_intens_back_boundary", "test",
                       num_photon_energies, 0.0);
    }
    void TearDown() override
    {
        backlighter_settings().rad_source_boundary = 0;
        num_photon_energies = 0;
        RadBcTest::TearDown();
    }
    static std::vector<double> spectrum()
    {
        const auto& s = detector_spectra().spec_intens_back_boundary;
        return {s.data(), s.data() + s.extent(1)};
    }
};

TEST_F(RadBcBacklighterSource, TheSourceOnTheBacklightersEdgeIsUsedEnabledOrNot)
{
    // Both sources sit on edge 2 with different temperatures, so the result at 400 shows that the
    // first match is taken and that its disabled state is ignored here, unlike in
    // set_rad_bc_intensities.
    set_sources(111, {{.enabled = false, .edge = 2, .table = {{0.0, 400.0, 400.0}}},
                      {.edge = 2, .table = {{0.0, 100.0, 100.0}}}});
    backlighter_settings().rad_source_boundary = 2;
    compute_radbc_backlter_intens(0.0);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_EQ(spectrum(), planck_on_five(400.0));
}

TEST_F(RadBcBacklighterSource, AnEdgeWithoutASourceOrASourceWithoutAModelFails)
{
    // The source is on edge 1 in both cases. The first asks for edge 2 and finds no source; the
    // second finds one, but without a model.
    const struct {
        std::int32_t edge;
        std::int32_t model;
        const char* message;
    } cases[] = {
        {2, 2,
         " Bad value for backlighter boundary condtion edge:  edge index =      2   "
         "[Exception thrown in -compute_radbc_backlter_intens-]"},
        {1, 0,
         " Bad value for boundary condition model type:  model =      0   "
         "[Exception thrown in -compute_radbc_backlter_intens-]"},
    };
    for (const auto& c : cases) {
        engine_error_state = engine_error_record{};
        set_sources(111, {{.model = c.model, .edge = 1, .table = {{0.0, 100.0, 100.0}}}});
        backlighter_settings().rad_source_boundary = c.edge;
        compute_radbc_backlter_intens(0.0);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
        // An error must leave the output array as SetUp filled it.
        EXPECT_EQ(spectrum(), std::vector<double>(5, 0.0));
    }
}

}  // namespace
