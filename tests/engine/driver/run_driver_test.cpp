/*
 * Drives whole initialisations and time steps through a scripted seam that records which services
 * are entered and can make one of them fail, and checks the posts, files and state that result. A
 * test picks a run_kind, prepare sets its switches and geometry and clears the records, and run or
 * a direct call of the entry performs the step. The posts held by receiver are turned into event
 * values for comparison, and seam.calls tells which computations ran. Engine state is global, so
 * loops that need a fresh start call reset_driver_state, and abort requests are cleared by hand.
 */
#include "engine/driver/run_driver.h"

#include "engine/driver/intersected_zones.h"
#include "engine/kinetics/continuum_lowering.h"
#include "engine/kinetics/population_file.h"
#include "engine/kinetics/population_stores.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/output_files.h"
#include "engine/state/active_atomic_model.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_population_stores.h"
#include "tests/engine/driver/driver_test_support.h"
#include "tests/engine/state/vector_registers_test_support.h"
#include "tests/support/file_text.h"
#include "tests/support/recording_callbacks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace didevod::test {
namespace {

constexpr int information = 1100;
constexpr int control = 1101;

// One recorded post. Equality covers the four fields, so an expected list also fixes the texts and
// values; value is -1 in the posts expected without a number.
struct event {
    int type;
    int kind;
    std::string text;
    int value;
    bool operator==(const event&) const = default;
};

// GoogleTest finds this operator by argument type and uses it in failure messages: info(11, "", 2)
// prints as I11 "" (2).
std::ostream& operator<<(std::ostream& out, const event& e)
{
    return out << (e.type == information ? "I" : "C") << e.kind << " \"" << e.text << "\" (" << e.value << ")";
}

event info(int kind, std::string text = "", int value = -1)
{
    return {information, kind, std::move(text), value};
}

// In the tests below code 6 carries an error message and 3 ends a completed step. The others end
// work early: 1 the simulation and 2 the step after an error, 4 the step and 5 the simulation at
// the user's request.
event ctl(int code, std::string text, int value)
{
    return {control, code, std::move(text), value};
}

// Each value names a setup made by prepare; the two time-dependent kinds differ only in the
// spectrum argument that run passes on.
enum class run_kind { lte, local, nonlocal, tdep_spectrum, tdep_no_spectrum };

class RunDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_driver_state();
        load_hydrogen_model();
        alloc_photon_energy_grid();
        num_photon_energies = 3;
        for (std::int32_t i = 1; i <= 3; ++i)
            photon_grid_module().photen(i) = 1000.0 * i;
        set_banner_clock(&fixed_banner_time);
        // The detector store reports the pixel count while the input is stored.
        seam.on_enter = [](std::string_view service) {
            if (service == "store_workspace_input")
                PostInfoMessageInt(18, "", detector_values().num_los);
        };
    }

    void TearDown() override
    {
        // An abort request left behind by a fault case could stop the steps of the next test.
        SetAbortRequest(0);
        set_banner_clock(nullptr);
        fortran::close_all_units();
    }

    // Four zones; line of sight 1 crosses zones 2 and 3, both computed by
    // the kinetics.
    void use_two_intersected_zones()
    {
        plasma_module().num_zones = 4;
        use_parallel_lines_of_sight(1);
        scripted::crossings().lines[1] = {{2, 3}, 0, ""};
        hold_dca_material_in({2, 3});
    }

    // The grid has 1, 2 and 4 ns but the hydro table only 1 and 4 ns, so step 2 falls between two
    // table times.
    void use_time_grid()
    {
        hydro_input_settings().time_dependent_run = 1;
        engine_array<double, 1>& grid = hydro_input_settings().time_dependent_sim_times;
        ASSERT_TRUE(grid.allocate("time_dependent_sim_times", 3));
        grid(1) = 1.0e-9;
        grid(2) = 2.0e-9;
        grid(3) = 4.0e-9;
        module_hydro_times& times = hydro_times_module();
        ASSERT_TRUE(times.hydro_sim_times.allocate("hydro_sim_times", 2));
        times.hydro_sim_times(1) = 1.0e-9;
        times.hydro_sim_times(2) = 4.0e-9;
        times.num_hydro_sim_times = 2;
    }

    // Adds the switches of one kind and turns none off, so a second call for another kind needs
    // reset_driver_state first.
    void prepare(run_kind kind)
    {
        run_switches_type& switches = run_switches();
        switch (kind) {
        case run_kind::lte: break;
        case run_kind::local:
            switches.keep_local_populs = true;
            use_two_intersected_zones();
            break;
        case run_kind::nonlocal:
            switches.nonlocal_dca_population_model = 1;
            switches.photoexcitation_model = 2;
            switches.photoionization_model = 101;
            plasma_module().num_zones = 4;
            break;
        case run_kind::tdep_spectrum:
        case run_kind::tdep_no_spectrum:
            switches.keep_local_populs = true;
            switches.tdep_populations = true;
            use_two_intersected_zones();
            use_time_grid();
            // In a time-dependent run the zones are the union over the whole grid, so they are
            // found once here, before the first step.
            find_all_intersected_zones();
            ASSERT_FALSE(engine_error_state.error_flag);
            break;
        }
        // The zone search above enters services too; clearing the records here leaves the tests
        // with what the step itself does.
        seam.calls.clear();
        receiver.clear();
    }

    void run(run_kind kind)
    {
        // Time-dependent kinds run index 2 and the others index 3; the expected posts carry the
        // same number.
        if (kind == run_kind::tdep_spectrum || kind == run_kind::tdep_no_spectrum)
            run_tdep_time_step(2, kind == run_kind::tdep_spectrum ? 1 : 0);
        else
            run_time_step(3);
    }

    std::vector<event> events() const
    {
        std::vector<event> list;
        for (const RecordedPost& post : receiver.posts())
            list.push_back({post.event_type, post.kind_or_code, post.text, post.value1});
        return list;
    }

    // The last n events, or every event when there are fewer.
    std::vector<event> last_events(std::size_t n) const
    {
        const std::vector<event> list = events();
        return {list.end() - static_cast<std::ptrdiff_t>(std::min(n, list.size())), list.end()};
    }

    // Text and value are ignored here, unlike in the comparison of whole events.
    int count_of(int type, int kind) const
    {
        const std::vector<event> list = events();
        return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const event& e) {
            return e.type == type && e.kind == kind;
        }));
    }

    // The events from the first of kind `from` to the first of kind `to`
    // (both excluded).
    std::vector<event> events_between(const event& from, const event& to) const
    {
        const std::vector<event> list = events();
        const auto begin = std::find(list.begin(), list.end(), from);
        const auto end = std::find(begin, list.end(), to);
        // A missing marker gives an empty list, the same as two adjacent markers.
        if (begin == list.end() || end == list.end())
            return {};
        return {begin + 1, end};
    }

    static bool any_unit_open()
    {
        // The whole range of units is scanned, so a unit opened by a called service and left open
        // counts too.
        for (int unit = fortran::first_unit; unit <= fortran::last_unit; ++unit)
            if (fortran::unit_is_open(unit))
                return true;
        return false;
    }

    step_directory directory;
    RecordingCallbacks receiver;
    scripted_seam seam;
    scripted::line_geometry_installed geometry;
};

TEST_F(RunDriver, InitialisationReportsItsStartThePixelCountAndItsSuccess)
{
    // Starts at a value that is neither success, 0, nor failure, 1, so the check shows that the
    // call stored its result.
    std::int32_t status = -1;
    initialize_simulation(3, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(events(), (std::vector<event>{info(30, "Initializing... "), info(18, "", 1),
                                            info(37, "Initialization successful.")}));
    EXPECT_EQ(current_time_index, 3);
    EXPECT_FALSE(any_unit_open());
}

TEST_F(RunDriver, SteadyStateLteStepReportsEveryPhaseInOrder)
{
    run_time_step(3);
    EXPECT_EQ(events(), (std::vector<event>{
                            info(4, "Simulation started for time index ", 3),
                            info(1, "Getting simulation data"),
                            info(1, "Initializing atomic data"),
                            info(29, "", 5),
                            info(7),
                            info(1, "Initializing the spectrum"),
                            info(20, "", 3),
                            info(1, "Computing the image..."),
                            info(13, "", 1),
                            info(5, "Simulation completed for time index ", 3),
                            ctl(3, "", -1),
                        }));
    EXPECT_FALSE(any_unit_open());
    EXPECT_TRUE(std::filesystem::exists("run_0003.ilo"));
}

TEST_F(RunDriver, PopulationSwitchesReplaceTheLteReport)
{
    prepare(run_kind::local);
    run_time_step(3);
    // The posts of kind 11 count places in the list of intersected zones, so zones 2 and 3 appear
    // as 1 and 2.
    EXPECT_EQ(events_between(info(29, "", 5), info(1, "Initializing the spectrum")),
              (std::vector<event>{info(1, "Calculating local populations"), info(21, "", 1), info(22, "", 2),
                                  info(11, "", 1), info(11, "", 2)}));
    EXPECT_EQ(seam.count("calc_pops_n_elec_dens"), 2);

    reset_driver_state();
    prepare(run_kind::nonlocal);
    run_switches().write_heatcool_rates = true;
    run_time_step(3);
    // Non-local populations cover the four zones of the plasma, where the local phase covers the
    // two crossed ones, hence 4 instead of 2 in kind 22.
    EXPECT_EQ(
        events_between(info(29, "", 5), info(1, "Initializing the spectrum")),
        (std::vector<event>{info(1, "Calculating non local populations"), info(21, "", run_state().num_tdep_pop_times),
                            info(22, "", 4), info(1, "Calculating radiative heating and cooling rates")}));
    EXPECT_EQ(seam.count("compute_nonlocal_dca_populs"), 1);
    EXPECT_EQ(seam.count("calc_heatcool_rates"), 1);
}

// A population file read in the non-local phase leaves spectral groups in
// dca_zone_populs: the heating and cooling rates then run in the spectral
// model, which the spectrum phase makes active next anyway.
TEST_F(RunDriver, HeatingAndCoolingReadFilePopulationsInTheSpectralModel)
{
    for (const bool read_from_file : {true, false}) {
        SCOPED_TRACE(read_from_file);
        reset_driver_state();
        prepare(run_kind::nonlocal);
        module_population_stores& stores = population_stores_module();
        stores.dca_zone_populs.associate(stores.dca_zone_populs_group_pop);
        run_switches().write_heatcool_rates = true;
        // Starts at the opposite of the expected result, so the check below fails if the rates
        // service is not entered.
        bool spectral_model_active = !read_from_file;
        seam.on_enter = [&](std::string_view service) {
            const module_atomic& a = atomic_module();
            // Plays the part of a population file read in this phase by pointing the zone
            // populations at the spectral groups.
            if (service == "compute_nonlocal_dca_populs" && read_from_file)
                stores.dca_zone_populs.associate(stores.dca_zone_populs_group_spec);
            if (service == "calc_heatcool_rates")
                spectral_model_active = a.energy.is_associated_with(a.energy_group_spec);
        };
        run_time_step(3);
        EXPECT_EQ(spectral_model_active, read_from_file);
        EXPECT_EQ(seam.count("calc_heatcool_rates"), 1);
        // The hook holds references to variables of this pass of the loop and must not outlive
        // them.
        seam.on_enter = nullptr;
    }
}

TEST_F(RunDriver, LocalRunOfTheSecondMethodCapsPhotoTransitionRatiosAtAThousand)
{
    // Level 2 nearly dissolved: its ratio to level 1 would be 1e8 gl/gu.
    for (const std::int32_t model : {0, 1}) {
        // Both models get the same occupation values, so the outcome does not depend on which one
        // is active when the ratio is taken.
        set_active_atomic_model(model);
        atomic_module().ocprob(1) = 1.0;
        atomic_module().ocprob(2) = 1.0e-8;
    }
    std::vector<double> ratios;
    seam.on_enter = [&](std::string_view service) {
        if (service == "calc_pops_n_elec_dens")
            ratios.push_back(get_photo_trans_pop_ratio(1, 0));
    };
    std::int32_t status = -1;
    initialize_simulation(3, status);
    ASSERT_EQ(status, 0);
    prepare(run_kind::local);
    run_switches().popul_soln_method = 2;
    run_time_step(3);
    // With 2/8 = 0.25 the capped ratio is 1000 * 0.25 = 250, where 1e8 * 0.25 would give 2.5e7
    // without the cap. Two entries are expected, one for each crossed zone.
    const double gl_over_gu = 2.0 / 8.0;
    EXPECT_EQ(ratios, (std::vector<double>{1000.0 * gl_over_gu, 1000.0 * gl_over_gu}));
}

TEST_F(RunDriver, NonLocalPhaseReleasesTheTransferWorkArraysOfItsGeometry)
{
    prepare(run_kind::nonlocal);
    // This switch selects which release service runs: the 2dxy one once, the 2drz and 2dpi ones
    // not at all.
    kinetics_settings().use_scrt_2dxy = true;
    run_time_step(3);
    EXPECT_EQ(seam.count("dealloc_scrt_2dxy"), 1);
    EXPECT_EQ(seam.count("dealloc_scrt_2drz") + seam.count("dealloc_scrt_2dpi"), 0);
    EXPECT_FALSE(run_state().nonlocal_phase_active);
}

TEST_F(RunDriver, NonLocalPhaseNeedsNonLocalPhotoRates)
{
    prepare(run_kind::nonlocal);
    run_switches().photoexcitation_model = 1;
    run_switches().photoionization_model = 0;
    run_time_step(3);
    EXPECT_EQ(events().back(), ctl(2, "Timestep Aborted.", 3));
    EXPECT_EQ(seam.count("init_nonlocal_dca_params"), 0);
    // Either setting alone is enough: photoexcitation model 2 or photoionization model 101 lets
    // the step complete, while the pair 1 and 0 above is refused before the non-local parameters
    // are set up.
    for (const auto& [excitation, ionization] : {std::pair{2, 0}, std::pair{1, 101}}) {
        reset_driver_state();
        prepare(run_kind::nonlocal);
        run_switches().photoexcitation_model = excitation;
        run_switches().photoionization_model = ionization;
        run_time_step(3);
        EXPECT_EQ(events().back(), ctl(3, "", -1));
    }
}

TEST_F(RunDriver, LocalPopulationsFoundInAFileAreNotComputed)
{
    prepare(run_kind::local);
    run_time_step(3);
    // The step's populations saved as an earlier run of this index would have.
    write_populations(population_kind_local);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    seam.calls.clear();
    receiver.clear();
    run_time_step(3);
    EXPECT_EQ(events_between(info(22, "", 2), info(1, "Initializing the spectrum")),
              (std::vector<event>{info(11, "", 2)}));
    EXPECT_EQ(seam.count("calc_pops_n_elec_dens"), 0);
    EXPECT_TRUE(run_state().local_pops_ready);
}

TEST_F(RunDriver, LocalZonesAreStoredRowByRow)
{
    prepare(run_kind::local);
    run_time_step(3);
    const module_population_stores& storage = population_stores_module();
    ASSERT_TRUE(storage.stored_local_pop.is_associated_with(storage.stored_local_pop_group_pop));
    // The store has a row per crossed zone, 2 here, not one for each of the 4 plasma zones.
    ASSERT_EQ(storage.stored_local_pop_group_pop.extent(2), 2);
    EXPECT_TRUE(run_state().local_pops_ready);

    // A later step of a run that keeps its store: the rows computed again
    // (the kinetics kept from running leaves zeros) replace the old ones.
    run_state().local_pops_computed = true;
    // 7.0 marks rows that were not written again, since the rewritten ones hold 0.0.
    population_stores_module().stored_local_pop_group_pop.fill(7.0);
    population_stores_module().stored_local_e_dens.fill(7.0);
    run_time_step(3);
    for (std::int32_t z = 1; z <= 2; ++z) {
        EXPECT_EQ(storage.stored_local_e_dens(z), 0.0);
        for (std::int32_t l = 1; l <= 5; ++l)
            EXPECT_EQ(storage.stored_local_pop_group_pop(l, z), 0.0);
    }
    // The count covers both steps, so the second one reused the store of the first.
    EXPECT_EQ(seam.count("allocate_popul_storage_arrays"), 1);
}

TEST_F(RunDriver, TimeDependentStepsStartFromLteOnceAndKeepTheirPopulations)
{
    prepare(run_kind::tdep_spectrum);
    run_tdep_time_step(1, 1);
    EXPECT_EQ(events_between(info(29, "", 5), info(1, "Calculating local populations")),
              (std::vector<event>{info(1, "Initializing populations to LTE for time 1")}));
    // On the first step there is no earlier time, so both entries hold 1 ns. The second step keeps
    // 1 ns in entry 1 and puts its own 2 ns in entry 2.
    EXPECT_EQ(run_state().tdep_pop_simulation_time(1), 1.0e-9);
    EXPECT_EQ(run_state().tdep_pop_simulation_time(2), 1.0e-9);
    EXPECT_EQ(run_state().num_tdep_pop_times, 1);
    EXPECT_TRUE(run_state().local_pops_computed);
    EXPECT_EQ(seam.count("allocate_popul_storage_arrays"), 1);

    // Only the posts are cleared; seam.calls runs on, so the allocation count below is for both
    // steps together.
    receiver.clear();
    run_tdep_time_step(2, 1);
    EXPECT_TRUE(events_between(info(29, "", 5), info(1, "Calculating local populations")).empty());
    EXPECT_EQ(run_state().tdep_pop_simulation_time(1), 1.0e-9);
    EXPECT_EQ(run_state().tdep_pop_simulation_time(2), 2.0e-9);
    // The storage of step 1 is kept.
    EXPECT_EQ(seam.count("allocate_popul_storage_arrays"), 1);
    EXPECT_EQ(events().back(), ctl(3, "", -1));
}

TEST_F(RunDriver, TimeDependentNonLocalStepMarksItsPopulationsComputed)
{
    prepare(run_kind::nonlocal);
    use_time_grid();
    run_tdep_time_step(1, 1);
    EXPECT_TRUE(run_state().nonlocal_pops_computed);
    EXPECT_EQ(seam.count("init_pops_for_all_zones"), 1);
    run_tdep_time_step(2, 1);
    EXPECT_EQ(seam.count("update_dca_zone_elec_dens"), 1);
    EXPECT_TRUE(
        population_stores_module().dca_zone_populs.is_associated_with(population_stores_module().dca_zone_populs_group_pop));
}

// The thread that calls the engine may come with its vector registers half
// in use (left so by library code), which slows all the arithmetic of a step:
// the services each entry of the engine enters while they are in use.
std::vector<std::string> services_entered_with_vector_registers_in_use(scripted_seam& seam,
                                                                      const std::function<void()>& entry)
{
    std::vector<std::string> entered_in_use;
    seam.on_enter = [&](std::string_view service) {
        if (upper_vector_registers_in_use()) entered_in_use.emplace_back(service);
    };
    seam.calls.clear();
    // The registers are put in use directly before the entry, after the setup above, because code
    // in between could clear them again.
    leave_upper_vector_registers_in_use();
    entry();
    clear_upper_vector_registers();
    // The hook refers to the local list, so it is removed before the function returns.
    seam.on_enter = nullptr;
    // Without this an entry that reaches no service would give an empty list and look like a
    // success.
    EXPECT_GT(seam.calls.size(), 0u);
    return entered_in_use;
}

TEST_F(RunDriver, InitialisationAndStepsRunWithTheUpperHalvesOfTheVectorRegistersUnused)
{
    if (!upper_vector_registers_observable()) GTEST_SKIP() << "the processor does not report the state";
    std::int32_t status = -1;
    const auto none = std::vector<std::string>{};
    EXPECT_EQ(services_entered_with_vector_registers_in_use(seam, [&] { initialize_simulation(3, status); }), none);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(services_entered_with_vector_registers_in_use(seam, [] { run_time_step(3); }), none);
}

TEST_F(RunDriver, TimeDependentStepsRunWithTheUpperHalvesOfTheVectorRegistersUnused)
{
    if (!upper_vector_registers_observable()) GTEST_SKIP() << "the processor does not report the state";
    prepare(run_kind::tdep_spectrum);
    EXPECT_EQ(services_entered_with_vector_registers_in_use(seam, [] { run_tdep_time_step(1, 1); }),
              std::vector<std::string>{});
}

TEST_F(RunDriver, StepWithoutSpectrumWritesTheModelAndOnlyTheSimulationTime)
{
    prepare(run_kind::tdep_no_spectrum);
    hydro_times_module().hydro_sim_time = 1.5e-9;
    run_tdep_time_step(2, 0);
    EXPECT_EQ(events().back(), ctl(3, "", -1));
    EXPECT_FALSE(any_unit_open());

    const std::string sim = ReadFileText("run_0002.sim");
    const std::string header = "#  File format type:   1\n#\nDomain decomposition used:   0\n";
    // The whole file is compared, so the filter section that a spectrum step writes must be absent
    // as well.
    EXPECT_EQ(sim, header + "# Simulation properties\ntime = 1.50000000E-09\n");
    for (const char* absent : {"run_0002.sis", "run_0002.dti", "run_0002.ods", "run_0002.ilo"})
        EXPECT_FALSE(std::filesystem::exists(absent)) << absent;
    EXPECT_EQ(ReadFileText("run_0002.log").find("TIMING STATISTICS"), std::string::npos);
    EXPECT_NE(ReadFileText(directory.run_path() / "run.etd").find("# Number of transitions =       4"),
              std::string::npos);
}

TEST_F(RunDriver, MainOutputNamesTheModelFilesAndEndsWithTheSummaries)
{
    run_time_step(3);
    const std::string log = ReadFileText("run_0003.log");
    EXPECT_NE(log.find("Atomic model file for igas #  1 = h_model.atm"), std::string::npos);
    EXPECT_NE(log.find("TOTAL FLUX AT DETECTOR (space- and time-integrated) =  0.0000E+00  erg/cm2/s"),
              std::string::npos);
    EXPECT_NE(log.find("************ TIMING STATISTICS ****************"), std::string::npos);
    EXPECT_LT(log.find("Atomic model file"), log.find("TOTAL FLUX"));
}

// One row of the fault table: a run of the given kind whose service faults
// the first time it is entered.
struct fault_row {
    run_kind kind;
    fault_kind fault;
};

// These names become part of test names, in which GoogleTest allows letters, digits and
// underscores.
std::string kind_name(run_kind kind)
{
    switch (kind) {
    case run_kind::lte: return "lte";
    case run_kind::local: return "local";
    case run_kind::nonlocal: return "nonlocal";
    case run_kind::tdep_spectrum: return "tdep_spectrum";
    case run_kind::tdep_no_spectrum: return "tdep_no_spectrum";
    }
    return "";
}

std::string fault_name(fault_kind fault)
{
    switch (fault) {
    case fault_kind::error: return "error";
    case fault_kind::abort_step: return "abort_step";
    case fault_kind::abort_run: return "abort_run";
    case fault_kind::none: break;
    }
    return "none";
}

// GoogleTest calls this to show a row in its messages instead of the bytes of the struct.
void PrintTo(const fault_row& row, std::ostream* out)
{
    *out << kind_name(row.kind) << " " << fault_name(row.fault);
}

// Keeps the RunDriver fixture and adds the row as the test parameter.
class PhaseFaults : public RunDriver, public ::testing::WithParamInterface<fault_row> {};

// Every service a run of the kind enters, in order, with repeats: each is
// faulted in turn, at each of its occurrences, and the run must end at once
// with its one report and no unit open.
TEST_P(PhaseFaults, EndTheStepWithOneReportAndNoUnitOpen)
{
    const fault_row row = GetParam();
    prepare(row.kind);
    const int index = row.kind == run_kind::tdep_spectrum || row.kind == run_kind::tdep_no_spectrum ? 2 : 3;
    run(row.kind);
    ASSERT_EQ(events().back(), ctl(3, "", -1)) << "the unfaulted run completes";
    // Copied because prepare clears seam.calls in each pass below, while the loop still walks the
    // list.
    const std::vector<std::string> services = seam.calls;
    // A short list would make the loop below prove little.
    ASSERT_GE(services.size(), 15u);

    std::map<std::string, int> occurrences;
    for (const std::string& service : services) {
        // A service entered twice, such as calc_pops_n_elec_dens in the local kind, is faulted at
        // #1 in one pass and at #2 in a later one.
        const int occurrence = ++occurrences[service];
        SCOPED_TRACE(kind_name(row.kind) + ": " + service + " #" + std::to_string(occurrence));
        reset_driver_state();
        load_hydrogen_model();
        num_photon_energies = 3;
        prepare(row.kind);
        // Set after prepare, because for the time-dependent kinds prepare enters services itself
        // and could use up the fault or shift the occurrence count.
        seam.fault = {service, row.fault, occurrence, 9999, "Exception thrown in -" + service + "-:  failed"};
        run(row.kind);

        const std::vector<event> list = events();
        ASSERT_GE(list.size(), 2u);
        EXPECT_EQ(count_of(control, 3), 0);
        EXPECT_EQ(count_of(information, 5), 0);
        EXPECT_FALSE(any_unit_open());
        // An error leaves two posts, its message and the end of the step. A user abort leaves one,
        // which carries the time index for a step and -1 for the run.
        switch (row.fault) {
        case fault_kind::error:
            EXPECT_EQ(list[list.size() - 2], ctl(6, seam.fault.text, index));
            EXPECT_EQ(list.back(), ctl(2, "Timestep Aborted.", index));
            EXPECT_EQ(count_of(control, 2), 1);
            break;
        case fault_kind::abort_step:
            EXPECT_EQ(list.back(), ctl(4, "Timestep aborted by user.", index));
            EXPECT_EQ(count_of(control, 4), 1);
            break;
        case fault_kind::abort_run:
            EXPECT_EQ(list.back(), ctl(5, "Simulation aborted by user.", -1));
            EXPECT_EQ(count_of(control, 5), 1);
            break;
        case fault_kind::none: break;
        }
        // The request is global and could stop the next pass before it reaches the service to be
        // faulted.
        SetAbortRequest(0);
    }
}

std::vector<fault_row> all_fault_rows()
{
    std::vector<fault_row> rows;
    // Five kinds by three faults give 15 rows; fault_kind::none is left out because the test makes
    // its own unfaulted run.
    for (const run_kind kind : {run_kind::lte, run_kind::local, run_kind::nonlocal, run_kind::tdep_spectrum,
                                run_kind::tdep_no_spectrum})
        for (const fault_kind fault : {fault_kind::error, fault_kind::abort_step, fault_kind::abort_run})
            rows.push_back({kind, fault});
    return rows;
}

std::string row_name(const ::testing::TestParamInfo<fault_row>& info)
{
    return kind_name(info.param.kind) + "_" + fault_name(info.param.fault);
}

INSTANTIATE_TEST_SUITE_P(EveryService, PhaseFaults, ::testing::ValuesIn(all_fault_rows()), row_name);

// An abort request that arrives while an item of a loop is computed stops
// the loop before its next item.
TEST_F(RunDriver, LoopsStopBeforeTheItemAfterAnAbortRequest)
{
    struct loop_case {
        const char* service;
        int progress_kind;
    };
    for (const loop_case& c : {loop_case{"calc_pops_n_elec_dens", 11}, loop_case{"calc_los_props", 13}}) {
        SCOPED_TRACE(c.service);
        reset_driver_state();
        prepare(run_kind::local);
        // Three crossed zones and three lines of sight give both loops an item after the second,
        // where the request arrives. They replace the two zones set by prepare.
        scripted::crossings().lines[1] = {{1, 2, 3}, 0, ""};
        hold_dca_material_in({1, 2, 3});
        use_parallel_lines_of_sight(3);
        seam.fault = {c.service, fault_kind::abort_step, 2};
        run_time_step(3);
        EXPECT_EQ(seam.count(c.service), 2);
        // The request arrives in item 2. The zone loop has posted its progress once by then, the
        // line-of-sight loop twice.
        EXPECT_EQ(count_of(information, c.progress_kind), c.progress_kind == 11 ? 1 : 2);
        EXPECT_EQ(events().back(), ctl(4, "Timestep aborted by user.", 3));
        EXPECT_EQ(count_of(control, 4), 1);
        if (c.progress_kind == 11) {
            EXPECT_FALSE(run_state().local_pops_ready) << "the zones after the abort are missing";
        }
        SetAbortRequest(0);
    }
}

TEST_F(RunDriver, ANewRunForgetsThePopulationsOfTheLastOne)
{
    // The state an earlier run could leave; keeping it would let the new run take old populations
    // for its own.
    run_state().nonlocal_pops_computed = true;
    run_state().local_pops_computed = true;
    run_state().local_pops_ready = true;
    run_switches().keep_local_populs = true;
    set_application_mode(1, 0, 500);
    EXPECT_FALSE(run_state().nonlocal_pops_computed);
    EXPECT_FALSE(run_state().local_pops_computed);
    EXPECT_FALSE(run_state().local_pops_ready);
    EXPECT_FALSE(run_switches().keep_local_populs);
}

TEST_F(RunDriver, AStoreFailureEndsTheWholeRun)
{
    seam.fault = {"store_workspace_input", fault_kind::error, 1, 9999, "Exception thrown in -store-:  bad"};
    std::int32_t status = 0;
    initialize_simulation(3, status);
    EXPECT_EQ(status, 1);
    // The failure is reported at two levels: the inner one posts the message and ends the step,
    // then initialisation adds the routine's name and ends the simulation with code 1.
    EXPECT_EQ(last_events(4),
              (std::vector<event>{ctl(6, "Exception thrown in -store-:  bad", 3), ctl(2, "Timestep Aborted.", 3),
                                  ctl(6, "Exception thrown in -store_workspace_input-", 3),
                                  ctl(1, "Simulation Aborted.", 3)}));
    EXPECT_EQ(seam.count("read_atomic_data"), 0);
}

TEST_F(RunDriver, ADataInputFailureAbandonsOnlyTheTimeIndex)
{
    seam.fault = {"read_atomic_data", fault_kind::error, 1, 1, "Exception thrown in -read_atomic_data-:  bad"};
    std::int32_t status = 0;
    initialize_simulation(3, status);
    EXPECT_EQ(status, 1);
    // Here the last post is code 2 for index 3; the code 1 that closes a store failure does not
    // follow.
    EXPECT_EQ(last_events(2),
              (std::vector<event>{ctl(6, "Exception thrown in -input_hydro_n_atomic_data-", 3),
                                  ctl(2, "Timestep Aborted.", 3)}));
    EXPECT_EQ(seam.count("load_tabular_opacities"), 0);
    EXPECT_FALSE(any_unit_open());
}

TEST_F(RunDriver, AnAbortReportedWhileReadingEndsInitialisationSilently)
{
    seam.on_enter = [](std::string_view service) {
        // The abort is posted for index 1 while index 3 is being initialised, so the value in the
        // last event shows that the post came from the reader.
        if (service == "read_atomic_data")
            report_user_abort(1);
    };
    std::int32_t status = 0;
    initialize_simulation(3, status);
    EXPECT_EQ(status, 1);
    // The reader answered the request while the data of index 1 were read;
    // the driver adds nothing.
    EXPECT_EQ(events().back(), ctl(4, "Timestep aborted by user.", 1));
    EXPECT_EQ(count_of(control, 4), 1);
    EXPECT_EQ(seam.count("load_tabular_opacities"), 0);
    EXPECT_FALSE(any_unit_open());
}

TEST_F(RunDriver, AnAbortRequestDuringInitialisationIsAnsweredOnce)
{
    for (const auto& [fault, code] : {std::pair{fault_kind::abort_step, 4}, std::pair{fault_kind::abort_run, 5}}) {
        receiver.clear();
        seam.calls.clear();
        // Clears the request of the previous pass, without which initialisation could stop before
        // it reaches the tabular opacities.
        SetAbortRequest(0);
        seam.fault = {"load_tabular_opacities", fault, 1};
        std::int32_t status = 0;
        initialize_simulation(3, status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(count_of(control, code), 1);
        EXPECT_EQ(events().back().kind, code);
        EXPECT_EQ(count_of(information, 37), 0);
    }
}

}  // namespace
}  // namespace didevod::test
