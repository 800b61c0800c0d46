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

// Points one centimetre apart on the x axis.
std::vector<double> unit_points(std::size_t count)
{
    std::vector<double> positions;
    for (std::size_t k = 0; k < count; ++k) positions.insert(positions.end(), {static_cast<double>(k), 0.0, 0.0});
    return positions;
}

// Opaque segments of 1 cm: their optical depth is their opacity and their
// source function their emissivity.
ray_spectra transfer(const std::vector<segment>& segments, double back)
{
    const std::int32_t npts = static_cast<std::int32_t>(segments.size()) + (segments.empty() ? 0 : 1);
    std::vector<segment_properties> properties;
    for (const segment& s : segments) properties.push_back({&s.dtau, &s.source, &s.dtau, true});
    ray_spectra spectra;
    spect1(1, npts, unit_points(static_cast<std::size_t>(npts)).data(), properties, {back}, spectra, nullptr);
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

TEST(LosTransfer, TheRayKeepsTheDepthsOfTheChosenEnergiesFromTheDetectorEnd)
{
    // Two photon energies; segments of 1 cm, scattering counted in the depth.
    const double kappa_1[] = {0.5, 0.25}, kappa_2[] = {1.0, 2.0}, eta[] = {1.0, 1.0}, sigma[] = {0.0, 0.125};
    const std::vector<segment_properties> segments{{kappa_1, eta, sigma, false}, {kappa_2, eta, sigma, false}};
    ray_spectra spectra;
    kept_depths kept{{1, 0}, {}};
    spect1(2, 3, unit_points(3).data(), segments, {5.0, 5.0}, spectra, &kept);
    ASSERT_EQ(kept.rows.size(), 2u);
    EXPECT_EQ(kept.rows[0], (std::vector<double>{0.375, 2.125}));
    EXPECT_EQ(kept.rows[1], (std::vector<double>{0.5, 1.0}));
    EXPECT_DOUBLE_EQ(spectra.back_light[1], std::exp(-2.5) * 5.0 * C);

    kept_depths missed{{0}, {}};
    spect1(1, 0, nullptr, {}, {5.0}, spectra, &missed);
    EXPECT_EQ(missed.rows, std::vector<std::vector<double>>{{}});
    EXPECT_EQ(spectra.total, std::vector<double>{5.0 * C});
}

TEST(LosTransfer, OpaqueSegmentsTakeTheirEmissionAsSourceAndIgnoreScattering)
{
    // Two segments of 0.5 cm on the x axis and one photon energy.
    const std::vector<double> positions{0, 0, 0, 0.5, 0, 0, 1.0, 0, 0};
    const double kappa = 2.0, eta = 3.0, sigma = 4.0;
    std::vector<segment_properties> segments{{&kappa, &eta, &sigma, true}, {&kappa, &eta, &sigma, false}};
    double dtau = -1.0, sorcfn = -1.0;
    calc_los_dtau_and_sfun(1, positions.data(), 1, segments[0], &dtau, &sorcfn);
    EXPECT_DOUBLE_EQ(dtau, kappa * 0.5);
    EXPECT_DOUBLE_EQ(sorcfn, eta);
    calc_los_dtau_and_sfun(1, positions.data(), 2, segments[1], &dtau, &sorcfn);
    EXPECT_DOUBLE_EQ(dtau, (kappa + sigma) * 0.5);
    double expected = 0.0;
    calc_zone_source_fn(eta, kappa, sigma, 0.5, expected);
    EXPECT_DOUBLE_EQ(sorcfn, expected);

    // Outside the mesh, and between coincident points: nothing.
    const std::vector<double> coincident{0, 0, 0, 0, 0, 0, 1, 0, 0};
    calc_los_dtau_and_sfun(1, coincident.data(), 1, segment_properties{}, &dtau, &sorcfn);
    EXPECT_EQ(dtau, 0.0);
    EXPECT_EQ(sorcfn, 0.0);
    calc_los_dtau_and_sfun(1, coincident.data(), 2, segments[1], &dtau, &sorcfn);
    EXPECT_DOUBLE_EQ(dtau, (kappa + sigma) * 1.0);
}

TEST(LosTransfer, SpansOfPhotonEnergiesGiveTheWholeRaysValuesBitForBit)
{
    // Five photon energies through three segments, one outside the mesh and
    // one opaque, cut into spans in different ways; the depths of energies
    // 4 and 1 are kept.
    const double kappa[] = {0.3, 1e-9, 2.0, 40.0, 0.7}, eta[] = {1.0, 2.0, 0.5, 3.0, 1e3},
                 sigma[] = {0.1, 0.0, 0.2, 0.0, 5.0};
    const std::vector<segment_properties> segments{
        {kappa, eta, sigma, false}, {}, {kappa, eta, sigma, true}};
    const std::vector<double> positions{0, 0, 0, 0.3, 0.1, 0, 0.5, 0.1, 0, 1.7, 0.4, 0.2};
    const std::vector<double> back{1.0, 2.0, 0.0, 7.0, 0.5};
    ray_spectra whole;
    kept_depths whole_depths{{4, 1}, {}};
    spect1(5, 4, positions.data(), segments, back, whole, &whole_depths);
    const std::vector<std::vector<photon_energy_span>> cuts{
        {{0, 5}}, {{0, 2}, {2, 3}}, {{4, 1}, {0, 1}, {1, 3}}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}};
    for (const std::vector<photon_energy_span>& cut : cuts) {
        SCOPED_TRACE(testing::Message() << cut.size() << " spans");
        ray_spectra spans;
        kept_depths span_depths{{4, 1}, {}};
        size_ray_spectra(5, 4, spans, &span_depths);
        for (const photon_energy_span& span : cut)
            spect1_energies(span, 4, positions.data(), segments, back, spans, &span_depths);
        EXPECT_EQ(spans.total, whole.total);
        EXPECT_EQ(spans.plasma, whole.plasma);
        EXPECT_EQ(spans.back_light, whole.back_light);
        EXPECT_EQ(span_depths.rows, whole_depths.rows);
    }
    ASSERT_EQ(whole_depths.rows.size(), 2u);
    EXPECT_EQ(whole_depths.rows[0].size(), 3u);
    EXPECT_GT(whole.plasma[3], 0.0);
}

}  // namespace
