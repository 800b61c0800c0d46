// Line widths and the selection of strong lines.

#include "engine/kinetics/line_widths.h"
#include "engine/state/module_atrans.h"
#include "tests/engine/kinetics/cr_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace cr_test;

class KineticsLines : public CrTest {
protected:
    void SetUp() override
    {
        CrTest::SetUp();
        load(kinetics_fixture::hydrogen_three_levels(), {});
        module_atrans& t = atrans_module();
        t.widdop(1) = 2e-5F;
        t.uta_linewidth(1) = 1e-3F;
        t.widnat(1) = 5e-6F;
        t.widion_1(1) = 1e-20F;
        t.widstk(1) = 2e-22F;
        t.widion_2(1) = 3e-18F;
        t.width_dp_ne_crit(1) = 1e21F;
        t.width_dp_exp_1(1) = 0.5F;
        t.width_dp_con_1(1) = 0.01F;
        t.width_dp_exp_2(1) = 0.8F;
        t.width_dp_con_2(1) = 0.02F;
        t.stark_width_mult(1) = 1.5F;
        t.stark_width_const(1) = 0.25F;
    }
    static double stark(double te, double ne, double exponent, double constant)
    {
        const module_atrans& t = atrans_module();
        return t.widion_1(1) * std::pow(ne, 0.75) / std::pow(te, 0.25) + t.widstk(1) * ne / std::sqrt(te) +
               t.widion_2(1) * std::pow(ne, 2.0 / 3.0) + std::pow(ne / 1e24, exponent) * constant;
    }
};

TEST_F(KineticsLines, WidthsFromTheCoefficients)
{
    const module_atrans& t = atrans_module();
    struct Case {
        double ne;
        double exponent, constant;  // the density law in force
    };
    // At the critical density the second law applies.
    for (const Case c : {Case{1e19, t.width_dp_exp_1(1), t.width_dp_con_1(1)},
                         Case{static_cast<double>(t.width_dp_ne_crit(1)), t.width_dp_exp_2(1), t.width_dp_con_2(1)},
                         Case{1e23, t.width_dp_exp_2(1), t.width_dp_con_2(1)}}) {
        double doppler = 0.0, lorentz = 0.0;
        calc_trans_line_widths(1, 50.0, 400.0, c.ne, doppler, lorentz);
        EXPECT_NEAR(doppler, t.widdop(1) * 20.0 + t.uta_linewidth(1), 1e-15);
        const double expected = t.widnat(1) + 1.5 * stark(50.0, c.ne, c.exponent, c.constant);
        EXPECT_NEAR(lorentz / expected, 1.0, 1e-6) << c.ne;
    }
}

TEST_F(KineticsLines, ConstantWidthIgnoresDensityAndTemperature)
{
    atrans_module().use_const_line_width(1) = 1;
    for (const auto& [te, ne] : {std::pair{1.0, 1e15}, std::pair{500.0, 1e24}}) {
        double doppler = 0.0, lorentz = 0.0;
        calc_trans_line_widths(1, te, 10.0, ne, doppler, lorentz);
        EXPECT_NEAR(lorentz, static_cast<double>(atrans_module().widnat(1)) + 6.2831853072 * 0.25, 1e-12);
    }
}

TEST_F(KineticsLines, SelectsLinesAboveAMillionthOfTheStrongest)
{
    // Lines 1..4 from level 1 to 2; populations chosen so that line 2 sits
    // exactly at 1e-6 of line 1 in both strengths.
    const std::vector<float> f{1.0F, 1e-6F, 2e-6F, 0.5F};
    const std::vector<float> e{10.0F, 10.0F, 10.0F, 10.0F};
    const std::vector<float> w{0.25F, 0.25F, 0.25F, 0.25F};
    const std::vector<std::int32_t> upper{2, 2, 2, 2}, lower{1, 1, 1, 1};
    const std::vector<std::int32_t> use{1, 1, 1, 0};
    const std::vector<double> pops{0.5, 0.25, 0.25};
    std::vector<engine_logical> compute(4, false);
    compute[3] = true;  // already flagged, not usable: stays
    std::vector<std::int32_t> list(4, -1);
    std::int32_t count = -1;
    set_compute_bb_flag(4, f.data(), e.data(), w.data(), upper.data(), lower.data(), use.data(), pops.data(), count,
                        compute.data(), list.data());
    EXPECT_EQ(count, 3);
    EXPECT_EQ(list, (std::vector<std::int32_t>{1, 3, 4, 0}));
    EXPECT_FALSE(compute[1]);

    // No population: nothing is selected.
    const std::vector<double> empty(3, 0.0);
    std::vector<engine_logical> none(4, false);
    set_compute_bb_flag(4, f.data(), e.data(), w.data(), upper.data(), lower.data(), use.data(), empty.data(), count,
                        none.data(), list.data());
    EXPECT_EQ(count, 0);
    set_compute_bb_flag(0, f.data(), e.data(), w.data(), upper.data(), lower.data(), use.data(), pops.data(), count,
                        none.data(), list.data());
    EXPECT_EQ(count, 0);
}

}  // namespace
