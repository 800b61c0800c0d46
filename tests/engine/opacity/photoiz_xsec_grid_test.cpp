// The photoionisation cross sections of the bound-free transitions
// tabulated once per photon-energy grid.

#include "engine/opacity/photoiz_xsec.h"
#include "engine/opacity/photoiz_xsec_grid.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_registry.h"
#include "tests/engine/opacity/opacity_test_support.h"

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using namespace opacity_test;

namespace {

class OpacityProfilesXsecGrid : public OpacityTest {
protected:
    void SetUp() override
    {
        OpacityTest::SetUp();
        load_hydrogen(13.6F);
    }

    // The hydrogen edge at `edge` eV with a three-point E^-3 table.
    static void load_hydrogen(float edge)
    {
        kinetics_fixture::atomic_model model = hydrogen_line_and_edge();
        model.transitions[1].hvedge = edge;
        model.pix_grid_points = 3;
        kinetics_fixture::load_atomic_model(model);
        atomic_module().atomic_table_format_type(1) = 4;
        atomic_module().num_points_for_pix_grid(1) = 3;
        module_photoiz_xsec& p = photoiz_xsec_module();
        const float x[] = {1.0F, 2.0F, 4.0F};
        const float sigma[] = {1.0F, 0.125F, 0.015625F};
        for (std::int32_t k = 1; k <= 3; ++k) {
            p.pix_normalized_grid(k, 1) = x[k - 1];
            p.pix_value_group_pop(k, edge_transition) = sigma[k - 1];
        }
    }

    // Energies from 1 eV to 1 keV in equal logarithmic steps: below the
    // edge, across the table and beyond its last point.
    static std::vector<double> energies(std::size_t n)
    {
        std::vector<double> e(n);
        for (std::size_t i = 0; i < n; ++i)
            e[i] = std::pow(1000.0, static_cast<double>(i) / static_cast<double>(n - 1));
        return e;
    }

    static void expect_direct_values(const photoiz_xsec_grid& grid, const std::vector<double>& e)
    {
        const double* row = grid.row(edge_transition);
        ASSERT_NE(row, nullptr);
        for (std::size_t i = 0; i < e.size(); ++i) EXPECT_EQ(row[i], calc_photoiz_xsec(e[i], edge_transition)) << e[i];
    }
};

// Power law and table, bit for bit at every energy.
TEST_F(OpacityProfilesXsecGrid, RowsHoldTheDirectCrossSectionsAtEveryEnergy)
{
    const std::vector<double> e = energies(547);
    expect_direct_values(*photoiz_xsec_grid_of(e.data(), 547), e);
    atomic_module().atomic_table_format_type(1) = 3;
    module_photoiz_xsec& p = photoiz_xsec_module();
    p.pisexp_group_pop(edge_transition) = 2.5F;
    p.pibeta_group_pop(edge_transition) = 0.3F;
    p.one_minus_pibeta_group_pop(edge_transition) = 0.7F;
    note_atomic_data_change();
    expect_direct_values(*photoiz_xsec_grid_of(e.data(), 547), e);
    EXPECT_FALSE(engine_error_state.error_flag);
}

// A line, a transition beyond the model and an edge whose data make the
// direct evaluation fail have no row; making the table raises nothing, so
// the error comes from the direct evaluation where the zone needs it.
TEST_F(OpacityProfilesXsecGrid, OnlyEdgesWhoseDataHoldAreTabulated)
{
    const std::vector<double> e = energies(50);
    atomic_module().num_points_for_pix_grid(1) = 0;
    note_atomic_data_change();
    const std::shared_ptr<const photoiz_xsec_grid> grid = photoiz_xsec_grid_of(e.data(), 50);
    EXPECT_EQ(grid->row(line_transition), nullptr);
    EXPECT_EQ(grid->row(edge_transition), nullptr);
    EXPECT_EQ(grid->row(3), nullptr);
    EXPECT_EQ(grid->row(0), nullptr);
    EXPECT_FALSE(engine_error_state.error_flag);
    ASSERT_EQ(grid->rows().size(), 2U);
    EXPECT_EQ(grid->rows()[1], nullptr);
}

TEST_F(OpacityProfilesXsecGrid, ATableIsReusedUntilItsGridOrTheAtomicDataChange)
{
    std::vector<double> e = energies(100);
    const std::shared_ptr<const photoiz_xsec_grid> first = photoiz_xsec_grid_of(e.data(), 100);
    EXPECT_EQ(photoiz_xsec_grid_of(e.data(), 100), first);

    // The same buffer with other energies, and a shorter grid.
    e[60] *= 1.01;
    const std::shared_ptr<const photoiz_xsec_grid> moved = photoiz_xsec_grid_of(e.data(), 100);
    EXPECT_NE(moved, first);
    expect_direct_values(*moved, e);
    EXPECT_NE(photoiz_xsec_grid_of(e.data(), 99), moved);
    e[60] /= 1.01;
    EXPECT_EQ(photoiz_xsec_grid_of(e.data(), 100), first) << "the earlier grid is kept beside the new one";

    // New atomic data: the model loaded again with another edge.
    load_hydrogen(20.0F);
    const std::shared_ptr<const photoiz_xsec_grid> reloaded = photoiz_xsec_grid_of(e.data(), 100);
    EXPECT_NE(reloaded, first);
    expect_direct_values(*reloaded, e);
    EXPECT_NE(reloaded->row(edge_transition)[40], first->row(edge_transition)[40]);
}

TEST_F(OpacityProfilesXsecGrid, ThreadsAskingAtOnceShareOneTable)
{
    const std::vector<double> e = energies(547);
    note_atomic_data_change();
    std::vector<std::shared_ptr<const photoiz_xsec_grid>> got(8);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < got.size(); ++k)
        threads.emplace_back([&, k] { got[k] = photoiz_xsec_grid_of(e.data(), 547); });
    for (std::thread& t : threads) t.join();
    for (const auto& grid : got) EXPECT_EQ(grid, got.front());
    expect_direct_values(*got.front(), e);
}

}  // namespace
