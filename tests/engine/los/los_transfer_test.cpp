// The formal solution along one ray and the optical depths of its segments,
// against the closed-form transfer through constant-source segments.

#include "engine/los/los_transfer.h"
#include "engine/opacity/zone_source_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double C = intensity_output_factor;

struct segment {
    double dtau;
    double source;
};

struct transfer_case {
    const char* name;
    std::vector<segment> segments;  // from the detector end
    double back;
    double total;
    double back_part;
    double plasma_part;
};

ray_spectra transfer(const std::vector<segment>& segments, double back)
{
    const std::int32_t npts = static_cast<std::int32_t>(segments.size()) + (segments.empty() ? 0 : 1);
    std::vector<double> dtau(static_cast<std::size_t>(std::max(npts, 1)), 0.0);
    std::vector<double> sorcfn(dtau.size(), 0.0);
    for (std::size_t j = 0; j < segments.size(); ++j) {
        dtau[j] = segments[j].dtau;
        sorcfn[j] = segments[j].source;
    }
    ray_spectra spectra;
    spect1(1, npts, dtau, sorcfn, {back}, spectra, nullptr);
    return spectra;
}

TEST(LosTransfer, ConstantSourceSegmentsGiveTheClosedFormIntensities)
{
    const transfer_case cases[] = {
        // b = dtau - dtau^2 / 2 below 1e-7, not 1 - exp(-dtau).
        {"thin", {{1e-8, 1e5}}, 0.0, 0.38734299245393866, 0.0, 0.38734299245393866},
        // exp(-300) is taken as 0: the segment's own source function.
        {"opaque", {{300.0, 7.0}}, 0.0, 2711.4009607345756, 0.0, 2711.4009607345756},
        {"two segments", {{0.5, 2.0}, {1.0, 3.0}}, 5.0, 1182.477199445655, 432.13952185379446, 750.3376775918606},
        {"no points", {}, 5.0, 5.0 * C, 5.0 * C, 0.0},
        {"empty segment", {{0.0, 4.0}}, 5.0, 5.0 * C, 5.0 * C, 0.0},
    };
    for (const transfer_case& c : cases) {
        SCOPED_TRACE(c.name);
        const ray_spectra s = transfer(c.segments, c.back);
        EXPECT_DOUBLE_EQ(s.total[0], c.total);
        EXPECT_DOUBLE_EQ(s.back_light[0], c.back_part);
        EXPECT_NEAR(s.plasma[0], c.plasma_part, 1e-12 * c.total);
    }
}

TEST(LosTransfer, ThePlasmaPartIsNeverNegative)
{
    // A source below the back light dims it: the total falls short of the
    // attenuated back light only by rounding, never below 0 in the plasma part.
    const ray_spectra s = transfer({{1e-3, 0.0}}, 1e20);
    EXPECT_GE(s.plasma[0], 0.0);
    EXPECT_NEAR(s.total[0], s.back_light[0], 1e-9 * s.total[0]);
}

TEST(LosTransfer, ThePrimeRayKeepsTheIntensityAtEveryPoint)
{
    std::vector<double> dtau{0.5, 1.0, 0.0};
    std::vector<double> sorcfn{2.0, 3.0, 0.0};
    ray_spectra spectra;
    std::vector<double> prime;
    spect1(1, 3, dtau, sorcfn, {5.0}, spectra, &prime);
    ASSERT_EQ(prime.size(), 3u);
    EXPECT_DOUBLE_EQ(prime[2], 5.0 * C);
    EXPECT_DOUBLE_EQ(prime[1], (5.0 * std::exp(-1.0) + 3.0 * (1.0 - std::exp(-1.0))) * C);
    EXPECT_DOUBLE_EQ(prime[0], spectra.total[0]);

    std::vector<double> missed;
    spect1(1, 0, {0.0}, {0.0}, {5.0}, spectra, &missed);
    EXPECT_EQ(missed, std::vector<double>{5.0 * C});
}

TEST(LosTransfer, OpaqueSegmentsTakeTheirEmissionAsSourceAndIgnoreScattering)
{
    // Two segments of 0.5 cm on the x axis and one photon energy.
    const std::vector<double> positions{0, 0, 0, 0.5, 0, 0, 1.0, 0, 0};
    const double kappa = 2.0, eta = 3.0, sigma = 4.0;
    std::vector<segment_properties> segments{{&kappa, &eta, &sigma, true}, {&kappa, &eta, &sigma, false}};
    std::vector<double> dtau, sorcfn;
    calc_los_dtau_and_sfun(1, 3, positions.data(), segments, dtau, sorcfn);
    ASSERT_EQ(dtau.size(), 3u);
    EXPECT_DOUBLE_EQ(dtau[0], kappa * 0.5);
    EXPECT_DOUBLE_EQ(sorcfn[0], eta);
    EXPECT_DOUBLE_EQ(dtau[1], (kappa + sigma) * 0.5);
    double expected = 0.0;
    calc_zone_source_fn(eta, kappa, sigma, 0.5, expected);
    EXPECT_DOUBLE_EQ(sorcfn[1], expected);
    EXPECT_EQ(dtau[2], 0.0) << "the last column belongs to no segment";

    // Outside the mesh, and between coincident points: nothing.
    const std::vector<double> coincident{0, 0, 0, 0, 0, 0, 1, 0, 0};
    segments[0] = {};
    segments[1].opaque = false;
    calc_los_dtau_and_sfun(1, 3, coincident.data(), segments, dtau, sorcfn);
    EXPECT_EQ(dtau[0], 0.0);
    EXPECT_EQ(sorcfn[0], 0.0);
    EXPECT_DOUBLE_EQ(dtau[1], (kappa + sigma) * 1.0);
}

}  // namespace
