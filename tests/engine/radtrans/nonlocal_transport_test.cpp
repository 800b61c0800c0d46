// What the subsystems below the transport reach of it: the set-up of the
// non-local transfer (kinetics) and the reader of the backlighter data files
// (photon-energy mesh), before and after the transport connects them.

#include "engine/kinetics/nonlocal_transfer_setup.h"
#include "engine/los/detector_spectra.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/photon_mesh/mesh_point_sources.h"
#include "engine/radtrans/nonlocal_transport.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_photon_grid.h"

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
        {"set_num_rad_trans_zones",
         [=] {
             std::int32_t n = -1;
             setup().set_num_rad_trans_zones(n);
             EXPECT_EQ(n, 0);
         }},
        {"count_nonlocal_rr_zones",
         [=] {
             std::int32_t n = -1;
             setup().count_nonlocal_rr_zones(n);
             EXPECT_EQ(n, 0);
         }},
        {"allocate_nonlocal_rad_rate_arrs", [=] { setup().allocate_nonlocal_rad_rate_arrs(); }},
        {"setup_rr_dca_zone_mapping", [=] { setup().setup_rr_dca_zone_mapping(); }},
        {"init_rr_dca_zone_maps", [=] { setup().init_rr_dca_zone_maps(); }},
        {"setup_rad_rate_rt_angles", [=] { setup().setup_rad_rate_rt_angles(); }},
    };
}

// Asks the photon-energy mesh for the points of a data-file backlighter.
void ask_file_backlighter_points()
{
    backlighter_settings().backlighter_spectral_type = 5;
    run_control_values().num_backlighter_model_times = 1;
    std::vector<double> energies(80000, 0.0);
    std::int32_t count = 0;
    get_backlighter_hv_mesh_pts(0.0, count, energies.data());
    EXPECT_EQ(count, 0);
}

class NonlocalTransportConnection : public ::testing::Test {
protected:
    void SetUp() override { engine_error_state = engine_error_record{}; }
    void TearDown() override
    {
        register_nonlocal_transfer_setup({});
        set_file_backlighter_reader(nullptr);
        register_backlighter_spectrum_sources(nullptr, nullptr);
        backlighter_settings().backlighter_spectral_type = 0;
        run_control_values().num_backlighter_model_times = 0;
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
    ask_file_backlighter_points();
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -get_file_backlighter_hv-:  not connected");
}

TEST_F(NonlocalTransportConnection, OnceConnectedTheTransportAnswers)
{
    connect_nonlocal_transport();
    for (const upward_call& c : upward_calls()) {
        SCOPED_TRACE(c.routine);
        c.call();
        EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    }
    ask_file_backlighter_points();
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Backlighter data files are not available yet.   "
              "[Exception thrown in -get_file_backlighter_hv-]");
}

// The back-boundary spectra of the backlighter files (type 5) and of the
// radiation-boundary table (type 6) are not computed yet: each says so.
TEST_F(NonlocalTransportConnection, OnceConnectedTheFileAndTableBacklighterSpectraSayTheyAreMissing)
{
    connect_nonlocal_transport();
    alloc_photon_energy_grid();
    num_photon_energies = 1;
    photon_grid_module().photen(1) = 100.0;
    allocate_photon_energy_arrays();
    run_control_values().num_backlighter_model_times = 1;
    for (const std::int32_t type : {5, 6}) {
        SCOPED_TRACE(type);
        engine_error_state = engine_error_record{};
        backlighter_settings().backlighter_spectral_type = type;
        double time = 0.0;
        set_backlighter_spectrum(time);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  "Exception thrown in -set_backlighter_spectrum-:  backlighter type " + std::to_string(type) +
                      " is not available yet");
    }
}

}  // namespace
