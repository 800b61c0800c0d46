// Batch runs of the spherical and cylindrical examples: a uniform sphere
// seen by a disk detector through filters shows the optical depths of its
// chords, the filters' transmissions and its own image in strips; the
// non-local sphere loses by radiation what its detector receives; the
// cylinder absorbs the hohlraum flux that drives it.

#include "tests/examples/example_results.h"
#include "tests/examples/example_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace didevod::test {
namespace {

constexpr double erg_per_ev = 1.602176634e-12;

// The sphere of data/sphere_1d.cdl: uniform CH at 100 eV and 0.01 g/cm^3,
// 50 microns in radius.
constexpr double sphere_radius = 5e-3;      // cm
constexpr double sphere_density = 0.01;     // g/cm^3
constexpr double sphere_temperature = 100;  // eV

// log10 I in the detector-image file has four significant digits, so two
// printed values of order 10 may differ by 0.005 each from the truth.
constexpr double printed_log_tolerance = 0.011;

// Transmission exp(-mu rho x) of the example's filters, as their tables
// were written (data/make_example_data.py).
double filter_transmission(double e, double k_edge, double scale, double areal_density)
{
    const double mu = scale * std::pow(1000.0 / e, 3) * (e >= k_edge ? 6.0 : 1.0);
    return std::exp(-mu * areal_density);
}

double filtered_flux(const std::vector<std::pair<double, double>>& spectrum, double k_edge, double scale,
                     double areal_density)
{
    std::vector<std::pair<double, double>> filtered = spectrum;
    for (auto& [e, value] : filtered)
        value *= filter_transmission(e, k_edge, scale, areal_density);
    return trapezoid(filtered);
}

TEST(ExampleRunSphere, AUniformSphereShowsItsChordsItsFiltersAndItsStrips)
{
    ExampleRuns runs;
    const batch_outcome outcome = runs.Run("sphere_disk_filters");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const step_files step = runs.Step("sphere_disk_filters");
    const std::unique_ptr<WorkspaceData> data = runs.Read("sphere_disk_filters");
    std::vector<double> energies;
    for (const DoubleListItem* e = data->current().spectralGrid.extraPhotonEnergies.head(); e != nullptr; e = e->next)
        energies.push_back(e->value);
    ASSERT_EQ(energies.size(), 2u);

    // Record fields: u, v, value, index, FFC, XRD, areal density, then
    // log10 I and tau at each plot energy.
    const std::vector<std::string> records = image_records(step, ".dti");
    ASSERT_EQ(records.size(), 25u);  // the centre and six rings of four
    const std::vector<double> centre = numbers_of(records[0]);
    ASSERT_EQ(centre.size(), 11u);
    for (const std::string& record : records) {
        const std::vector<double> v = numbers_of(record);
        ASSERT_EQ(v.size(), 11u) << record;
        const double p = std::hypot(v[0], v[1]);
        SCOPED_TRACE(testing::Message() << "impact parameter " << p);
        if (p >= sphere_radius * (1 - 1e-9)) {
            EXPECT_EQ(v[6], 0.0) << "a ray that misses the sphere crosses no matter";
            continue;
        }
        // A uniform sphere: every chord is 2 sqrt(R^2 - p^2) long, and the
        // optical depth along it scales with its length.
        const double chord = std::sqrt(1.0 - p * p / (sphere_radius * sphere_radius));
        EXPECT_NEAR(v[6], 2.0 * sphere_density * sphere_radius * chord, 1e-3 * v[6]);
        for (std::size_t n = 0; n < energies.size(); ++n) {
            const double tau = v[9 + n], tau0 = centre[9 + n];
            EXPECT_NEAR(tau, tau0 * chord, 2e-3 * tau) << energies[n];
            // The emergent intensity of a uniform chord is S (1 - exp(-tau)):
            // the ratio of two chords leaves the source function out.
            EXPECT_NEAR(v[7 + n] - centre[7 + n], std::log10(-std::expm1(-tau) / -std::expm1(-tau0)),
                        printed_log_tolerance)
                << energies[n];
        }
        // The second plot energy is carbon Lyman-alpha: so thick that every
        // chord shows the Planck intensity of the sphere (Kirchhoff).
        EXPECT_GT(v[10], 10.0);
        EXPECT_NEAR(v[8], std::log10(planck_output(energies[1], sphere_temperature)), printed_log_tolerance / 2);
    }

    // The filter fluxes are the spectrum's flux weighted by exp(-mu rho x);
    // the tables give the transmission every 5 eV, whose linear
    // interpolation errs by less than 1 % even next to the K edges.
    const auto spectrum = read_spectrum(step);
    const std::vector<double> xrd = filter_fluxes(step, "XRD");
    const std::vector<double> ffc = filter_fluxes(step, "FFC");
    ASSERT_EQ(xrd.size(), 1u);
    ASSERT_EQ(ffc.size(), 1u);
    EXPECT_NEAR(xrd[0], filtered_flux(spectrum, 500.0, 40.0, 5e-3), 0.01 * xrd[0]);
    EXPECT_NEAR(ffc[0], filtered_flux(spectrum, 284.0, 400.0, 1e-3), 0.01 * ffc[0]);
    EXPECT_LT(xrd[0], total_flux(step));

    // The strips of the space-resolved spectra cut the image into parts:
    // at every photon energy they add up to the space-integrated spectrum
    // (to the strips' single precision), and the round image looks the same
    // along both axes and from both sides.
    constexpr std::size_t strips = 13;  // 2 x 7 - 1 across the disk
    for (const char* extension : {".srh", ".srv"}) {
        SCOPED_TRACE(extension);
        // (energy, position, value), the strips of one energy after another.
        std::vector<std::vector<double>> lines;
        for (const std::string& line : SplitLines(step.text(extension)))
            lines.push_back(numbers_of(line));
        ASSERT_EQ(lines.size(), strips * spectrum.size());
        for (std::size_t i = 0; i < spectrum.size(); ++i) {
            const auto [e, value] = spectrum[i];
            const double middle = lines[strips * i + strips / 2].at(2);
            double sum = 0.0;
            for (std::size_t t = 0; t < strips; ++t) {
                const std::vector<double>& strip = lines[strips * i + t];
                const std::vector<double>& mirror = lines[strips * i + strips - 1 - t];
                ASSERT_EQ(strip.size(), 3u);
                ASSERT_EQ(strip[0], e);
                EXPECT_NEAR(strip[1], -mirror[1], 1e-12);
                EXPECT_NEAR(strip[2], mirror[2], 1e-5 * middle) << e;
                sum += strip[2];
            }
            EXPECT_NEAR(sum, value, 1e-4 * value + 1e-25) << e;
        }
    }
}

// The energy the sphere radiates away, the volume integral of cooling minus
// heating, leaves isotropically: at the detector's distance D it makes the
// flux L / (4 pi D^2). The two sides share opacities and emissivities and
// differ in their angle quadratures (five impact-parameter rays in the
// transfer, the rings of the image): 10 % bounds that difference.
TEST(ExampleRunSphere, TheNonlocalSphereRadiatesWhatItsDetectorReceivesAndNgSpeedsItsMarch)
{
    ExampleRuns runs;
    runs.WriteVariant("sphere_nonlocal", "unaccelerated",
                      [](WorkspaceRunParams& set) { set.kineticsModel.accelConvergence = 0; });
    const batch_outcome accelerated = runs.Run("sphere_nonlocal");
    const batch_outcome plain = runs.Run("unaccelerated");
    ASSERT_EQ(accelerated.status, 0) << accelerated.out;
    ASSERT_EQ(plain.status, 0) << plain.out;
    EXPECT_EQ(accelerated.out.find("WARNING"), std::string::npos) << accelerated.out;

    const step_files step = runs.Step("sphere_nonlocal");
    const std::vector<heat_cool> zones = heating_cooling(step);
    ASSERT_EQ(zones.size(), 5u);
    const double shell = 1e-2;  // cm: five shells of 100 microns
    double luminosity = 0.0;   // erg/s
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const double volume = 4.0 / 3.0 * std::numbers::pi * std::pow(shell, 3) * (std::pow(i + 1.0, 3) - std::pow(i, 3));
        luminosity += volume * (zones[i].cooling - zones[i].heating) * erg_per_ev;
    }
    const double distance = 1.0;  // cm, the detector's
    EXPECT_NEAR(4 * std::numbers::pi * distance * distance * total_flux(step), luminosity, 0.1 * luminosity);

    // No source outside: every shell emits more than it absorbs, and the
    // deeper it lies the more of its own radiation it absorbs.
    for (std::size_t i = 0; i < zones.size(); ++i) {
        EXPECT_LT(zones[i].heating, zones[i].cooling) << i;
        if (i > 0) {
            EXPECT_LT(zones[i].heating / zones[i].cooling, zones[i - 1].heating / zones[i - 1].cooling) << i;
        }
    }

    // Ng's extrapolation ends the march sooner, at populations that agree
    // with those of the plain march to its convergence criterion (no
    // population changes by 0.1 % over the last step).
    const auto steps = [&](const char* run) {
        const std::string log = runs.Step(run).text(".log");
        std::size_t count = 0;
        for (std::size_t at = log.find("Population time step"); at != std::string::npos;
             at = log.find("Population time step", at + 1))
            ++count;
        return count;
    };
    EXPECT_GT(steps("sphere_nonlocal"), 32u) << "the extrapolation starts at step 32";
    EXPECT_LT(steps("sphere_nonlocal"), steps("unaccelerated"));
    const std::vector<std::vector<double>> fast = zone_populations(step);
    const std::vector<std::vector<double>> slow = zone_populations(runs.Step("unaccelerated"));
    ASSERT_EQ(fast.size(), slow.size());
    for (std::size_t z = 0; z < fast.size(); ++z) {
        ASSERT_EQ(fast[z].size(), slow[z].size());
        for (std::size_t g = 0; g < fast[z].size(); ++g)
            if (slow[z][g] > 1e-4) {
                EXPECT_NEAR(fast[z][g], slow[z][g], 0.01 * slow[z][g]) << "zone " << z << " group " << g;
            }
    }
}

// The hohlraum flux of the incident-flux file heats the cylinder from
// outside: every zone absorbs more than it emits, the more the nearer it
// lies to the surface the flux enters by.
TEST(ExampleRunSphere, TheCylinderAbsorbsTheIncidentFluxFromTheOutsideIn)
{
    ExampleRuns runs;
    const batch_outcome outcome = runs.Run("cylinder_incident_flux");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const std::vector<heat_cool> zones = heating_cooling(runs.Step("cylinder_incident_flux"));
    ASSERT_EQ(zones.size(), 5u);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        EXPECT_GT(zones[i].heating, zones[i].cooling) << i;
        if (i > 0) {
            EXPECT_GT(zones[i].heating, zones[i - 1].heating) << i;
        }
    }
}

}  // namespace
}  // namespace didevod::test
