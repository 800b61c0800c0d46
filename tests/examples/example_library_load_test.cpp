// The three elements of the example library loaded together as a run loads
// them: model files read and numbered, then the data files of all gases in
// one reading pass, collapsed into one group per level.

#include "tests/engine/atomic/atomic_test_model.h"

#include "engine/atomic/atm_file_reader.h"
#include "engine/atomic/atm_group_counts.h"
#include "engine/atomic/atomic_model_settings.h"
#include "engine/atomic/load_atomic_data.h"
#include "engine/atomic/transition_index.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_components.h"
#include "engine/state/module_rate_coefs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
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

}  // namespace
