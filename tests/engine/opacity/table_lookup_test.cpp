// The format-6 fixture loaded and looked up: nodes, interpolation,
// clamping below the grids and extrapolation above them.

#include "table_test_support.h"

#include "engine/opacity/opacity_tables.h"
#include "engine/state/engine_error.h"
#include "tests/support/file_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using didevod::test::eosopa_table_spec;
using didevod::test::f6_table;

struct lookup_result {
    double zbar = 0.0;
    std::array<double, 3> planck_abs{}, planck_ems{};
};

lookup_result lookup(double te, double n, std::int32_t table = 1)
{
    lookup_result r;
    lookup_opacities(0, te, n, table, 1, 3, r.zbar, r.planck_abs.data(), r.planck_ems.data());
    return r;
}

// The fixture's Planck group opacities at a grid node: (10, 1, 0.1) s.
std::array<double, 3> node_opacities(double te, double n)
{
    const double s = (n / 1e20) * (10.0 / te);
    return {10.0 * s, 1.0 * s, 0.1 * s};
}

void expect_relative(const std::array<double, 3>& got, const std::array<double, 3>& want, double tolerance)
{
    for (int g = 0; g < 3; ++g) EXPECT_NEAR(got[g] / want[g], 1.0, tolerance) << "group " << g + 1;
}

class TableLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        table_test::store_and_load({table_test::f6_fixture()});
        ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
    }
};

TEST(TableFixture, TheWriterReproducesTheCheckedInFixture)
{
    EXPECT_EQ(didevod::test::eosopa_text(f6_table()), didevod::test::ReadFileText(table_test::f6_fixture()));
}

TEST_F(TableLookup, NodesGiveTheFileValues)
{
    struct Case {
        double te, n, zbar;
    };
    for (const Case c : {Case{10.0, 1e20, 2.0}, Case{100.0, 1e20, 4.0}, Case{10.0, 1e21, 1.5}, Case{100.0, 1e21, 3.5}}) {
        SCOPED_TRACE(testing::Message() << c.te << " eV, " << c.n);
        const lookup_result r = lookup(c.te, c.n);
        EXPECT_NEAR(r.zbar / c.zbar, 1.0, 1e-6);
        expect_relative(r.planck_abs, node_opacities(c.te, c.n), 1e-6);
        expect_relative(r.planck_ems, node_opacities(c.te, c.n), 1e-6);
    }
}

TEST_F(TableLookup, BetweenNodesTheLogarithmsAreInterpolated)
{
    const lookup_result mid = lookup(std::sqrt(1000.0), std::sqrt(1e41));
    EXPECT_NEAR(mid.zbar, std::pow(42.0, 0.25), 1e-6);
    EXPECT_NEAR(mid.zbar, 2.545730, 1e-6);
    // A power law in T and n is reproduced exactly.
    const lookup_result power = lookup(20.0, 5e20);
    const std::array<double, 3> node = node_opacities(10.0, 1e20);
    expect_relative(power.planck_abs, {2.5 * node[0], 2.5 * node[1], 2.5 * node[2]}, 1e-6);
}

TEST_F(TableLookup, BelowTheGridClampsAboveItExtrapolates)
{
    const lookup_result low = lookup(1.0, 1e20);
    const lookup_result node = lookup(10.0, 1e20);
    EXPECT_EQ(low.zbar, node.zbar);
    EXPECT_EQ(low.planck_abs, node.planck_abs);
    EXPECT_NEAR(lookup(1000.0, 1e20).zbar, 8.0, 8e-6);
    expect_relative(lookup(1000.0, 1e20).planck_abs, node_opacities(1000.0, 1e20), 1e-6);
}

TEST_F(TableLookup, OnlyTheGroupsAskedForAreWritten)
{
    std::array<double, 3> abs{-1.0, -1.0, -1.0};
    std::array<double, 3> ems{-1.0, -1.0, -1.0};
    double zbar = 0.0;
    lookup_opacities(0, 10.0, 1e20, 1, 2, 3, zbar, abs.data(), ems.data());
    EXPECT_EQ(abs[0], -1.0);
    EXPECT_NEAR(abs[1], 1.0, 1e-6);
    lookup_opacities(0, 10.0, 1e20, 1, 3, 2, zbar, abs.data(), ems.data());
    EXPECT_EQ(ems[0], -1.0) << "g2 < g1 writes nothing";
}

TEST(TableLookupSizes, TablesOfDifferentSizesAreReadAtTheirOwnCorners)
{
    didevod::test::TempDir dir;
    eosopa_table_spec big = f6_table();
    big.temp_eos = {1.0, 10.0, 100.0};
    big.dens_eos = {1e19, 1e20, 1e21, 1e22};
    big.eos_tables.assign(12, std::vector<double>(12, 1.0));
    for (std::size_t d = 0; d < 4; ++d)
        for (std::size_t t = 0; t < 3; ++t) big.eos_tables[0][d * 3 + t] = 1.0 + double(t) + 10.0 * double(d);
    big.temp_opc = {1.0, 10.0, 100.0, 1000.0};
    big.dens_opc = {1e19, 1e22};
    big.ross.clear();
    big.planck_abs.clear();
    big.planck_ems.clear();
    for (double n : big.dens_opc)
        for (double t : big.temp_opc)
            for (double v : {1.0, 2.0, 3.0}) {
                big.ross.push_back(v * t);
                big.planck_abs.push_back(v * t * n / 1e19);
                big.planck_ems.push_back(v * t * n / 1e19);
            }
    table_test::store_and_load({table_test::f6_fixture(), didevod::test::write_eosopa_text(dir.path() / "big.txt", big)});
    ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
    EXPECT_EQ(opacity_tables_module().max_n_dens_eos_tbl, 4);
    EXPECT_NEAR(lookup(100.0, 1e21, 1).zbar, 3.5, 1e-5);
    EXPECT_NEAR(lookup(10.0, 1e20, 1).zbar, 2.0, 1e-5);
    EXPECT_NEAR(lookup(100.0, 1e22, 2).zbar, 33.0, 1e-4);
    EXPECT_NEAR(lookup(1.0, 1e19, 2).zbar, 1.0, 1e-5);
    const lookup_result corner = lookup(1000.0, 1e22, 2);
    expect_relative(corner.planck_abs, {1000.0 * 1000.0, 2.0 * 1000.0 * 1000.0, 3.0 * 1000.0 * 1000.0}, 1e-5);
}

}  // namespace
