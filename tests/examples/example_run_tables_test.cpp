// Batch runs of the single cells whose radiative properties come from
// tables: an LTE cell never outshines the Planck intensity at its
// temperature; two grey tables on different photon groups, one regrouped
// onto the other's groups, stay grey.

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

}  // namespace
}  // namespace didevod::test
