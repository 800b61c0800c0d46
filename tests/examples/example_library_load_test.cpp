// The three elements of the example library loaded together as a run loads
// them: model files read and numbered, then the data files of all gases in
// one reading pass, collapsed into one group per level; and the radiative
// recombination that the loaded tables give outside their temperature grid,
// against the Milne relation applied to the loaded cross sections.

#include "tests/engine/atomic/atomic_test_model.h"

#include "engine/atomic/atm_file_reader.h"
#include "engine/atomic/atm_group_counts.h"
#include "engine/atomic/atomic_model_settings.h"
#include "engine/atomic/load_atomic_data.h"
#include "engine/atomic/transition_index.h"
#include "engine/kinetics/rate_coefficients.h"
#include "engine/state/active_atomic_model.h"
#include "engine/state/module_atdata.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_components.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_rate_coefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Gas {
    const char* stem;
    double atomicNumber;
    double atomicWeight;
    std::int32_t levels;
    std::int32_t transitions;
};

const Gas kGases[] = {{"Z01_H", 1, 1.008, 5, 10}, {"Z06_C", 6, 12.011, 10, 21}, {"Z13_Al", 13, 26.982, 10, 21}};

std::string Error() { return std::string(engine_error_state.trimmed_message()); }

// The store of a collisional-radiative run's atomic input for the three
// gases, up to the point where the loader takes over.
bool PrepareThreeGases()
{
    atomic_test::prepare_gases(3);
    module_atomic& atomic = atomic_module();
    const fs::path library = fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "atomic_data";
    for (int g = 1; g <= 3; ++g) {
        const Gas& gas = kGases[g - 1];
        const std::string stem = gas.stem;
        atomic.atomnm(g) = gas.atomicNumber;
        atomic.atomwt(g) = gas.atomicWeight;
        atomic.atomic_model_filename.assign(g, (library / stem / "atm" / (stem + "_emis_kshell_spectra.atm")).string());
    }
    nonlocal_calc_flag = 0;
    pop_model_kind = 1;
    use_rad_trans_only = false;
    rate_coefs_module().hot_elec_model = 0;
    components_module().implicit_trans_option = 0;
    atrans_module().num_lw_mod = 0;
    for (int g = 1; g <= 3; ++g) {
        read_atomic_model_file(g);
        if (engine_error_state.error_flag) return false;
    }
    atomic_test::number_selected_levels();
    setup_ltrans_level();
    return !engine_error_state.error_flag;
}

TEST(ExamplesLibraryLoad, ThreeGasesLoadTogetherInOneReadingPass)
{
    ASSERT_TRUE(PrepareThreeGases()) << Error();
    std::int32_t countFirst = 0;
    read_atomic_data(countFirst);
    ASSERT_FALSE(engine_error_state.error_flag) << Error();
    EXPECT_EQ(atomic_load_reading_passes(), 1);

    const module_atomic& atomic = atomic_module();
    const module_atrans& atrans = atrans_module();
    std::int32_t levels = 0, transitions = 0;
    for (int g = 1; g <= 3; ++g) {
        SCOPED_TRACE(kGases[g - 1].stem);
        // One population and one spectral group per level.
        EXPECT_EQ(atomic.nlevlk_group_pop(g), kGases[g - 1].levels);
        EXPECT_EQ(atomic.nlevlk_group_spec(g), kGases[g - 1].levels);
        levels += kGases[g - 1].levels;
        transitions += kGases[g - 1].transitions;
    }
    EXPECT_EQ(atomic.num_levels_group_pop, levels);
    EXPECT_EQ(atomic.num_levels_group_spec, levels);
    EXPECT_EQ(atrans.num_trans_level, transitions);
    EXPECT_EQ(atrans.num_trans_group_pop, transitions);
    EXPECT_EQ(atrans.num_trans_group_spec, transitions);
    EXPECT_EQ(atrans.num_trans_impl, 0);
}

// The photoionisation cross section of bound-free transition t at photon
// energy e (eV), in cm^2: the loaded table of gas g, interpolated linearly in
// log-log, continued as e^-3 above its last point.
double CrossSection(int t, int g, double e)
{
    const module_photoiz_xsec& p = photoiz_xsec_module();
    const double ratio = e / p.hvedge(t);
    const int points = atomic_module().num_points_for_pix_grid(g);
    const auto grid = [&](int j) { return static_cast<double>(p.pix_normalized_grid(j, g)); };
    const auto value = [&](int j) { return static_cast<double>(p.pixs0(t)) * p.pix_value(j, t); };
    if (ratio >= grid(points)) return value(points) * std::pow(grid(points) / ratio, 3.0);
    int j = 1;
    while (grid(j + 1) < ratio) ++j;
    const double w = std::log(ratio / grid(j)) / std::log(grid(j + 1) / grid(j));
    return std::exp((1.0 - w) * std::log(value(j)) + w * std::log(value(j + 1)));
}

// Milne relation: the radiative recombination coefficient (cm^3/s) into the
// lower level of bound-free transition t at electron temperature te (eV),
//   alpha = (g_l / g_u) sqrt(2/pi) c (m_e c^2)^-3/2 te^-3/2
//           * integral over E >= dE of E^2 sigma(E) exp(-(E - dE)/te) dE,
// integrated by Simpson's rule in u = (E - dE) / te up to u = 60.
double MilneRecombination(int t, int g, double te)
{
    constexpr double speed_of_light = 2.99792458e10;  // cm/s
    constexpr double electron_rest_energy = 510998.95;  // eV
    const module_atomic& atomic = atomic_module();
    const module_atrans& atrans = atrans_module();
    const double edge = photoiz_xsec_module().hvedge(t);
    const auto integrand = [&](double u) {
        const double e = edge + u * te;
        return e * e * CrossSection(t, g, e) * std::exp(-u) * te;
    };
    constexpr int intervals = 20000;
    constexpr double u_max = 60.0;
    const double du = u_max / intervals;
    double sum = integrand(0.0) + integrand(u_max);
    for (int k = 1; k < intervals; ++k) sum += (k % 2 == 1 ? 4.0 : 2.0) * integrand(k * du);
    const double integral = sum * du / 3.0;
    const double weights = atomic.statwt(atrans.llower(t)) / atomic.statwt(atrans.lupper(t));
    return weights * std::sqrt(2.0 / std::numbers::pi) * speed_of_light * std::pow(electron_rest_energy, -1.5) *
           std::pow(te, -1.5) * integral;
}

TEST(ExamplesLibraryLoad, HydrogenRecombinationOutsideTheTableFollowsMilne)
{
    ASSERT_TRUE(PrepareThreeGases()) << Error();
    std::int32_t countFirst = 0;
    read_atomic_data(countFirst);
    ASSERT_FALSE(engine_error_state.error_flag) << Error();
    set_active_atomic_model(0);
    const module_atomic& atomic = atomic_module();
    const module_atrans& atrans = atrans_module();
    // Hydrogen 1s, the first level of gas 1, to the bare proton.
    int ionisation = 0;
    for (int t = 1; t <= atomic.num_trans && ionisation == 0; ++t)
        if (atrans.llower(t) == atomic.lkmin(1) && atomic.ionstg(atrans.lupper(t)) == 2) ionisation = t;
    ASSERT_GT(ionisation, 0);
    const double temperatures[] = {0.5 * atdata_module().temin(1), 2.0 * atdata_module().temax(1)};
    for (const double te : temperatures) {
        SCOPED_TRACE(te);
        const double milne = MilneRecombination(ionisation, 1, te);
        EXPECT_NEAR(rad_recomb_rate_coef(1, ionisation, te, 1.0, 1, 2), milne, 0.02 * milne);
    }
}

}  // namespace
