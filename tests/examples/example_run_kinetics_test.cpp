// Batch runs of the kinetics examples: escape factors trap an optically
// thick line between its optically thin and its LTE populations; a layer
// heated suddenly ionises behind its temperature and relaxes to the
// steady state; hot electrons of particle-in-cell files ionise the zones
// they fill.

#include "tests/examples/example_results.h"
#include "tests/examples/example_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace didevod::test {
namespace {

// Index (0-based) of the lowest level of ion stage `stage` of the element,
// and of the next level of that stage above it.
std::pair<std::size_t, std::size_t> ground_and_first_excited(const std::vector<pop_level>& levels, int atomic_number,
                                                             int stage)
{
    std::vector<std::size_t> in_stage;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].atomic_number == atomic_number && levels[i].ion_stage == stage)
            in_stage.push_back(i);
    EXPECT_GE(in_stage.size(), 2u);
    std::sort(in_stage.begin(), in_stage.end(), [&](std::size_t a, std::size_t b) {
        return levels[a].energy < levels[b].energy;
    });
    return {in_stage.at(0), in_stage.at(1)};
}

// Aluminium Lyman-alpha in the 1 keV cell: collisional-radiative
// populations without photon processes leave the upper level far below its
// Boltzmann share; escape factors give the line's own trapped radiation
// back to it, so that its upper-to-lower ratio rises above the optically
// thin value without passing the LTE value (g_u/g_l) exp(-dE/T).
TEST(ExampleRunKinetics, EscapeFactorsTrapLymanAlphaBetweenItsThinAndItsLteRatios)
{
    ExampleRuns runs;
    for (const char* name : {"single_cell_cr", "single_cell_escape"}) {
        const batch_outcome outcome = runs.Run(name);
        ASSERT_EQ(outcome.status, 0) << name << outcome.out;
    }
    const std::vector<pop_level> levels = population_levels(runs.Step("single_cell_escape"));
    const auto [lower, upper] = ground_and_first_excited(levels, 13, 13);
    const auto ratio = [&](const char* name) {
        const std::vector<std::vector<double>> zones = zone_populations(runs.Step(name));
        EXPECT_EQ(zones.size(), 1u);
        return zones.at(0).at(upper) / zones.at(0).at(lower);
    };
    const double temperature = runs.Read("single_cell_escape")->current().singleCell.uniformTemperature;
    const double lte = levels[upper].weight / levels[lower].weight *
                       std::exp(-(levels[upper].energy - levels[lower].energy) / temperature);
    const double thin = ratio("single_cell_cr");
    const double trapped = ratio("single_cell_escape");
    EXPECT_GT(trapped, 2.0 * thin);
    EXPECT_LT(trapped, lte);
}

// The carbon layer jumps from 20 to 200 eV in its first 50 ps and stays
// there. Its time-dependent populations, carried from step to step, fill
// the bare stage step after step, later than the steady state at each
// step's temperature does; after 200 ps at constant temperature, several
// relaxation times (the bare fraction's distance from steady state falls
// a hundredfold between 200 and 400 ps), they agree with the steady state
// to 1e-3.
TEST(ExampleRunKinetics, ASuddenlyHeatedLayerIonisesBehindItsTemperatureAndRelaxesToSteadyState)
{
    ExampleRuns runs;
    runs.WriteVariant("heated_time_dependent", "steady", [](WorkspaceRunParams& set) {
        set.simType.collRadModelId = SimTypeRunParams::kSteadyState;
        set.runTimes.hydroTimeIndices = {1, 2, 3, 4, 5};
    });
    const batch_outcome timed = runs.Run("heated_time_dependent");
    const batch_outcome steady = runs.Run("steady");
    ASSERT_EQ(timed.status, 0) << timed.out;
    ASSERT_EQ(steady.status, 0) << steady.out;

    const std::vector<pop_level> levels = population_levels(runs.Step("heated_time_dependent"));
    ASSERT_FALSE(levels.empty());
    const std::size_t bare = levels.size() - 1;
    ASSERT_EQ(levels[bare].ion_stage, 7);
    const auto bare_fraction = [&](const std::string& run, int index) {
        const std::vector<std::vector<double>> zones = zone_populations(runs.Step(run, index));
        EXPECT_EQ(zones.size(), 3u);
        return zones.at(1).at(bare);  // the middle zone
    };
    // The time grid (0, 25, 50, 100, 200, 400 ps) meets the data sets
    // (0, 50, 100, 200, 400 ps) at its steps 1, 3, 4, 5 and 6.
    const int timed_step[] = {1, 3, 4, 5, 6};
    double previous = -1.0;
    for (int step = 2; step <= 6; ++step) {
        const double now = bare_fraction("heated_time_dependent", step);
        EXPECT_GT(now, previous) << step;
        previous = now;
    }
    for (int index = 2; index <= 4; ++index) {
        SCOPED_TRACE(index);
        EXPECT_LT(bare_fraction("heated_time_dependent", timed_step[index - 1]), bare_fraction("steady", index) - 0.01);
    }
    EXPECT_NEAR(bare_fraction("heated_time_dependent", timed_step[4]), bare_fraction("steady", 5), 1e-3);
}

// Hot electrons fill only the upper row of cells of the particle-in-cell
// files, which is otherwise the lower row's plasma (100 eV, 5e20 carbon
// ions per cm^3): their collisions ionise helium-like carbon further, so
// the upper row's pixel shows more Lyman-alpha of the hydrogen-like ions
// against helium-alpha. The two rows differ in nothing else: a 10 % margin
// stands far above the rows' identical numbers.
void ExpectHotElectronsIonise(const char* example)
{
    ExampleRuns runs;
    const batch_outcome outcome = runs.Run(example);
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const step_files step = runs.Step(example);
    const double helium_alpha = resonance_line(step, 5);
    const double lyman_alpha = resonance_line(step, 6);
    const std::vector<pixel_spectrum> pixels = pixel_spectra(step);
    ASSERT_EQ(pixels.size(), 2u);
    const auto line_ratio = [&](const pixel_spectrum& pixel) {
        return value_at(pixel.points, lyman_alpha) / value_at(pixel.points, helium_alpha);
    };
    // The pixels, from the bottom of the image up: the row without hot
    // electrons, then the row with them.
    ASSERT_LT(pixels[0].v, pixels[1].v);
    EXPECT_GT(line_ratio(pixels[1]), 1.1 * line_ratio(pixels[0]));
}

TEST(ExampleRunKinetics, HotElectronsOfAnLspFileIoniseTheZonesTheyFill) { ExpectHotElectronsIonise("lsp_hot_electrons"); }

TEST(ExampleRunKinetics, HotElectronsOfAnLsp2FileIoniseTheZonesTheyFill)
{
    ExpectHotElectronsIonise("lsp2_hot_electrons");
}

}  // namespace
}  // namespace didevod::test
