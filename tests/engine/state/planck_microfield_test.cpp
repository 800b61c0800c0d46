#include "engine/state/microfield_distribution.h"
#include "engine/state/planck_intensity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Planck's law from the physical constants, independent of the engine's
// rounded prefactor: B_nu = 2 E^3 / (h^2 c^2) / (exp(E/T) - 1), with E in eV
// and B_nu in eV cm^-2 s^-1 sr^-1 Hz^-1.
double planck_from_constants(double energy_ev, double temperature_ev)
{
    constexpr double h_ev_s = 4.135667696e-15;
    constexpr double c_cm_s = 2.99792458e10;
    const double prefactor = 2.0 / (h_ev_s * h_ev_s * c_cm_s * c_cm_s);
    return prefactor * std::pow(energy_ev, 3) / std::expm1(energy_ev / temperature_ev);
}

double planck(double energy_ev, double temperature_ev)
{
    double b = -1;
    calc_planckian_intensity(energy_ev, energy_ev / temperature_ev, b);
    return b;
}

TEST(PlanckIntensity, AgreesWithPlancksLaw)
{
    struct Case { double energy, temperature, expected; };
    const Case cases[] = {
        {1000, 1000, 7.5715e16},
        {100, 1000, 1.2370e15},
        {1000, 100, 5.9068e12},
    };
    for (const auto& tc : cases) {
        EXPECT_NEAR(planck(tc.energy, tc.temperature) / tc.expected, 1.0, 1e-4)
            << "E=" << tc.energy << " T=" << tc.temperature;
    }
    // The prefactor is 2/(h^2 c^2) to the four digits it is given with.
    for (double energy : {0.5, 30.0, 2500.0, 9000.0}) {
        EXPECT_NEAR(planck(energy, 350.0) / planck_from_constants(energy, 350.0), 1.0, 1e-4) << energy;
    }
}

TEST(PlanckIntensity, ScalesAsCubeWhenEnergyAndTemperatureScaleTogether)
{
    for (double k : {0.01, 3.0, 250.0}) {
        for (double x : {1e-7, 0.3, 4.0, 99.0, 150.0}) {
            const double energy = 20.0;
            EXPECT_NEAR(planck(k * energy, k * energy / x) / (k * k * k * planck(energy, energy / x)), 1.0,
                        1e-12)
                << "k=" << k << " x=" << x;
        }
    }
}

TEST(PlanckIntensity, ReachesRayleighJeansAndWienLimits)
{
    const double prefactor = 1.301e8;
    const double temperature = 1000;
    const double rj_energy = 1e-8 * temperature;  // x = 1e-8
    EXPECT_NEAR(planck(rj_energy, temperature) / (prefactor * rj_energy * rj_energy * temperature), 1.0, 1e-7);

    const double wien_energy = 100 * temperature;  // x = 100
    EXPECT_NEAR(planck(wien_energy, temperature) /
                    (prefactor * std::pow(wien_energy, 3) * std::exp(-100.0)),
                1.0, 1e-12);

    // Far beyond the Wien switch the intensity underflows to zero, never
    // overflows to infinity or NaN.
    EXPECT_EQ(planck(1e6, 1.0), 0.0);
}

TEST(PlanckIntensity, VanishesWithoutPhotonEnergyOrTemperature)
{
    EXPECT_EQ(planck(0.0, 500.0), 0.0);
    double b = -1;
    calc_planckian_intensity(50.0, std::numeric_limits<double>::infinity(), b);  // T = 0
    EXPECT_EQ(b, 0.0);
}

double microfield(double beta)
{
    double q = -1;
    calc_cont_lowering_series(beta, q);
    return q;
}

TEST(MicrofieldDistribution, MatchesHoltsmarkCumulativeValues)
{
    struct Case { double beta, q; };
    const Case cases[] = {
        {0, 0},          {0.5, 0.016512}, {1, 0.10861},   {2, 0.45176},
        {10, 0.96576},   {183, 0.99960},  {184, 1},       {1e6, 1},
    };
    for (const auto& tc : cases) EXPECT_NEAR(microfield(tc.beta), tc.q, 1e-5) << tc.beta;
    EXPECT_EQ(microfield(184), 1.0);
}

TEST(MicrofieldDistribution, FollowsHoltsmarkAsymptotes)
{
    // Weak fields: dP/dbeta = (4/(3 pi)) beta^2, so q = 4 beta^3 / (9 pi).
    for (double beta : {1e-3, 1e-2}) {
        EXPECT_NEAR(microfield(beta) / (4 * std::pow(beta, 3) / (9 * M_PI)), 1.0, 1e-3) << beta;
    }
    // Strong fields: dP/dbeta = (15/8) sqrt(2/pi) beta^-2.5, so
    // 1 - q = (5/4) sqrt(2/pi) beta^-1.5.
    for (double beta : {60.0, 150.0}) {
        const double tail = 1.25 * std::sqrt(2 / M_PI) * std::pow(beta, -1.5);
        EXPECT_NEAR((1 - microfield(beta)) / tail, 1.0, 1e-2) << beta;
    }
}

TEST(MicrofieldDistribution, BranchesMeetAtTheJunction)
{
    const double junction = static_cast<double>(5.4f);
    const double below = microfield(junction);
    const double above = microfield(std::nextafter(junction, 10.0));
    EXPECT_NEAR(below, 0.902218, 1e-6);
    EXPECT_NEAR(above, below, 1e-6);
}

TEST(MicrofieldDistribution, IsACumulativeDistribution)
{
    double previous = microfield(0);
    for (int i = 1; i <= 183000; ++i) {
        const double beta = i * 1e-3;
        const double q = microfield(beta);
        ASSERT_GE(q, 0.0) << beta;
        ASSERT_LE(q, 1.0) << beta;
        // The rational fit's two branches may step back by a rounding-level
        // amount at their junction, never by more.
        ASSERT_GT(q, previous - 1e-6) << beta;
        if (std::abs(beta - 5.4) > 2e-3) {
            ASSERT_GE(q, previous) << beta;
        }
        previous = q;
    }
}

TEST(MicrofieldDistribution, StaysZeroBelowZeroAndPropagatesNaN)
{
    EXPECT_EQ(microfield(-0.5), 0.0);
    EXPECT_TRUE(std::isnan(microfield(std::nan(""))));
}

}  // namespace
