// Batch runs of the single cells whose radiative properties come from
// files: an LTE cell never outshines the Planck intensity at its
// temperature; two grey tables on different photon groups, one regrouped
// onto the other's groups, stay grey; an opaque emitter shines with the
// spectrum of its file whatever the cell's temperature.

#include "tests/examples/example_results.h"
#include "tests/examples/example_runs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace didevod::test {
namespace {

// Kirchhoff: the LTE cell of CH and the carbon table at 100 eV emits at
// most the Planck intensity, and reaches it in carbon Lyman-alpha, thick
// even for half the cell's CH. The spectrum file rounds energies and values
// to six digits: 1e-5.
TEST(ExampleRunTables, AnLteCellWithATableMaterialObeysKirchhoff)
{
    ExampleRuns runs;
    const batch_outcome outcome = runs.Run("single_cell_tabular");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const step_files step = runs.Step("single_cell_tabular");
    const double temperature = runs.Read("single_cell_tabular")->current().singleCell.uniformTemperature;
    const auto spectrum = read_spectrum(step);
    ASSERT_GT(spectrum.size(), 10u);
    for (const auto& [e, value] : spectrum)
        EXPECT_LE(value, planck_output(e, temperature) * (1 + 1e-5)) << e;
    const double lyman_alpha = resonance_line(step, 6);
    EXPECT_GT(value_at(spectrum, lyman_alpha), 0.99 * planck_output(lyman_alpha, temperature));
}

// Two grey materials, 100 cm^2/g on 24 photon groups and 300 cm^2/g on 8
// groups that the engine regroups onto the 24: regrouping a constant
// opacity must give back the constant, so the cell (equal masses of both,
// 5e-3 g/cm^2 in all) has the optical depth (100 + 300) / 2 x 5e-3 = 1 at
// every energy and emits B (1 - e^-1). The regrouping weights are single
// precision and the spectrum file has six digits: 1e-4.
TEST(ExampleRunTables, TwoGreyTablesOnDifferentGroupsStayGreyWhenRegrouped)
{
    ExampleRuns runs;
    const batch_outcome outcome = runs.Run("single_cell_regrouped");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const std::unique_ptr<WorkspaceData> data = runs.Read("single_cell_regrouped");
    const SingleCellRunParams& cell = data->current().singleCell;
    const double tau = (100.0 + 300.0) / 2.0 * cell.characteristicSize;
    const auto spectrum = read_spectrum(runs.Step("single_cell_regrouped"));
    ASSERT_GT(spectrum.size(), 10u);
    for (const auto& [e, value] : spectrum) {
        const double expected = planck_output(e, cell.uniformTemperature) * -std::expm1(-tau);
        EXPECT_NEAR(value, expected, 1e-4 * expected) << e;
    }
}

// The cell at 100 eV is an opaque emitter whose file holds the Planck
// spectrum of 150 eV per unit wavelength, every 0.5 Angstrom: the cell
// shines with the 150 eV spectrum, several times its own Planck intensity.
// The engine interpolates the file linearly in photon energy, between
// points dE = E^2 x 0.5 / hc apart: the tolerance is twice the midpoint
// error of that interpolation, dE^2/8 |B''|, over B (about 5e-6 at 100 eV,
// 0.2 at 2 keV), plus the spectrum file's six digits.
TEST(ExampleRunTables, AnOpaqueEmitterShinesWithTheSpectrumOfItsFile)
{
    ExampleRuns runs;
    const batch_outcome outcome = runs.Run("opaque_emitter");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const double cell_temperature = runs.Read("opaque_emitter")->current().singleCell.uniformTemperature;
    const double file_temperature = 150.0;
    const double hc = 12398.42;  // eV Angstrom
    const auto spectrum = read_spectrum(runs.Step("opaque_emitter"));
    ASSERT_GT(spectrum.size(), 100u);
    for (const auto& [e, value] : spectrum) {
        const double planck = planck_output(e, file_temperature);
        const double step = e * e * 0.5 / hc;
        const double curvature = planck_output(e + step, file_temperature) - 2.0 * planck +
                                 planck_output(e - step, file_temperature);
        EXPECT_NEAR(value / planck, 1.0, std::abs(curvature) / (4.0 * planck) + 2e-5) << e;
        EXPECT_GT(value, 1.5 * planck_output(e, cell_temperature)) << e;
    }
}

}  // namespace
}  // namespace didevod::test
