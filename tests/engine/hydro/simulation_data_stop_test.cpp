// A stop while the simulation-data phase reads its mesh, converts it to one
// dimension or fills the ray geometry's tables ends the phase soon after,
// however large the mesh: its loops look at the abort request by the work
// done, its reads by the values read.

#include "hydro_test_fixture.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/exodus_file.h"
#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/hydro_file_queries.h"
#include "engine/hydro/mesh_to_1d.h"
#include "engine/hydro/plasma_presence_check.h"
#include "engine/hydro/simulation_data_phase.h"
#include "engine/hydro/time_interpolation.h"
#include "long_strip_file.h"
#include "tests/support/abort_after_work.h"
#include "tests/support/recording_callbacks.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// More values in the connectivity than one read takes, so that it is read in pieces.
constexpr int strip_zones = 66000;

class SimulationDataStop : public HydroTest {
protected:
    static void SetUpTestSuite() {
        const std::filesystem::path cdl = files().path() / "long_strip.cdl";
        std::ofstream(cdl) << strip_cdl(strip_zones);
        const std::string command = std::string("\"") + DIDEVOD_NCGEN + "\" -o \"" + strip_path() + "\" \"" +
                                    cdl.string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static const didevod::test::TempDir& files() {
        static const didevod::test::TempDir dir;
        return dir;
    }
    static std::string strip_path() { return (files().path() / "long_strip.exo").string(); }

    void SetUp() override {
        HydroTest::SetUp();
        auto& settings = hydro_input_settings();
        settings.datafile_name = strip_path();
        settings.grid.convert_to_1d_flag = 3;
        keep_spatial_grid_settings();
        settings.kw_ion_temperature = "";
        settings.density_lookup_mode = 0;
        set_material_names({"rho"});
        current_time_index = 1;
    }

    // The values the reading of the data set takes.
    static std::int64_t work_of_reading() {
        const didevod::test::abort_after_work meter;
        const abort_polled_reads reads;
        auto& s = hydro_input_settings();
        get_exodus_hydro_data(s.datafile_name, 1, s.node_position_read_mode, s.density_lookup_mode, s.kw_coord,
                              s.kw_displ, s.kw_elec_temperature, s.kw_ion_temperature, s.kw_rad_temperature,
                              s.kw_total_density, s.kw_volume_fraction, hydro_times_module().hydro_sim_time);
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        return meter.work_done();
    }

    // The nodes and zones the conversion of the data set just read goes through.
    static std::int64_t work_of_conversion() {
        const didevod::test::abort_after_work meter;
        convert_hydro_2d_to_1d(hydro_input_settings().grid.convert_to_1d_flag);
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        return meter.work_done();
    }

    static std::int64_t work_of_phase() {
        const didevod::test::abort_after_work meter;
        setup_mesh_n_thermo_props();
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_EQ(recorded::last_spatial_grid().num_zones, strip_zones);
        return meter.work_done();
    }

    didevod::test::RecordingCallbacks receiver;
};

// Reading looks before each piece it reads, so at most the values of one
// piece follow the request; the loops of the conversion, of the tables and
// of the marking of the zones that hold an opaque emitter look by the nodes
// and zones done. Each stop ends the phase answered once, without an error
// or its report; one before the hand-over hands nothing to the ray
// geometry.
TEST_F(SimulationDataStop, AStopWhileReadingConvertingOrHandingOverEndsThePhaseWithinABoundedAmountOfWork) {
    const std::int64_t reading = work_of_reading();
    const std::int64_t conversion = work_of_conversion();
    const std::int64_t whole = work_of_phase();
    const std::int64_t tables = whole - reading - conversion;
    ASSERT_GT(reading, static_cast<std::int64_t>(didevod::hydro::values_per_read_piece));
    ASSERT_GT(conversion, 4 * strip_zones);
    ASSERT_GT(tables, 2 * strip_zones);
    plasma_num_opaque_emitters() = 1;
    allocate_i4_1d(plasma_is_opaque_emitter(), "is_opaque_emitter", "test", 1, 1);
    const std::int64_t marking = work_of_phase() - whole;
    ASSERT_EQ(marking, strip_zones) << "the zones marked count as work";
    struct Case {
        const char* stage;
        std::int64_t request_at;
        std::int64_t largest_item;  // units of the longest item a loop of the stage does without looking
        std::int32_t zones_handed_over;
    };
    const std::int64_t piece = static_cast<std::int64_t>(didevod::hydro::values_per_read_piece);
    const Case cases[] = {
        {"reading, the first piece of the connectivity", 1, piece, 0},
        {"reading, the coordinates", reading / 2, piece, 0},
        {"reading, the last variable", reading - 10, piece, 0},
        {"converting", reading + conversion / 2, 1, 0},
        {"filling the ray geometry's tables", reading + conversion + tables / 2, 1, 0},
        {"marking the zones that hold an opaque emitter", whole + marking / 2, 1, strip_zones},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        clear_error();
        output.clear();
        receiver.clear();
        recorded::last_spatial_grid() = {};
        const didevod::test::abort_after_work stop(c.request_at);
        setup_mesh_n_thermo_props();
        ASSERT_TRUE(stop.request_made());
        EXPECT_LE(stop.work_after_request(), abort_poll_work + c.largest_item);
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_EQ(user_abort_state, 2);
        EXPECT_EQ(receiver.controls().size(), 1u) << "the request is answered once";
        EXPECT_EQ(recorded::last_spatial_grid().num_zones, c.zones_handed_over);
        EXPECT_EQ(output.find("Exception"), std::string::npos) << output;
    }
}

// The temperatures of a time-dependent step are read (the strip's values of
// two data sets), then interpolated and converted zone by zone: a stop in
// either loop ends it within abort_poll_work zones, answered once and
// without an error.
TEST_F(SimulationDataStop, AStopWhileTheTemperaturesAreInterpolatedEndsItWithinABoundedAmountOfWork) {
    const std::int64_t read = 2 * strip_zones;
    struct Case {
        const char* stage;
        std::int64_t request_at;
    };
    const Case cases[] = {
        {"interpolating", read + strip_zones / 2},
        {"converting the electron temperatures", read + strip_zones + strip_zones / 2},
        {"converting the radiation temperatures", read + 3 * strip_zones + strip_zones / 2},
    };
    hydro_input_settings().temperature_units = "keV";
    get_exodus_file_info(strip_path());
    get_exodus_connectivity(strip_path());
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        clear_error();
        receiver.clear();
        const didevod::test::abort_after_work stop(c.request_at);
        {
            const abort_polled_reads reads;
            interpolate_exodus_temperature(1, 2, 0.5);
        }
        ASSERT_TRUE(stop.request_made()) << "the zones interpolated and converted count as work";
        EXPECT_LE(stop.work_after_request(), abort_poll_work + 1);
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_EQ(user_abort_state, 2);
        EXPECT_EQ(receiver.controls().size(), 1u) << "the request is answered once";
    }
}

// The positions and then the zones of a step between two data sets: a stop
// ends the interpolation within abort_poll_work nodes or zones and leaves the
// zones after it undone.
TEST_F(SimulationDataStop, AStopWhileTheZonesAreInterpolatedLeavesTheRestUndone) {
    get_exodus_file_info(strip_path());
    get_exodus_connectivity(strip_path());
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    auto& grid = hydro_grid_module();
    allocate_r4_2d(grid.node_position, "node_position", "test", grid.num_nodes, 2, 0.0);
    engine_array<double, 2> density1{"density1"}, density2{"density2"}, position1{"position1"}, position2{"position2"};
    allocate_r8_2d(density1, "density1", "test", 1, strip_zones, 1.0);
    allocate_r8_2d(density2, "density2", "test", 1, strip_zones, 2.0);
    for (auto* position : {&position1, &position2}) {
        allocate_r8_2d(*position, "position", "test", grid.num_nodes, 2, 0.0);
        for (std::int32_t n = 1; n <= grid.num_nodes; ++n) {
            (*position)(n, 1) = (n - 1) % (strip_zones + 1);
            (*position)(n, 2) = n > strip_zones + 1 ? 1.0 : 0.0;
        }
    }
    allocate_r4_2d(plasma_material_density(), "material_density", "test", 1, strip_zones, 0.0);
    const std::int64_t positions = 2LL * grid.num_nodes;
    for (const std::int64_t request_at : {positions / 2, positions + strip_zones / 2}) {
        SCOPED_TRACE(request_at);
        clear_error();
        receiver.clear();
        const didevod::test::abort_after_work stop(request_at);
        {
            const abort_polled_reads reads;
            interpolate_zone_values(0.5, density1, density2, position1, position2);
        }
        ASSERT_TRUE(stop.request_made()) << "the nodes and zones interpolated count as work";
        EXPECT_LE(stop.work_after_request(), abort_poll_work + 1);
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_EQ(receiver.controls().size(), 1u) << "the request is answered once";
        EXPECT_EQ(plasma_material_density()(1, strip_zones), 0.0f) << "the last zone is left undone";
    }
}

// A data set is refused when no zone holds density; the search for one
// goes zone after zone until it finds one, over the whole mesh when the
// density lies in the last zones or nowhere: a stop ends it within
// abort_poll_work zones, answered once and without the refusal.
TEST_F(SimulationDataStop, AStopWhileTheZonesAreSearchedForDensityEndsTheSearch) {
    const struct {
        const char* data_set;
        std::int32_t dense_zones;  // the last ones
    } cases[] = {{"dense in its last zone only", 1}, {"with no density anywhere", 0}};
    hydro_input_settings().grid.input_data_type = 1;
    plasma_num_zones() = strip_zones;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data_set);
        clear_error();
        receiver.clear();
        allocate_r4_2d(plasma_material_density(), "material_density", "test", 1, strip_zones, 0.0);
        for (std::int32_t z = strip_zones - c.dense_zones + 1; z <= strip_zones; ++z)
            plasma_material_density()(1, z) = 1.0f;
        const didevod::test::abort_after_work stop(strip_zones / 2);
        bool present = true;
        {
            const abort_polled_reads reads;
            present = check_density_present("test", 1);
        }
        ASSERT_TRUE(stop.request_made()) << "the zones searched count as work";
        EXPECT_LE(stop.work_after_request(), abort_poll_work + 1);
        EXPECT_FALSE(present);
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_EQ(user_abort_state, 2);
        EXPECT_EQ(receiver.controls().size(), 1u) << "the request is answered once";
    }
}

// A display window's query of a variable reads its values, then copies
// them zone by zone to the window, within the window read's polled reading
// (as the start's, the request left pending): a stop in the copy ends it
// within abort_poll_work zones, leaves the last zones without their values
// and the read stopped.
TEST_F(SimulationDataStop, AStopWhileAQueryCopiesAVariablesValuesEndsTheCopy) {
    get_exodus_file_info(strip_path());
    get_exodus_connectivity(strip_path());
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    std::vector<double> values(strip_zones, -1.0);
    std::int32_t status = -1;
    std::int64_t whole = 0;
    {
        const didevod::test::abort_after_work meter;
        const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
        get_hydro_data(1, 1, values, status);
        whole = meter.work_done();
    }
    ASSERT_EQ(status, 0) << message();
    ASSERT_EQ(values.back(), 100.0);
    const struct {
        const char* stage;
        std::int64_t before_end;  // the work left when the request comes
    } cases[] = {{"the copy's first half", strip_zones / 2 + strip_zones / 4}, {"its second half", strip_zones / 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        clear_error();
        std::ranges::fill(values, -1.0);
        const didevod::test::abort_after_work stop(whole - c.before_end);
        bool stopped = false;
        {
            const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
            get_hydro_data(1, 1, values, status);
            stopped = reads.stopped();
        }
        ASSERT_TRUE(stop.request_made());
        EXPECT_LE(stop.work_after_request(), abort_poll_work);
        EXPECT_TRUE(stopped);
        EXPECT_NE(values.back(), 100.0) << "the last zone is left uncopied";
        EXPECT_TRUE(abort_request_pending());
    }
}

// The start of a run reads the mesh before the run's thread answers any
// request: a stop ends that read within a piece and a look, and is left
// pending for the run, with nothing posted.
TEST_F(SimulationDataStop, AStopWhileTheStartReadsTheMeshEndsTheReadAndLeavesTheRequestPending) {
    get_exodus_file_info(strip_path());
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const std::int64_t connectivity = 4LL * strip_zones;
    const std::int64_t piece = static_cast<std::int64_t>(didevod::hydro::values_per_read_piece);
    struct Case {
        const char* stage;
        std::int64_t request_at;
        std::int64_t largest_item;
    };
    const Case cases[] = {
        {"reading", connectivity / 2, piece},
        {"checking the node numbers", connectivity + connectivity / 2, 1},
        {"storing the zones", 2 * connectivity + connectivity / 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        clear_error();
        receiver.clear();
        const didevod::test::abort_after_work stop(c.request_at);
        bool stopped = false;
        {
            const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
            get_exodus_connectivity(strip_path());
            stopped = reads.stopped();
        }
        ASSERT_TRUE(stop.request_made());
        EXPECT_LE(stop.work_after_request(), abort_poll_work + c.largest_item);
        EXPECT_TRUE(stopped);
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_EQ(user_abort_state, 0) << "the request is left to the run";
        EXPECT_TRUE(abort_request_pending());
        EXPECT_TRUE(receiver.controls().empty());
    }
}

// The start's query zeros the lists it is given, reads the connectivity,
// then counts the node numbers of the zones and hands them over: each looks
// at the request by the entries, zones and nodes done, and leaves it pending.
TEST_F(SimulationDataStop, AStopWhileTheStartHandsTheConnectivityOverEndsItAndLeavesTheRequestPending) {
    get_exodus_file_info(strip_path());
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const std::int64_t zeroed = 8LL * strip_zones + strip_zones;
    const std::int64_t read_and_stored = zeroed + 3 * 4LL * strip_zones;
    struct Case {
        const char* stage;
        std::int64_t request_at;
        std::int64_t largest_item;
    };
    const Case cases[] = {
        {"zeroing the node numbers' list", 4LL * strip_zones, abort_poll_work},
        {"zeroing the node counts' list", 8LL * strip_zones + strip_zones / 2, abort_poll_work},
        {"counting the node numbers", read_and_stored + strip_zones / 2, 1},
        {"handing the node numbers over", read_and_stored + strip_zones + strip_zones / 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        clear_error();
        std::vector<std::int32_t> node_lists(8 * static_cast<std::size_t>(strip_zones), -1);
        std::vector<std::int32_t> node_counts(strip_zones, -1);
        std::int32_t status = -1;
        const didevod::test::abort_after_work stop(c.request_at);
        bool stopped = false;
        {
            const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
            get_hydro_connectivity(8, node_lists, node_counts, status);
            stopped = reads.stopped();
        }
        ASSERT_TRUE(stop.request_made());
        EXPECT_LE(stop.work_after_request(), abort_poll_work + c.largest_item);
        const auto zeroed_entries = std::ranges::count(node_lists, 0) + std::ranges::count(node_counts, 0);
        EXPECT_LE(zeroed_entries, c.request_at + abort_poll_work + c.largest_item) << "entries zeroed";
        EXPECT_TRUE(stopped);
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_EQ(user_abort_state, 0) << "the request is left to the run";
        EXPECT_TRUE(abort_request_pending());
    }
}

// The start's read of the file's sizes numbers the nodes and zones itself
// when the file has no number maps: that loop looks at the request by the
// entries numbered, and leaves it pending as the connectivity's read does.
TEST_F(SimulationDataStop, AStopWhileTheStartNumbersTheNodesAndZonesEndsTheReadAndLeavesTheRequestPending) {
    const std::int64_t nodes = 2LL * (strip_zones + 1);
    const struct {
        const char* map;
        std::int64_t request_at;
    } cases[] = {{"node_num_map", nodes / 2}, {"elem_num_map", nodes + strip_zones / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        clear_error();
        const didevod::test::abort_after_work stop(c.request_at);
        bool stopped = false;
        {
            const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
            get_exodus_file_info(strip_path());
            stopped = reads.stopped();
        }
        ASSERT_TRUE(stop.request_made());
        EXPECT_LE(stop.work_after_request(), abort_poll_work + 1);
        EXPECT_TRUE(stopped);
        EXPECT_FALSE(engine_error_state.error_flag) << message();
        EXPECT_EQ(user_abort_state, 0) << "the request is left to the run";
        EXPECT_TRUE(abort_request_pending());
    }
}

// Reads outside the run's reading of a mesh (the checking process, the
// display windows' queries) go to their end whatever the request, which
// they leave unanswered.
TEST_F(SimulationDataStop, ReadsOutsideTheRunsReadingOfAMeshIgnoreTheRequest) {
    SetAbortRequest(2);
    get_exodus_file_info(strip_path());
    get_exodus_connectivity(strip_path());
    SetAbortRequest(0);
    EXPECT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(user_abort_state, 0);
    EXPECT_TRUE(receiver.controls().empty());
    EXPECT_EQ(hydro_grid_module().node_indices_for_element(3, strip_zones), 2 * strip_zones + 2);
}

}  // namespace
