// What the subsystems below the transport reach of it: the set-up of the
// non-local transfer (kinetics) and the reader of the backlighter data files
// (photon-energy mesh), before and after the transport connects them.

#include "engine/kinetics/nonlocal_transfer_setup.h"
#include "engine/los/detector_spectra.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/photon_mesh/mesh_point_sources.h"
#include "engine/radtrans/nonlocal_transport.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/planck_intensity.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_photon_grid.h"
#include "radbc_fixture.h"
#include "transfer_1d_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct upward_call {
    const char* routine;
    std::function<void()> call;
};

// Every routine a lower subsystem calls upwards, called once.
std::vector<upward_call> upward_calls()
{
    const auto setup = [] { return nonlocal_transfer_setup(); };
    return {
        {"get_rr_dca_zone_mapping_params",
         [=] {
             std::int32_t n = -1;
             setup().get_rr_dca_zone_mapping_params(n);
             EXPECT_EQ(n, 0);
         }},
        {"get_num_photo_trans",
         [=] {
             std::int32_t n = -1;
             setup().get_num_photo_trans(n);
             EXPECT_EQ(n, 0);
         }},
        {"allocate_nonlocal_rad_rate_arrs", [=] { setup().allocate_nonlocal_rad_rate_arrs(); }},
        {"setup_rr_dca_zone_mapping", [=] { setup().setup_rr_dca_zone_mapping(); }},
        {"setup_rr_dca_trans_mapping", [=] { setup().setup_rr_dca_trans_mapping(); }},
        {"setup_rad_rate_rt_angles", [=] { setup().setup_rad_rate_rt_angles(); }},
    };
}

// Asks the photon-energy mesh for the points of a backlighter whose one
// time step reads the authored flat spectrum (100, 200 and 400 eV).
std::vector<double> ask_file_backlighter_points()
{
    backlighter_settings_type& bl = backlighter_settings();
    bl.backlighter_spectral_type = 5;
    run_control_values().num_backlighter_model_times = 1;
    allocate_r8_1d(bl.backlighter_model_time, "backlighter_model_time", "test", 1, 0.0);
    allocate_r8_1d(bl.file_bl_intens_multiplier, "file_bl_intens_multiplier", "test", 1, 1.0);
    EXPECT_TRUE(bl.file_bl_filepath.allocate("file_bl_filepath", 320, 1));
    bl.file_bl_filepath.assign(1, DIDEVOD_TEST_DATA_DIR "/radtrans/bl_flat.dat");
    spectral_settings().min_photon_energy = 10.0;
    spectral_settings().max_photon_energy = 1000.0;
    std::vector<double> energies(80000, 0.0);
    std::int32_t count = 0;
    get_backlighter_hv_mesh_pts(0.0, count, energies.data());
    return {energies.begin(), energies.begin() + count};
}

// Tests of this suite start from a process in which nothing is connected
// and the atomic model counts no transitions, whatever earlier tests in the
// same program left behind.
class NonlocalTransportConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_to_unconnected();
        if (atomic_module().num_trans.associated()) atomic_module().num_trans = 0;
        engine_error_state = engine_error_record{};
    }
    void TearDown() override { reset_to_unconnected(); }

    static void reset_to_unconnected()
    {
        register_nonlocal_transfer_setup({});
        set_file_backlighter_reader(nullptr);
        register_backlighter_spectrum_sources(nullptr, nullptr);
        backlighter_settings().backlighter_spectral_type = 0;
        spectral_settings() = spectral_settings_type{};
        run_control_values().num_backlighter_model_times = 0;
        hydro_input_settings().grid = spatial_grid_settings{};
    }
};

TEST_F(NonlocalTransportConnection, BeforeItConnectsEachCallNamesWhatIsMissing)
{
    for (const upward_call& c : upward_calls()) {
        SCOPED_TRACE(c.routine);
        engine_error_state = engine_error_record{};
        c.call();
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  "Exception thrown in -" + std::string(c.routine) + "-:  not connected");
    }
    engine_error_state = engine_error_record{};
    EXPECT_TRUE(ask_file_backlighter_points().empty());
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -get_file_backlighter_hv-:  not connected");
}

TEST_F(NonlocalTransportConnection, OnceConnectedTheTransportAnswers)
{
    // A uniform cell without matter: no rate zones, no photo-transitions.
    transfer_1d_test::load_unit_zones(0, 1);
    hydro_input_settings().grid.input_data_type = 3;
    photon_grid_module().num_angles_rr_grid = 5;
    connect_nonlocal_transport();
    for (const upward_call& c : upward_calls()) {
        SCOPED_TRACE(c.routine);
        c.call();
        EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    }
    const std::vector<double> points = ask_file_backlighter_points();
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    // The file's energies, each end widened by one part in 10^4.
    const std::vector<double> expected = {100.0 * 0.9998999834060669, 100.0, 200.0, 400.0, 400.0 * 1.000100016593933};
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t k = 0; k < points.size(); ++k) EXPECT_DOUBLE_EQ(points[k], expected[k]);
}

// Once connected, the line-of-sight backlighter spectrum of types 5 and 6
// comes from the spectrum files and from the radiation source on the
// backlighter's edge.
TEST_F(NonlocalTransportConnection, OnceConnectedTheFileAndSourceBacklighterSpectraAreFilled)
{
    connect_nonlocal_transport();
    ask_file_backlighter_points();
    alloc_photon_energy_grid();
    num_photon_energies = 1;
    photon_grid_module().photen(1) = 150.0;
    allocate_photon_energy_arrays();
    radbc_test::set_sources(111, {{.edge = 2, .table = {{0.0, 200.0, 200.0}}}});
    backlighter_settings().rad_source_boundary = 2;
    double planck_150 = 0.0;
    calc_planckian_intensity(150.0, 150.0 / 200.0, planck_150);
    const struct {
        std::int32_t type;
        double expected;
    } cases[] = {{5, 1.5}, {6, planck_150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        backlighter_settings().backlighter_spectral_type = c.type;
        double time = 0.0;
        set_backlighter_spectrum(time);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_NEAR(detector_spectra().spec_intens_back_boundary(1), c.expected, 1e-12 * c.expected);
    }
    deallocate_radbc_arrays();
    backlighter_settings().rad_source_boundary = 0;
}

}  // namespace
