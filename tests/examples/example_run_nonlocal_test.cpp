// Batch runs of the non-local transfer examples in two dimensions and the
// driven slab: a uniform plasma without a source traps its radiation most
// where it is deepest, symmetric meshes give symmetric rates, an optically
// thick line shines between its optically thin and its LTE intensity, the
// schlieren deflection vanishes at a density maximum, and a driven face
// absorbs more than it emits.

#include "tests/examples/example_results.h"
#include "tests/examples/example_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace didevod::test {
namespace {

double trapped_share(const heat_cool& zone) { return zone.heating / zone.cooling; }

// Runs the example and reads its heating and cooling rates.
std::vector<heat_cool> run_rates(ExampleRuns& runs, const char* example, std::size_t zones)
{
    const batch_outcome outcome = runs.Run(example);
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    const std::vector<heat_cool> rates = heating_cooling(runs.Step(example));
    EXPECT_EQ(rates.size(), zones);
    for (const heat_cool& zone : rates)
        EXPECT_LT(zone.heating, zone.cooling) << "no source: every zone emits more than it absorbs";
    return rates;
}

// Rates of two zones that the mesh's symmetry makes equivalent agree to
// the six digits of the file.
void ExpectMirrorZones(const std::vector<heat_cool>& rates, std::size_t a, std::size_t b)
{
    SCOPED_TRACE(testing::Message() << "zones " << a + 1 << " and " << b + 1);
    EXPECT_NEAR(rates.at(a).heating, rates.at(b).heating, 1e-5 * rates.at(a).heating);
    EXPECT_NEAR(rates.at(a).cooling, rates.at(b).cooling, 1e-5 * rates.at(a).cooling);
}

// The uniform aluminium cylinder of 3 x 2 zones by short characteristics
// in R-Z: its two rows mirror each other about the mid-plane, and in each
// the zone on the axis keeps most of its own radiation.
TEST(ExampleRunNonlocal, ShortCharacteristicsInRzTrapMostOnTheAxis)
{
    ExampleRuns runs;
    const std::vector<heat_cool> rates = run_rates(runs, "rz_short_characteristics", 6);
    ASSERT_EQ(rates.size(), 6u);
    for (std::size_t r = 0; r < 3; ++r)
        ExpectMirrorZones(rates, r, r + 3);
    EXPECT_GT(trapped_share(rates[0]), trapped_share(rates[1]));
    EXPECT_GT(trapped_share(rates[1]), trapped_share(rates[2]));
}

// The square aluminium column of 3 x 3 zones by short characteristics in
// X-Y: the square's symmetry makes the four corners and the four edge
// zones equal; the centre keeps most of its radiation, the corners least.
TEST(ExampleRunNonlocal, ShortCharacteristicsInXyTrapMostInTheCentre)
{
    ExampleRuns runs;
    const std::vector<heat_cool> rates = run_rates(runs, "xy_short_characteristics", 9);
    ASSERT_EQ(rates.size(), 9u);
    for (const std::size_t corner : {2u, 6u, 8u})
        ExpectMirrorZones(rates, 0, corner);
    for (const std::size_t edge : {3u, 5u, 7u})
        ExpectMirrorZones(rates, 1, edge);
    EXPECT_GT(trapped_share(rates[4]), trapped_share(rates[1]));
    EXPECT_GT(trapped_share(rates[1]), trapped_share(rates[0]));
}

// The quarter ring, repeated four times into a whole ring, by short
// characteristics in pie slices (which write no heating and cooling
// rates): the line-centre intensity of aluminium Lyman-alpha, optically
// thick, lies above that of the same ring without photon processes and
// below that of the ring in LTE, the Planck intensity the line's source
// function approaches as it traps more of its photons. The image is the
// ring seen along its axis, symmetric about its centre.
TEST(ExampleRunNonlocal, PieSlicesShineInTheirThickLineBetweenThinAndLte)
{
    ExampleRuns runs;
    runs.WriteVariant("pie_short_characteristics", "thin", [](WorkspaceRunParams& set) {
        set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kNoPhotonProcesses;
    });
    runs.WriteVariant("pie_short_characteristics", "lte", [](WorkspaceRunParams& set) {
        set.kineticsModel.populationModel = KineticsModelRunParams::kLte;
        set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kNoPhotonProcesses;
    });
    for (const char* name : {"pie_short_characteristics", "thin", "lte"}) {
        const batch_outcome outcome = runs.Run(name);
        ASSERT_EQ(outcome.status, 0) << name << outcome.out;
    }
    const double lyman_alpha = resonance_line(runs.Step("pie_short_characteristics"), 13);
    ASSERT_FALSE(std::isnan(lyman_alpha));
    const auto line = [&](const char* name) { return value_at(read_spectrum(runs.Step(name)), lyman_alpha); };
    EXPECT_GT(line("pie_short_characteristics"), line("thin"));
    EXPECT_LT(line("pie_short_characteristics"), line("lte"));

    const std::vector<std::string> image = image_records(runs.Step("pie_short_characteristics"), ".dti");
    ASSERT_EQ(image.size(), 5u);
    for (std::size_t l = 0; l < 2; ++l)
        EXPECT_EQ(image[l].substr(24, 11), image[4 - l].substr(24, 11)) << l;
}

// The carbon layer in R-Z whose density peaks at z = 0, by the ray tables
// of the long-characteristics transfer, probed by a laser: its rates mirror
// about the mid-plane, and the schlieren deflection of a pixel, the
// gradient of the refractive index across its line of sight (written as
// its magnitude), vanishes on the density maximum and is the same above
// and below it.
TEST(ExampleRunNonlocal, RayTablesAndTheSchlierenImageMirrorTheLayerAboutItsDensityPeak)
{
    ExampleRuns runs;
    const std::vector<heat_cool> rates = run_rates(runs, "rz_layer_probe", 10);
    ASSERT_EQ(rates.size(), 10u);
    for (std::size_t row = 0; row < 2; ++row)
        for (std::size_t r = 0; r < 2; ++r)
            ExpectMirrorZones(rates, 2 * row + r, 2 * (4 - row) + r);
    for (std::size_t row = 0; row < 5; ++row)
        EXPECT_GT(trapped_share(rates[2 * row]), trapped_share(rates[2 * row + 1])) << row;

    // Record fields: u, v, value, index, areal density, log10 I, tau,
    // schlieren, shadowgraphy; the pixels lie at z = -20 ... 20 microns.
    const std::vector<std::string> image = image_records(runs.Step("rz_layer_probe"), ".dti");
    ASSERT_EQ(image.size(), 5u);
    std::vector<double> schlieren;
    for (const std::string& record : image) {
        const std::vector<double> v = numbers_of(record);
        ASSERT_EQ(v.size(), 9u) << record;
        schlieren.push_back(v[7]);
    }
    const double largest = *std::max_element(schlieren.begin(), schlieren.end());
    EXPECT_GT(largest, 0.0);
    EXPECT_LT(schlieren[2], 1e-6 * largest) << "the density maximum bends no ray";
    for (std::size_t l = 0; l < 2; ++l) {
        EXPECT_GT(schlieren[l], 0.1 * largest) << l;
        EXPECT_NEAR(schlieren[l], schlieren[4 - l], 1e-3 * schlieren[l]) << l;
    }
}

// The CH slab driven at x min by a 150 eV source: the face the radiation
// enters by absorbs more than it emits, and the absorbed power falls with
// depth.
TEST(ExampleRunNonlocal, TheDrivenSlabAbsorbsItsSourceFromTheDrivenFaceIn)
{
    ExampleRuns runs;
    const batch_outcome outcome = runs.Run("exodus_1d_nonlocal");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const std::vector<heat_cool> rates = heating_cooling(runs.Step("exodus_1d_nonlocal"));
    ASSERT_EQ(rates.size(), 5u);
    EXPECT_GT(rates[0].heating, rates[0].cooling);
    for (std::size_t z = 1; z < rates.size(); ++z)
        EXPECT_LT(rates[z].heating, rates[z - 1].heating) << z;
}

}  // namespace
}  // namespace didevod::test
