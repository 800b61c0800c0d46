/*
 * Checks the preparation of a run with GoogleTest: choosing the data sets around a time, turning
 * the run header into flags and an output prefix, normalising compositions, interpolating to a
 * step, and setting up the detector. The engine keeps its input, results and error state in
 * globals, so a test writes into them, calls one engine function and reads the globals back. That
 * makes order matter: state is reset first, counts are stored before arrays are allocated, and
 * array values come last. Calls to engine services are watched through a scripted seam or a
 * service observer, which shows how far a call got before it stopped.
 */
#include "engine/driver/run_parameters.h"

#include "engine/runtime/output_files.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_plasma.h"
#include "tests/engine/driver/driver_test_support.h"
#include "tests/support/recording_callbacks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace didevod::test {
namespace {

// One row of the table below: the data set times, the time looked up and the bracket expected for
// it. The indices in the bracket count from 1.
struct bracket_case {
    std::vector<double> times;
    double t;
    data_set_bracket expected;
};

TEST(DataSetBracket, ClampsOutsideTheDataAndWeighsInside)
{
    // Outside the data both indices name the nearest end and the weight is 0. Inside, the weight
    // is the share of the way from lower to upper: t = 3 between 2 and 4 gives (3 - 2) / (4 - 2) =
    // 0.5. A time equal to the last one keeps the interval {2, 3} with weight 1, and two equal
    // times must give weight 0 although their interval has no length to divide by.
    const bracket_case cases[] = {
        {{1, 2, 4}, 0.5, {1, 1, 0.0}}, {{1, 2, 4}, 5, {3, 3, 0.0}}, {{1, 2, 4}, 3, {2, 3, 0.5}},
        {{1, 2, 4}, 1, {1, 2, 0.0}},   {{1, 2, 4}, 4, {2, 3, 1.0}}, {{1}, 1, {1, 1, 0.0}},
        {{2, 2}, 2, {1, 2, 0.0}},
    };
    for (const bracket_case& c : cases) {
        SCOPED_TRACE(c.t);
        const data_set_bracket b =
            bracket_data_set_time(c.times.data(), static_cast<std::int32_t>(c.times.size()), c.t);
        EXPECT_EQ(b.lower, c.expected.lower);
        EXPECT_EQ(b.upper, c.expected.upper);
        EXPECT_EQ(b.weight, c.expected.weight);
    }
}

TEST(DataSetBracket, WeightReproducesTheTimeBetweenItsDataSets)
{
    const std::vector<double> times = {0.0, 1.0e-9, 3.0e-9, 3.5e-9, 8.0e-9};
    // The sweep starts below the first time and ends above the last, so both clamped ends are
    // covered along with intervals of unequal length.
    for (double t = -1.0e-9; t <= 9.0e-9; t += 0.37e-9) {
        const data_set_bracket b = bracket_data_set_time(times.data(), 5, t);
        ASSERT_GE(b.weight, 0.0);
        ASSERT_LE(b.weight, 1.0);
        // The bracket counts data sets from 1 and the vector from 0, hence the subtraction.
        const double t_low = times[static_cast<std::size_t>(b.lower - 1)];
        const double t_high = times[static_cast<std::size_t>(b.upper - 1)];
        const double clamped = std::clamp(t, times.front(), times.back());
        // Interpolating the two times with the weight must give back the time asked for, or the
        // nearest end when it lies outside. The tolerance is absolute and has to be tiny because
        // the times themselves are around 1e-9.
        EXPECT_NEAR(t_low + b.weight * (t_high - t_low), clamped, 1e-21) << t;
    }
}

class RunParameters : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_driver_state();
        fortran::capture_standard_output(&unit6_);
    }
    void TearDown() override
    {
        // The capture holds a pointer to unit6_, which is destroyed with the fixture, so it must
        // be released here.
        fortran::capture_standard_output(nullptr);
        set_service_observer(nullptr);
    }

    std::string unit6_;
    RecordingCallbacks receiver;
};

TEST_F(RunParameters, OutputPrefixEndsInOneSlash)
{
    // An empty directory becomes the current one, an existing slash is not doubled, and trailing
    // blanks are dropped before the slash is added.
    const std::pair<const char*, const char*> cases[] = {{"", "./"}, {"out", "out/"}, {"out/", "out/"},
                                                         {"runs/a   ", "runs/a/"}};
    for (const auto& [directory, prefix] : cases) {
        RunHeader& header = engine_input().run_header;
        // A fresh header keeps one case from leaving anything behind for the next, since strcpy
        // overwrites no more than the new text and its terminator.
        header = RunHeader{};
        std::strcpy(header.run_directory, directory);
        std::strcpy(header.run_name, "shot7  ");
        set_run_parameters();
        EXPECT_EQ(step_output().output_prefix, prefix);
        EXPECT_EQ(step_output().run_name, "shot7");
        EXPECT_FALSE(engine_error_state.error_flag);
    }
}

TEST_F(RunParameters, ABadRunModeIsRefusedAndTheFlagsAreCleared)
{
    // Set beforehand so that the last check can tell a cleared flag from one that was never set:
    // clearing has to happen even when the mode is refused.
    run_state().local_pops_computed = true;
    engine_input().run_header.run_mode = 4;
    set_run_parameters();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              " Fatal exception thrown in -set_run_parameters-:  Bad value for <run_mode>");
    EXPECT_FALSE(run_state().local_pops_computed);
}

// Two materials over two species; the second material holds no atoms.
void load_two_materials(double fraction_1, double fraction_2)
{
    module_atomic& atomic = atomic_module();
    module_plasma& plasma = plasma_module();
    // The allocation calls take no sizes, so the species and material counts must be in the
    // modules before them and the element values can be stored only afterwards.
    atomic.num_atomic_species = 2;
    alloc_initial_module_atomic();
    atomic.atomwt(1) = 1.008;
    atomic.atomwt(2) = 4.0026;
    plasma.num_materials = 2;
    alloc_init_arr_module_plasma();
    plasma.num_atoms_in_matr(1) = 2;
    plasma.num_atoms_in_matr(2) = 0;
    plasma.atomic_fraction_in_matr(1, 1) = fraction_1;
    plasma.atomic_fraction_in_matr(2, 1) = fraction_2;
    // Deliberately not a normalised fraction: a material without atoms must keep it as it is.
    plasma.atomic_fraction_in_matr(1, 2) = 3.0;
}

TEST_F(RunParameters, CompositionsAreNormalisedAndListed)
{
    // Material 1 sums to 4, so its fractions become 2 / 4 = 0.5 each. Material 2 has no atoms, so
    // it keeps 3.0 and is still listed.
    load_two_materials(2.0, 2.0);
    scripted_seam seam;
    input_hydro_and_atomic_data();
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(plasma_module().atomic_fraction_in_matr(1, 1), 0.5);
    EXPECT_EQ(plasma_module().atomic_fraction_in_matr(1, 2), 3.0);
    EXPECT_NE(unit6_.find("\nFractional Elemental Abundances For Each RH Material\n\nMaterial   Gas Species Index:\n"
                          " index        1          2\n"),
              std::string::npos)
        << unit6_;
    EXPECT_NE(unit6_.find("\n    1      0.5000000  0.5000000\n"), std::string::npos) << unit6_;
    EXPECT_NE(unit6_.find("\n    2      3.0000000  0.0000000\n"), std::string::npos) << unit6_;
    EXPECT_EQ(seam.count("read_atomic_data"), 1);
}

TEST_F(RunParameters, FractionsThatCannotBeNormalisedStopTheInput)
{
    // A zero sum, a negative sum and NaN. NaN compares false with everything, so a plain test for
    // a sum at or below zero would let it through.
    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        reset_driver_state();
        load_two_materials(bad, 0.0);
        scripted_seam seam;
        input_hydro_and_atomic_data();
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  " Exception thrown in -input_hydro_and_atomic_data-:   Sum of number fractions .le. 0 for "
                  "material #:             1");
        const double kept = plasma_module().atomic_fraction_in_matr(1, 1);
        // NaN is unequal even to itself, so that case needs isnan instead of a comparison.
        EXPECT_TRUE(std::isnan(bad) ? std::isnan(kept) : kept == bad) << "fractions left as they were";
        EXPECT_EQ(seam.count("read_atomic_data"), 0);
    }
}

TEST_F(RunParameters, AGasWithoutAtomicWeightStopsBeforeAnyFileIsRead)
{
    // The fractions are valid, which leaves the zero weight of species 2 as the reason for
    // stopping.
    load_two_materials(1.0, 1.0);
    atomic_module().atomwt(2) = 0.0;
    scripted_seam seam;
    input_hydro_and_atomic_data();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_TRUE(engine_error_state.trimmed_message().ends_with("Atomic weight .le. 0 for gas species #:             2"))
        << engine_error_state.trimmed_message();
    EXPECT_TRUE(seam.calls.empty());
}

// Gives the simulation steps and the hydro data sets the same three times, 1, 2 and 4, and notes
// whether a call gets as far as the interpolation service.
class TimeInterpolation : public RunParameters {
protected:
    void SetUp() override
    {
        RunParameters::SetUp();
        engine_array<double, 1>& grid = hydro_input_settings().time_dependent_sim_times;
        ASSERT_TRUE(grid.allocate("time_dependent_sim_times", 3));
        grid(1) = 1.0;
        grid(2) = 2.0;
        grid(3) = 4.0;
        module_hydro_times& times = hydro_times_module();
        ASSERT_TRUE(times.hydro_sim_times.allocate("hydro_sim_times", 3));
        times.hydro_sim_times(1) = 1.0;
        times.hydro_sim_times(2) = 2.0;
        times.hydro_sim_times(3) = 4.0;
        times.num_hydro_sim_times = 3;
        seam.on_enter = [this](std::string_view service) {
            if (service == "interpolate_hydro_data")
                interpolated = true;
        };
    }

    scripted_seam seam;
    bool interpolated = false;
};

TEST_F(TimeInterpolation, StepsUseTheMidpointOfTheirGridInterval)
{
    // Step 3 covers the interval from 2 to 4, whose midpoint is 3; the stored time index is the
    // lower data set of the bracket. Step 1 has no interval before it and takes the first time
    // itself.
    setup_tdep_temp_dens(3);  // t = 3: between data sets 2 and 3
    EXPECT_TRUE(interpolated);
    EXPECT_EQ(hydro_times_module().time_index, 2);
    setup_tdep_temp_dens(1);  // t = 1
    EXPECT_EQ(hydro_times_module().time_index, 1);
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(TimeInterpolation, StepsAndDataSetsOutsideTheirRangesAreRefused)
{
    // Steps count from 1 to 3 here, so 0 and 4 are the nearest values outside the range.
    const std::pair<std::int32_t, const char*> steps[] = {{0, "<step>"}, {4, "<step>"}};
    for (const auto& [step, name] : steps) {
        // SetUp runs once per test, so the flag is lowered by hand; otherwise the error of the
        // previous call would satisfy the check for this one.
        engine_error_state.error_flag = false;
        setup_tdep_temp_dens(step);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  std::string("Exception thrown in -setup_tdep_temp_dens-:  Bad value for ") + name);
    }
    engine_error_state.error_flag = false;
    // Step 2 is valid, so the refusal must come from the empty list of data sets.
    hydro_times_module().num_hydro_sim_times = 0;
    setup_tdep_temp_dens(2);
    EXPECT_TRUE(engine_error_state.trimmed_message().ends_with("Bad value for <num_data_sets>"));
    EXPECT_FALSE(interpolated);
}

TEST_F(TimeInterpolation, AFailedInterpolationIsReportedOnTheMainOutput)
{
    // The seam makes the interpolation service fail, and the report is then looked for in the
    // captured unit 6 text.
    seam.fault = {"interpolate_hydro_data", fault_kind::error, 1, 1, "interpolation failed"};
    setup_tdep_temp_dens(2);
    EXPECT_NE(unit6_.find("\nException reported in -setup_tdep_temp_dens-: \n\n"), std::string::npos) << unit6_;
}

// A square of side x side pixels at the detector position, viewed by the
// given projection.
void store_square_detector(std::int32_t projection, const los_point& detector, const los_point& viewing,
                           std::int32_t side)
{
    detector_settings_type& settings = detector_settings();
    // Starts from default settings so that nothing carries over from a detector stored earlier.
    // The pixel counts and projection must be in place before the arrays are allocated at the end.
    settings = detector_settings_type{};
    settings.num_pixels_x = settings.num_pixels_y = side;
    settings.num_image_x_pts = settings.num_image_y_pts = side;
    settings.image_dx = settings.image_dy = 1.0;
    settings.vertical_of_image_aligns_with = -1;
    settings.bragg_angle_deg = 45.0;
    settings.crystal_radius_cm = 20.0;
    backlighter_settings().num_radial_points = 1;
    backlighter_settings().num_azimuthal_points = 1;
    backlighter_settings().crystal_orientation = 0;
    detector_values_type& det = detector_values();
    det.image_projection_type = projection;
    det.detector_shape = 0;
    det.detector_position = detector;
    det.center_of_projection = viewing;
    allocate_los_param_arrays();
}

void store_one_pixel_detector(std::int32_t projection, const los_point& detector, const los_point& viewing)
{
    store_square_detector(projection, detector, viewing, 1);
}

TEST(DetectorDistances, FollowTheProjection)
{
    reset_driver_state();
    for (const std::int32_t projection : {0, 2}) {
        // The detector lies sqrt(3 * 3 + 4 * 4) = 5 from the origin and 3 from the centre of
        // projection, so the two distances cannot be mistaken for each other.
        store_one_pixel_detector(projection, {3.0, 4.0, 0.0}, {0.0, 4.0, 0.0});
        init2();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_EQ(run_state().distance_to_detector, 5.0);
        EXPECT_EQ(run_state().detector_view_distance, 3.0);
    }
    // The crystal at the origin, the detector 10 cm away, 45 degrees and a
    // 20 cm radius: the image source point lies 1 / (2 / (20 sin 45) - 1 / 10)
    // and the backlighter 20 sin 45 from the crystal.
    store_one_pixel_detector(3, {10.0, 0.0, 0.0}, {0.0, 0.0, 0.0});
    init2();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    // About 24.142 cm, which makes the expected distances about 34.142 and 24.142. sqrt(0.5)
    // stands for sin 45.
    const double image_source = 1.0 / (2.0 / (20.0 * std::sqrt(0.5)) - 0.1);
    EXPECT_NEAR(run_state().distance_to_detector, 10.0 + image_source, 1e-8);
    EXPECT_NEAR(run_state().detector_view_distance, 10.0 + 20.0 * std::sqrt(0.5), 1e-8);

    detector_values().image_projection_type = 4;
    init2();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -init2-:  Bad value for <image_projection_type>");
}

// An abort asked for as the lines of sight start to be placed ends the
// set-up at its first look: the run is answered as aborted, no pixel is
// placed and nothing after the placing runs.
TEST(DetectorSetUp, AnAbortDuringThePlacingOfTheLinesOfSightEndsTheSetUp)
{
    reset_driver_state();
    RecordingCallbacks receiver;
    // Pairs the abort request with the code expected in the control message: request 1 is answered
    // with 4, request 2 with 5.
    for (const auto& [request, code] : {std::pair{1, 4}, std::pair{2, 5}}) {
        SCOPED_TRACE(request);
        receiver.clear();
        // Both the recorded abort state and the pending request are cleared, or the second round
        // would begin already aborted.
        user_abort_state = 0;
        SetAbortRequest(0);
        store_square_detector(0, {3.0, 4.0, 0.0}, {0.0, 4.0, 0.0}, 64);
        std::vector<std::string> entered;
        // Records the services entered and raises the request at the moment placing begins, so the
        // abort arrives during the set-up and not before it.
        set_service_observer([&, request = request](std::string_view service) {
            entered.emplace_back(service);
            if (service == "set_los_grid_positions")
                SetAbortRequest(request);
            return true;
        });
        init2();
        // The observer refers to variables of this round, so it is removed before they go out of
        // scope.
        set_service_observer(nullptr);
        EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_EQ(user_abort_state, request);
        ASSERT_EQ(receiver.controls().size(), 1u);
        EXPECT_EQ(receiver.controls().front().kind_or_code, code);
        EXPECT_EQ(entered, std::vector<std::string>{"set_los_grid_positions"}) << "the set-up went on";
        const detector_values_type& det = detector_values();
        // The detector stands at 3 along the first axis, so a first coordinate still at 0 shows a
        // pixel that was not placed.
        for (std::int32_t i = 1; i <= det.num_los; ++i)
            ASSERT_EQ(det.pos_det_grid(1, i), 0.0) << "pixel " << i << " was placed";
    }
    // This test has no fixture to tidy up after it, and a request left in the globals would reach
    // later tests.
    SetAbortRequest(0);
    user_abort_state = 0;
}

}  // namespace
}  // namespace didevod::test
