// The example atomic-data library read through the engine's own readers
// (atomic-model file, then the atomic data file in a counting and a storing
// pass), and the physics of what they stored: ionisation energies against
// measured values, hydrogenic scalings, the oscillator-strength sum rule,
// detailed balance of the collisional rates, and reference rates of
// hydrogen.

#include "tests/engine/atomic/atomic_data_test_support.h"

#include "engine/atomic/atm_file_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kLibrary = fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "atomic_data";

constexpr double kRydberg = 13.6057;            // eV
constexpr double kSahaConstant = 1.66e-22;      // cm^3 eV^1.5, the engine's
constexpr double kLotzCoefficient = 4.5e-14;    // cm^2 eV^2
constexpr double kLymanAlphaHydrogen = 4.699e8;  // s^-1

// Exponential integral E1(x), x > 0.
double E1(double x) { return -std::expint(-x); }

struct Element {
    const char* stem;
    int z;
    int levels;
    int transitions;
    double measuredHLikeIonisation;   // eV
    double measuredHeLikeIonisation;  // eV, 0 for hydrogen
    double measuredLiLikeIonisation;  // eV
    double measuredHeLikeResonance;   // eV, 1s2 1S - 1s2p 1P
};

const Element kElements[] = {
    {"Z01_H", 1, 5, 10, 13.598, 0.0, 0.0, 0.0},
    {"Z06_C", 6, 10, 21, 489.993, 392.090, 64.494, 307.9},
    {"Z13_Al", 13, 10, 21, 2304.141, 2085.977, 441.97, 1598.3},
};

// The element's model read by read_atomic_model_file, its selected levels
// numbered, then its data file read in both passes.
class ExamplesLibrary : public testing::Test {
protected:
    void Load(const Element& element)
    {
        atomic_test::prepare_gases(1);
        const std::string stem = element.stem;
        atomic_module().atomic_model_filename.assign(
            1, (kLibrary / stem / "atm" / (stem + "_emis_kshell_spectra.atm")).string());
        read_atomic_model_file(1);
        ASSERT_FALSE(engine_error_state.error_flag) << atomic_data_test::error_message();
        atomic_test::number_selected_levels();
        setup_ltrans_level();
        ASSERT_FALSE(engine_error_state.error_flag) << atomic_data_test::error_message();
        use_rad_trans_only = false;
        rate_coefs_module().hot_elec_model = 0;
        passes = atomic_data_test::read_gas(map);
        ASSERT_FALSE(engine_error_state.error_flag) << atomic_data_test::error_message();
    }

    // Engine levels of one ion stage, in file order (lowest energy first).
    static std::vector<int> LevelsOfStage(int stage)
    {
        std::vector<int> levels;
        auto& atomic = atomic_module();
        for (int l = 1; l <= atomic.num_levels_level; ++l)
            if (atomic.ionstg_level(l) == stage) levels.push_back(l);
        return levels;
    }

    static double Energy(int level) { return atomic_module().energy_level(level); }
    static double Weight(int level) { return atomic_module().statwt_level(level); }
    static int Transition(int upper, int lower) { return get_transition_index_level(upper, lower); }

    // Rate-table temperature k (1-based) of the gas, eV.
    static double GridTemperature(int k)
    {
        return atdata_module().temin(1) * std::pow(10.0, (k - 1) * atdata_module().dlogte(1));
    }

    engine_array<std::int32_t, 1> map;
    atomic_data_test::two_passes passes;
};

TEST_F(ExamplesLibrary, EveryElementReadsWithTheCountsOfItsModelFile)
{
    for (const Element& element : kElements) {
        SCOPED_TRACE(element.stem);
        Load(element);
        if (HasFatalFailure()) return;
        const atm_file_tables& tables = atm_tables();
        EXPECT_EQ(tables.atm_file_num_levels_level(1), element.levels);
        EXPECT_EQ(tables.atm_file_num_trans_level(1), element.transitions);
        EXPECT_EQ(tables.atm_num_trans_rad_in_gas(1), element.transitions);
        EXPECT_EQ(tables.atm_num_trans_impl_in_gas(1), 0);
        for (const atomic_data_test::pass_counts& pass : {passes.counted, passes.stored}) {
            EXPECT_EQ(pass.total, element.transitions);
            EXPECT_EQ(pass.radiative, element.transitions);
            EXPECT_EQ(pass.implicit, 0);
        }
        EXPECT_EQ(atdata_module().ndatte(1), 10);
        EXPECT_EQ(atdata_module().ndatde(1), 1);
    }
}

// Outer-shell photoionisation of every level, with a cross-section table
// normalised to its threshold value.
TEST_F(ExamplesLibrary, BoundFreeTransitionsAreOuterShellPhotoionisation)
{
    for (const Element& element : kElements) {
        SCOPED_TRACE(element.stem);
        Load(element);
        if (HasFatalFailure()) return;
        const auto& atrans = atrans_module();
        const auto& photo = photoiz_xsec_module();
        EXPECT_FLOAT_EQ(photo.pix_normalized_grid(1, 1), 1.0f);
        int boundFree = 0;
        for (int t = 1; t <= passes.stored.total; ++t) {
            EXPECT_NE(atrans.ittype_level(t), 10) << "transition " << t;
            const int upper = atrans.lupper_level(t), lower = atrans.llower_level(t);
            if (atomic_module().ionstg_level(upper) == atomic_module().ionstg_level(lower)) continue;
            ++boundFree;
            EXPECT_EQ(atrans.ittype_level(t), 6) << "transition " << t;
            EXPECT_FLOAT_EQ(photo.pix_value_level(1, t), 1.0f);
            EXPECT_GT(photo.pixs0_level(t), 0.0f);
            for (int j = 2; j <= atomic_module().num_points_for_pix_grid(1); ++j)
                EXPECT_LT(photo.pix_value_level(j, t), photo.pix_value_level(j - 1, t));
        }
        EXPECT_EQ(boundFree, element.z == 1 ? 4 : 9);
    }
}

TEST_F(ExamplesLibrary, IonisationEnergiesMatchMeasuredValues)
{
    for (const Element& element : kElements) {
        SCOPED_TRACE(element.stem);
        Load(element);
        if (HasFatalFailure()) return;
        const int z = element.z;
        const int bare = LevelsOfStage(z + 1).front();
        const int hLikeGround = LevelsOfStage(z).front();
        const double hLike = Energy(bare) - Energy(hLikeGround);
        EXPECT_NEAR(hLike, z * z * kRydberg, 1e-6 * z * z * kRydberg);
        EXPECT_NEAR(hLike, element.measuredHLikeIonisation, 0.01 * element.measuredHLikeIonisation);
        if (z == 1) continue;
        const std::vector<int> heLike = LevelsOfStage(z - 1);
        const int liLikeGround = LevelsOfStage(z - 2).front();
        const double heIonisation = Energy(hLikeGround) - Energy(heLike.front());
        EXPECT_NEAR(heIonisation, element.measuredHeLikeIonisation, 0.01 * element.measuredHeLikeIonisation);
        const double liIonisation = Energy(heLike.front()) - Energy(liLikeGround);
        EXPECT_NEAR(liIonisation, element.measuredLiLikeIonisation, 0.03 * element.measuredLiLikeIonisation);
        const double resonance = Energy(heLike[1]) - Energy(heLike.front());
        EXPECT_NEAR(resonance, element.measuredHeLikeResonance, 0.03 * element.measuredHeLikeResonance);
    }
}

// Bundles of principal quantum number n: hydrogenic energies and weights
// 2n^2 (H-like) or 4n^2 (He-like 1snl, both 1s spins); levels rise in
// energy within each stage.
TEST_F(ExamplesLibrary, BundlesHaveHydrogenicEnergiesAndWeights)
{
    for (const Element& element : kElements) {
        SCOPED_TRACE(element.stem);
        Load(element);
        if (HasFatalFailure()) return;
        const int z = element.z;
        const std::vector<int> hLike = LevelsOfStage(z);
        ASSERT_EQ(hLike.size(), 4u);
        for (int n = 1; n <= 4; ++n) {
            EXPECT_DOUBLE_EQ(Weight(hLike[n - 1]), 2.0 * n * n);
            EXPECT_NEAR(Energy(hLike[n - 1]), -z * z * kRydberg / (n * n), 1e-6 * z * z * kRydberg);
        }
        if (z == 1) continue;
        const std::vector<int> heLike = LevelsOfStage(z - 1);
        ASSERT_EQ(heLike.size(), 4u);
        EXPECT_DOUBLE_EQ(Weight(heLike.front()), 1.0);
        for (int n = 2; n <= 4; ++n) EXPECT_DOUBLE_EQ(Weight(heLike[n - 1]), 4.0 * n * n);
        for (std::size_t i = 1; i < heLike.size(); ++i) EXPECT_GT(Energy(heLike[i]), Energy(heLike[i - 1]));
        EXPECT_LT(Energy(LevelsOfStage(z - 2).front()), Energy(heLike.front()));
    }
}

// The Stark parameters of the line-width code: the root-mean-square radius
// of the outer electron, which for a hydrogenic nl state is exactly
// sqrt(<r^2>) with <r^2> = 3, 30, 180, 600 a0^2 / Z^2 for 1s, 2p, 3p, 4p.
TEST_F(ExamplesLibrary, StarkRadiiAreThoseOfHydrogenicStates)
{
    const double hydrogenMeanSquareRadius[] = {3.0, 30.0, 180.0, 600.0};
    for (const Element& element : kElements) {
        SCOPED_TRACE(element.stem);
        Load(element);
        if (HasFatalFailure()) return;
        const std::vector<int> hLike = LevelsOfStage(element.z);
        for (int n = 1; n <= 4; ++n) {
            const int level = hLike[n - 1];
            const double expected = std::sqrt(hydrogenMeanSquareRadius[n - 1]) / element.z;
            EXPECT_NEAR(atomic_module().stkri_level(level), expected, 1e-4 * expected) << "n = " << n;
            EXPECT_DOUBLE_EQ(atomic_module().starkf_level(level), 1.0);
        }
    }
}

TEST_F(ExamplesLibrary, LymanAlphaScalesAsTheFourthPowerOfTheNuclearCharge)
{
    for (const Element& element : kElements) {
        SCOPED_TRACE(element.stem);
        Load(element);
        if (HasFatalFailure()) return;
        const std::vector<int> hLike = LevelsOfStage(element.z);
        const int t = Transition(hLike[1], hLike[0]);
        ASSERT_GT(t, 0);
        const double expected = kLymanAlphaHydrogen * std::pow(element.z, 4);
        EXPECT_NEAR(atdata_module().spnema_level(t), expected, 0.01 * expected);
    }
}

// Thomas-Reiche-Kuhn: the absorption oscillator strengths out of a ground
// level add up to at most its electron count, and the bound hydrogenic
// lines take only 0.565 per electron of it when summed to n = infinity, of
// which the lines to n = 2 .. 4 carry more than 0.5.
TEST_F(ExamplesLibrary, OscillatorStrengthsFromTheGroundObeyTheSumRule)
{
    for (const Element& element : kElements) {
        SCOPED_TRACE(element.stem);
        Load(element);
        if (HasFatalFailure()) return;
        const int z = element.z;
        struct Stage {
            int stage;
            int electrons;
        };
        std::vector<Stage> stages = {{z, 1}};
        if (z > 1) stages.push_back({z - 1, 2});
        for (const Stage& s : stages) {
            const std::vector<int> levels = LevelsOfStage(s.stage);
            double sum = 0.0;
            for (std::size_t i = 1; i < levels.size(); ++i)
                sum += atrans_module().oscstr_level(Transition(levels[i], levels.front()));
            EXPECT_LE(sum, 0.565 * s.electrons) << "stage " << s.stage;
            EXPECT_GT(sum, 0.5 * s.electrons) << "stage " << s.stage;
        }
    }
}

// The engine derives collisional ionisation from the stored three-body
// coefficient with its Saha constant: that must give back the Lotz rate
// at every grid temperature.
TEST_F(ExamplesLibrary, ThreeBodyRecombinationGivesBackLotzIonisation)
{
    for (const Element& element : kElements) {
        SCOPED_TRACE(element.stem);
        Load(element);
        if (HasFatalFailure()) return;
        const auto& atrans = atrans_module();
        int checked = 0;
        for (int t = 1; t <= passes.stored.total; ++t) {
            const int upper = atrans.lupper_level(t), lower = atrans.llower_level(t);
            const int lowerStage = atomic_module().ionstg_level(lower);
            if (atomic_module().ionstg_level(upper) == lowerStage) continue;
            const double p = Energy(upper) - Energy(lower);
            // Only the 1s2 ground loses one of two equivalent electrons.
            const bool twoElectronGround = lowerStage == element.z - 1 && lower == LevelsOfStage(lowerStage).front();
            const double electrons = twoElectronGround ? 2.0 : 1.0;
            for (int k = 1; k <= atdata_module().ndatte(1); ++k) {
                const double te = GridTemperature(k);
                const double lotz = 6.692e7 * kLotzCoefficient * electrons * E1(p / te) / (p * std::sqrt(te));
                const double fromThreeBody = Weight(upper) / Weight(lower) * atdata_module().clreca_level(k, t) *
                                             std::pow(te, 1.5) * std::exp(-p / te) / kSahaConstant;
                EXPECT_NEAR(fromThreeBody, lotz, 1e-5 * lotz) << "transition " << t << " T " << te;
                ++checked;
            }
        }
        EXPECT_EQ(checked, 10 * (element.z == 1 ? 4 : 9));
    }
}

// Hydrogen 1s against reference values: the exact threshold photoionisation
// cross section 6.30e-18 cm^2, case-A radiative recombination 1.58e-13
// cm^3/s near 1e4 K, and the fit S = 2.91e-8 U^0.39 e^-U / (0.232 + U)
// cm^3/s, U = 13.6/T, for collisional ionisation.
TEST_F(ExamplesLibrary, HydrogenGroundRatesAreCredible)
{
    Load(kElements[0]);
    if (HasFatalFailure()) return;
    const int ground = LevelsOfStage(1).front();
    const int proton = LevelsOfStage(2).front();
    const int t = Transition(proton, ground);
    ASSERT_GT(t, 0);
    EXPECT_NEAR(photoiz_xsec_module().pixs0_level(t), 6.30e-18, 0.30 * 6.30e-18);

    // Grid point 2 is 0.8891 eV (10318 K), grid point 7 is 15.811 eV.
    ASSERT_NEAR(GridTemperature(2), 0.8891, 1e-4);
    EXPECT_NEAR(atdata_module().rdreca_level(2, t), 1.58e-13, 0.30 * 1.58e-13);

    const double te = GridTemperature(7);
    ASSERT_NEAR(te, 15.811, 1e-3);
    const double p = Energy(proton) - Energy(ground);
    const double lotz = Weight(proton) / Weight(ground) * atdata_module().clreca_level(7, t) *
                        std::pow(te, 1.5) * std::exp(-p / te) / kSahaConstant;
    const double u = 13.6 / te;
    const double reference = 2.91e-8 * std::pow(u, 0.39) * std::exp(-u) / (0.232 + u);
    EXPECT_GT(lotz, reference / 2.0);
    EXPECT_LT(lotz, reference * 2.0);
}

}  // namespace
