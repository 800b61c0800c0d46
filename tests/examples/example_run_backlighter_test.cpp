// Batch runs of the backlit examples: a cold carbon foil seen against a
// point backlighter, a spot with a file spectrum and the radiation of the
// source that drives it absorbs at its own line energies and follows Beer's
// law between them; a spherical crystal images an off-axis absorber where
// the law of reflection puts it.

#include "tests/examples/example_results.h"
#include "tests/examples/example_runs.h"

#include <gtest/gtest.h>

#include <QFile>

#include <array>
#include <cmath>

namespace didevod::test {
namespace {

constexpr double pi = 3.14159265358979;

using vec = std::array<double, 3>;

vec operator-(const vec& a, const vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
vec operator+(const vec& a, const vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
vec operator*(double s, const vec& a) { return {s * a[0], s * a[1], s * a[2]}; }
double dot(const vec& a, const vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const vec& a) { return std::sqrt(dot(a, a)); }

// The resonance lines of carbon's helium-like stage: from its ground level
// to every level above it in the stage (energies from the population file).
std::vector<double> helium_like_lines(const step_files& step)
{
    std::vector<pop_level> stage;
    for (const pop_level& level : population_levels(step))
        if (level.atomic_number == 6 && level.ion_stage == 5)
            stage.push_back(level);
    std::vector<double> lines;
    for (std::size_t u = 1; u < stage.size(); ++u)
        lines.push_back(stage[u].energy - stage[0].energy);
    return lines;
}

// The foil's transmission of a backlighter of known intensity: the
// detected spectrum over the backlighter's spectrum times the solid-angle
// weight of the backlight. The foil at 40 eV adds no emission that counts
// against a backlighter of 100 eV. It passes the continuum below the
// helium-like lines almost whole (the foil's bound-free edges lie higher)
// and absorbs at every resonance line of its helium-like ions, whose
// ground level holds most of the carbon.
void ExpectAbsorptionAtTheLines(const step_files& step, const std::function<double(double)>& backlight)
{
    const auto spectrum = read_spectrum(step);
    ASSERT_GT(spectrum.size(), 10u);
    const std::vector<double> lines = helium_like_lines(step);
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& [e, value] : spectrum) {
        const double transmission = value / backlight(e);
        EXPECT_LE(transmission, 1.0 + 1e-3) << e;
        if (e < 0.85 * lines[0]) {  // below the pressure-broadened wings
            EXPECT_GT(transmission, 0.9) << e;
        }
    }
    for (const double line : lines) {
        SCOPED_TRACE(line);
        EXPECT_LT(value_at(spectrum, line) / backlight(line), 0.5);
    }
}

vec position(const std::array<double, 3>& p) { return {p[0], p[1], p[2]}; }

TEST(ExampleRunBacklighter, APointBacklighterShowsTheFoilsLinesInAbsorptionThroughItsObliqueRays)
{
    ExampleRuns runs;
    const batch_outcome outcome = runs.Run("foil_point_backlighter");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const step_files step = runs.Step("foil_point_backlighter");
    const std::unique_ptr<WorkspaceData> data = runs.Read("foil_point_backlighter");
    const WorkspaceRunParams& set = data->current();
    const double temperature = set.backlighter.timeSteps.head()->continuumDriveTemp;
    // A point backlighter is a disk of the spot radius at the viewing
    // point, seen from the detector.
    const double radius = set.backlighter.spotRadius * 1e-4;
    const double distance = norm(position(set.detector.detectorPos) - position(set.detector.centerOfProjPos));
    ExpectAbsorptionAtTheLines(step, [&](double e) {
        return pi * radius * radius / (distance * distance) * planck_output(e, temperature);
    });

    // Every ray runs from its pixel to the backlighter point and crosses
    // the 20-micron foil (0.05 g/cm^3) obliquely: its areal density is
    // rho d times the ray's length over its extent along x.
    const std::vector<std::string> dti = image_records(step, ".dti");
    const std::vector<std::string> ods = image_records(step, ".ods");
    ASSERT_EQ(dti.size(), 9u);
    ASSERT_EQ(ods.size(), 9u);
    for (std::size_t l = 0; l < dti.size(); ++l) {
        const std::vector<double> ends = numbers_of(ods[l]);
        ASSERT_GE(ends.size(), 8u);
        const vec a{ends[2], ends[3], ends[4]}, b{ends[5], ends[6], ends[7]};
        EXPECT_NEAR(norm(b - position(set.detector.centerOfProjPos)), 0.0, 1e-6) << l;
        const double areal = 0.05 * 20e-4 * norm(b - a) / std::abs(b[0] - a[0]);
        EXPECT_NEAR(numbers_of(dti[l]).at(4), areal, 1e-3 * areal) << l;
    }
}

// The file backlighter of a finite spot: between the foil's lines the
// detected spectrum is the file's spectrum, attenuated by the foil's
// optical depth at that energy, times the spot's constant weight.
TEST(ExampleRunBacklighter, AFileBacklighterSpotFollowsItsSpectrumAndBeersLaw)
{
    ExampleRuns runs;
    const batch_outcome outcome = runs.Run("foil_spot_file_backlighter");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const step_files step = runs.Step("foil_spot_file_backlighter");
    const std::unique_ptr<WorkspaceData> data = runs.Read("foil_spot_file_backlighter");
    const WorkspaceRunParams& set = data->current();

    // The file, erg/cm^2/s/sr/eV at eV, linearly interpolated as the
    // engine reads it.
    std::vector<std::pair<double, double>> file;
    for (const std::string& line :
         SplitLines(ReadFileText(runs.Directory() / set.backlighter.timeSteps.head()->filePath.toStdString()))) {
        const std::vector<double> v = numbers_of(line);
        if (!line.starts_with("#") && v.size() == 2)
            file.emplace_back(v[0], v[1]);
    }
    ASSERT_GT(file.size(), 10u);

    const auto spectrum = read_spectrum(step);
    const std::vector<double> centre = numbers_of(image_records(step, ".dti").at(1));
    std::vector<double> energies;
    for (const DoubleListItem* e = set.spectralGrid.extraPhotonEnergies.head(); e != nullptr; e = e->next)
        energies.push_back(e->value);
    ASSERT_EQ(centre.size(), 5 + 2 * energies.size());
    // The spot's weight seen from the detector, the same at every energy:
    // detected / (file spectrum exp(-tau)); tau of the centre pixel's prime
    // ray stands for all the spot's rays, which cross the uniform foil at
    // angles within 1e-4 rad of it.
    std::vector<double> weights;
    for (std::size_t n = 0; n < energies.size(); ++n) {
        const double tau = centre[5 + energies.size() + n];
        ASSERT_LT(tau, 3.0) << energies[n];
        weights.push_back(value_at(spectrum, energies[n]) / (value_at(file, energies[n]) * std::exp(-tau)));
    }
    for (const double weight : weights)
        EXPECT_NEAR(weight, weights[0], 0.01 * weights[0]);
    // and the lines absorb what the spot sends.
    for (const double line : helium_like_lines(step))
        EXPECT_LT(value_at(spectrum, line), 0.5 * weights[0] * value_at(file, line)) << line;
}

// The radiation boundary of the source that drives the foil is its
// backlighter: a two-temperature source of drive Td and brightness Tb has
// the Planck spectrum of Tb scaled by (Td/Tb)^4. The rays of the
// orthographic detector reach it with the solid angle (D/Db)^2 dOmega.
// Absorbing that radiation, the face it enters by is heated more than it
// cools, and less so deeper in.
TEST(ExampleRunBacklighter, TheDrivingSourceBacklightsTheFoilThatAbsorbsIt)
{
    ExampleRuns runs;
    const batch_outcome outcome = runs.Run("foil_drive_backlit");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const step_files step = runs.Step("foil_drive_backlit");
    const std::unique_ptr<WorkspaceData> data = runs.Read("foil_drive_backlit");
    const WorkspaceRunParams& set = data->current();
    const double drive = set.radSource.rmin2TTable.GetValue(0, 1);
    const double brightness = set.radSource.rmin2TTable.GetValue(0, 2);
    const double view = norm(position(set.detector.detectorPos));
    const double back = norm(position(set.detector.detectorPos) - position(set.detector.centerOfProjPos));
    const double solid_angle = set.detector.detectorWidth * set.detector.detectorHeight / (view * view);
    ExpectAbsorptionAtTheLines(step, [&](double e) {
        return std::pow(drive / brightness, 4) * planck_output(e, brightness) * solid_angle * std::pow(view / back, 2);
    });

    const std::vector<heat_cool> zones = heating_cooling(step);
    ASSERT_EQ(zones.size(), 4u);
    EXPECT_GT(zones[0].heating, zones[0].cooling);
    for (std::size_t i = 1; i < zones.size(); ++i)
        EXPECT_LT(zones[i].heating, zones[i - 1].heating) << i;
}

// The spherical crystal: from the Bragg angle and the crystal radius the
// Rowland construction gives the backlighter point B on the circle through
// the crystal C and the sphere's centre K. Each pixel's ray must run from a
// point P of the crystal's sphere to B, and the light that comes from B and
// reflects at P by the law of reflection must reach the detector plane at
// that pixel's distance from its centre. The dense zone of the rod (y from
// 50 to 150 microns) lies off the axis B-C: the pixels whose rays cross it
// are the dark ones, wherever the crystal's geometry has put them.
TEST(ExampleRunBacklighter, ACrystalImagesTheOffAxisAbsorberWhereReflectionPutsIt)
{
    ExampleRuns runs;
    const batch_outcome outcome = runs.Run("crystal_imaging");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const step_files step = runs.Step("crystal_imaging");
    const std::unique_ptr<WorkspaceData> data = runs.Read("crystal_imaging");
    const DetectorRunParams& detector = data->current().detector;

    const vec crystal = position(detector.centerOfProjPos), centre = position(detector.detectorPos);
    const double radius = detector.crystalRadius;
    const double bragg = detector.braggAngle * pi / 180.0;
    const vec u = (1.0 / norm(centre - crystal)) * (centre - crystal);
    // p is u turned by a right angle in the sense of the orientation (for a
    // detector on the crystal's -x side, the other way round).
    const double sense = (detector.crystalOrientation == 0 ? 1.0 : -1.0) * (centre[0] < crystal[0] ? -1.0 : 1.0);
    const vec p{-u[1] * sense, u[0] * sense, 0.0};
    const vec backlighter = crystal + radius * std::sin(bragg) * (std::sin(2 * bragg) * p + -std::cos(2 * bragg) * u);
    const vec curvature = crystal + radius * (std::sin(bragg) * u + std::cos(bragg) * p);
    const vec normal = (1.0 / norm(crystal - centre)) * (crystal - centre);

    const std::vector<std::string> dti = image_records(step, ".dti");
    const std::vector<std::string> ods = image_records(step, ".ods");
    ASSERT_EQ(dti.size(), 15u);
    ASSERT_EQ(ods.size(), 15u);
    double open = 0.0, thin = 0.0, dense = 1e300;
    int dense_pixels = 0;
    for (std::size_t l = 0; l < dti.size(); ++l) {
        SCOPED_TRACE(l);
        const std::vector<double> ends = numbers_of(ods[l]);
        ASSERT_GE(ends.size(), 8u);
        const vec reflection{ends[2], ends[3], ends[4]}, source{ends[5], ends[6], ends[7]};
        EXPECT_NEAR(norm(source - backlighter), 0.0, 1e-6);
        EXPECT_NEAR(norm(reflection - curvature), radius, 1e-6 * radius);
        const vec in = (1.0 / norm(reflection - source)) * (reflection - source);
        const vec n = (1.0 / radius) * (curvature - reflection);
        const vec out = in + -2.0 * dot(in, n) * n;
        const double t = dot(centre - reflection, normal) / dot(out, normal);
        // The printed ends carry eight digits; over the 30 cm to the
        // detector they place the reflected ray to about a micron.
        EXPECT_NEAR(norm(reflection + t * out - centre), std::hypot(ends[0], ends[1]), 1e-4);

        // Where the ray crosses the rod's mid-plane x = 0.
        const double y = reflection[1] + (source[1] - reflection[1]) * (0.0 - reflection[0]) / (source[0] - reflection[0]);
        const double value = numbers_of(dti[l]).at(2);
        if (std::abs(y) > 150e-4) {
            open = std::max(open, value);
        } else if (y < 50e-4) {
            thin = std::max(thin, value);
        } else {
            dense = std::min(dense, value);
            ++dense_pixels;
        }
    }
    EXPECT_GE(dense_pixels, 2);
    EXPECT_LT(dense, 0.1 * thin);
    EXPECT_LT(thin, open);
}

}  // namespace
}  // namespace didevod::test
