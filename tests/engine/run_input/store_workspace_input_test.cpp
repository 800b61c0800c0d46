// The frame of the store: every group of a run's input reaches the engine,
// failing stores do not stop the later ones and report once, the partial
// modes, and the refusal of counts that do not fit their arrays.

#include "store_test_support.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/uniform_cell.h"
#include "engine/los/detector_values.h"
#include "engine/run_input/store_input.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>

namespace {

using store_test::set_text;
using store_test::StoreFixture;
using store_test::trimmed;

// Drives store_workspace_input() as a whole and checks what reaches the engine modules, the
// callbacks and the message buffer. Mode 0 stores the full input, mode 1 renews the file and
// material names, and mode 2 stores the backlighter and detector. SetUp() installs an observer
// that keeps the atomic-model services from running; the last test removes it to read a real model
// file. Engine globals outlast SetUp(), so tests plant values beforehand to tell a store that
// wrote from one that did not.
class StoreWorkspaceInput : public StoreFixture {
protected:
    // Makes the first count materials of the record pure carbon and names them fraction_1,
    // fraction_2 and so on. The number of atomic elements stays at one, since the materials share
    // it.
    void add_carbon_materials(int count)
    {
        auto& r = input();
        r.run_counts.num_materials = count;
        for (int i = 0; i < count; ++i) {
            r.material.mean_atomic_weight[i] = 12.011;
            r.material.num_material_elements[i] = 1;
            // The element is the first index and the material the second; swapped, this would fill
            // further elements of the first material.
            r.material.element_atomic_number[0][i] = 6;
            r.material.element_number_fraction[0][i] = 1.0;
            set_text(r.simulation_file.material_var_name[i], "fraction_" + std::to_string(i + 1));
        }
    }
    std::vector<didevod::test::RecordedPost> controls() const { return callbacks.controls(); }
};

TEST_F(StoreWorkspaceInput, FullStoreOfTheSingleCellRun)
{
    input().backlighter.spot_radius = 20.0;
    // The 7 here and the 4 below are planted so that the zeros expected later must have been
    // written by the store.
    plasma_module().num_zones = 7;
    hydro_zone_module().num_energy_bins = 4;
    store_workspace_input(0);
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    // A successful store leaves code 0 and the text Normal in the buffer and posts no control
    // message.
    EXPECT_EQ(engine_message_buffer.code, 0);
    EXPECT_EQ(engine_message_buffer.terminated_text(), "Normal");
    EXPECT_TRUE(controls().empty());

    const auto& hydro = hydro_input_settings();
    EXPECT_EQ(plasma_module().num_materials, 1);
    EXPECT_EQ(atomic_module().num_atomic_species, 1);
    EXPECT_EQ(plasma_module().num_zones, 0) << "the data of the run set it";
    EXPECT_EQ(hydro_zone_module().num_energy_bins, 0);
    EXPECT_EQ(trimmed(hydro.datafile_name), "none");
    EXPECT_EQ(hydro.datafile_name.size(), 320u) << "blank-padded";
    EXPECT_EQ(trimmed(hydro.kw_volume_fraction(1)), "carbon_fraction");
    EXPECT_EQ(hydro.grid.geometry_type, 111);
    EXPECT_EQ(hydro.grid.input_data_type, 3);
    EXPECT_DOUBLE_EQ(uniform_cell().temperature, 1000.0);
    EXPECT_EQ(uniform_cell().material_fractions(1), 1.0);
    EXPECT_EQ(hydro.time_dependent_run, 0);
    EXPECT_TRUE(kinetics_settings().lte_populations);
    EXPECT_EQ(run_switches().nonlocal_dca_population_model, 0);
    EXPECT_EQ(plasma_module().atom_index_in_matr(1, 1), 1);
    EXPECT_EQ(atomic_module().atomnm(1), 6.0);
    // The observer records a service's name before it refuses to run it, so a service that is held
    // back still counts as called.
    EXPECT_EQ(count_of("read_atomic_model_file"), 1);
    EXPECT_EQ(run_control_values().num_angles_rr1, 5);
    EXPECT_EQ(spectral_settings().max_photon_energy, 5000.0);
    EXPECT_EQ(backlighter_settings().backlighter_radius, 20.0 * 9.999999747378752e-05);
    EXPECT_EQ(detector_values().detector_position, (los_point{-9.999999747378752e-05, 0.0, 0.0}));
    // One line of sight is expected for each pixel: 1 x 1 here, 3 x 3 in the mode 2 test.
    EXPECT_EQ(detector_values().num_los, 1);
    // A full store posts this kind once. The allocation-failure test expects none, because that
    // store ends early.
    ASSERT_EQ(infos_of_kind(18).size(), 1u);
    EXPECT_EQ(infos_of_kind(18)[0].value1, 1);
}

TEST_F(StoreWorkspaceInput, LaterStoresRunAfterAFailureWhichIsPostedOnce)
{
    // Two separate groups are made invalid, geometry and atomic model, while the backlighter stays
    // valid. Its radius shows whether the stores after the failures still ran.
    input().geometry.geometry_type = 222;
    input().atomic_model.coll_exc_multiplier = -1.0;
    input().backlighter.spot_radius = 30.0;
    store_workspace_input(0);
    const auto posted = controls();
    // Two failures do not give two error texts: the first post carries the geometry message, and
    // of the second only the kind is checked.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].kind_or_code, 6);
    EXPECT_EQ(trimmed(posted[0].text),
              "FATAL ERROR:  Geometry Type < 222 > not yet supported.   "
              "[Exception thrown in -store_spatial_grid_params-]");
    EXPECT_EQ(posted[1].kind_or_code, 2);
    EXPECT_EQ(backlighter_settings().backlighter_radius, 30.0 * 9.999999747378752e-05) << "the backlighter store ran";
    EXPECT_EQ(engine_message_buffer.code, 1);
    // The buffer ends with the later failure while the post above carries the earlier one, so a
    // caller who reads the buffer alone sees only the last.
    EXPECT_EQ(trimmed(engine_message_buffer.terminated_text()),
              "Invalid value for collisional excitation multiplier (<0)");
}

TEST_F(StoreWorkspaceInput, AllocationFailureEndsTheStoreBeforeAnyLaterStore)
{
    // A store of the file description would replace this with "none", so the value shows whether
    // any work went on after the failed allocation.
    hydro_input_settings().datafile_name = "untouched";
    // Returning true makes the allocation of the named array fail and lets the others through.
    // TearDown() removes the hook again, so later tests allocate normally.
    set_engine_allocation_failure_hook([](std::string_view array) { return array == "backlighter_model_time"; });
    input().backlighter.num_backlighter_times = 2;
    store_workspace_input(0);
    EXPECT_EQ(engine_error_state.error_code, 9000);
    EXPECT_EQ(engine_message_buffer.code, 9000);
    EXPECT_EQ(hydro_input_settings().datafile_name, "untouched");
    EXPECT_TRUE(infos_of_kind(18).empty());
}

TEST_F(StoreWorkspaceInput, ModeOneCopiesTheNamesOfTheMaterialsOfTheLastFullStore)
{
    // Engine globals last from test to test, so the state before any full store has to be made by
    // hand: no materials and no name array.
    plasma_module().num_materials = 0;
    hydro_input_settings().kw_volume_fraction.release();
    add_carbon_materials(3);
    set_text(input().simulation_file.hydro_file_name, "/data/run.exo");
    store_workspace_input(1);
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(trimmed(hydro_input_settings().datafile_name), "/data/run.exo");
    // The record already lists three materials, but mode 1 goes by the count the engine holds,
    // which is 0, and so must not create the names.
    EXPECT_EQ(hydro_input_settings().kw_volume_fraction.extent(), 0) << "no full store yet";
    EXPECT_EQ(plasma_module().num_materials, 0);

    // The full store sets the engine's count to three and allocates the names, so the next mode 1
    // call has something to renew.
    store_workspace_input(0);
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    set_text(input().simulation_file.material_var_name[0], "renamed");
    // Index 3 is the fourth material, one more than the last full store knew. Its name must be
    // ignored and the array must stay at three.
    set_text(input().simulation_file.material_var_name[3], "beyond");
    store_workspace_input(1);
    const auto& names = hydro_input_settings().kw_volume_fraction;
    ASSERT_EQ(names.extent(), 3);
    EXPECT_EQ(trimmed(names(1)), "renamed");
    // The record's third name was not changed after the full store, so mode 1 copies the same text
    // again.
    EXPECT_EQ(trimmed(names(3)), "fraction_3");
}

TEST_F(StoreWorkspaceInput, ModeTwoStoresOnlyTheBacklighterAndDetector)
{
    // One time step gives mode 2 a stored value to leave alone; the full store writes the record's
    // 0.0 there.
    input().backlighter.num_backlighter_times = 1;
    store_workspace_input(0);
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    callbacks.clear();

    auto& r = input();
    // Mode 2 must take the spot radius and pixel counts changed here, and must leave the time
    // step, the geometry code and the file name at the values of the full store.
    r.backlighter.backlighter_model_time[0] = 5.0e-9;
    r.backlighter.spot_radius = 40.0;
    r.geometry.geometry_type = 131;
    r.detector.pixel_count_1 = r.detector.pixel_count_2 = 3;
    set_text(r.simulation_file.hydro_file_name, "other.exo");
    store_workspace_input(2);
    EXPECT_FALSE(engine_error_state.error_flag) << error_text();
    EXPECT_EQ(backlighter_settings().backlighter_model_time(1), 0.0) << "time steps untouched";
    EXPECT_EQ(backlighter_settings().backlighter_radius, 40.0 * 9.999999747378752e-05);
    // 3 x 3 pixels give nine lines of sight, which shows that the detector was stored again after
    // the full store had left one.
    EXPECT_EQ(detector_values().num_los, 9);
    EXPECT_EQ(hydro_input_settings().grid.geometry_type, 111);
    EXPECT_EQ(trimmed(hydro_input_settings().datafile_name), "none");
}

TEST_F(StoreWorkspaceInput, ASteadyRunAfterATimeDependentOneIsSteady)
{
    // The first store has to switch time dependence on, otherwise the check after the second store
    // would prove nothing.
    input().material.time_dependent = 1;
    input().material.num_tdep_sim_times = 2;
    store_workspace_input(0);
    EXPECT_EQ(hydro_input_settings().time_dependent_run, 1);
    EXPECT_TRUE(run_switches().tdep_populations);

    // Restores the steady record but not the engine's settings, so both switches are still on when
    // the second store begins and that store must turn them off.
    SetUp();
    store_workspace_input(0);
    EXPECT_EQ(hydro_input_settings().time_dependent_run, 0);
    EXPECT_FALSE(run_switches().tdep_populations);
}

TEST_F(StoreWorkspaceInput, RefusesCountsOutsideTheirArraysBeforeAnyStore)
{
    // Names a count as the message prints it, gives a value to refuse and a setter that writes it
    // into the record. The setters capture nothing, so they convert to a plain function pointer.
    struct row {
        const char* name;
        std::int32_t value;
        void (*set)(EngineInputRecord&, std::int32_t);
    };
    // The rows give counts that are too large and, for two of them, negative ones. Where a count
    // matters only together with another field, the setter fills that field too.
    const row rows[] = {
        {"num_materials", 21, [](EngineInputRecord& r, std::int32_t v) { r.run_counts.num_materials = v; }},
        {"num_materials", -1, [](EngineInputRecord& r, std::int32_t v) { r.run_counts.num_materials = v; }},
        {"num_atomic_elements", 31,
         [](EngineInputRecord& r, std::int32_t v) { r.run_counts.num_atomic_elements = v; }},
        {"num_material_elements", 31,
         [](EngineInputRecord& r, std::int32_t v) { r.material.num_material_elements[0] = v; }},
        {"num_xrd_filter_files", 31,
         [](EngineInputRecord& r, std::int32_t v) { r.run_counts.num_xrd_filter_files = v; }},
        {"num_framing_camera_filter_files", -2,
         [](EngineInputRecord& r, std::int32_t v) { r.run_counts.num_framing_camera_filter_files = v; }},
        {"num_backlighter_times", 129,
         [](EngineInputRecord& r, std::int32_t v) { r.backlighter.num_backlighter_times = v; }},
        {"num_rad_sources", 3, [](EngineInputRecord& r, std::int32_t v) { r.run_counts.num_rad_sources = v; }},
        {"num_table_rows", 1001,
         [](EngineInputRecord& r, std::int32_t v) {
             // One source must be in use, so that its number of table rows belongs to the run.
             r.run_counts.num_rad_sources = 1;
             r.rad_source.num_table_rows[0] = v;
         }},
        {"num_line_width_records", 21,
         [](EngineInputRecord& r, std::int32_t v) { r.run_counts.num_line_width_records = v; }},
        {"num_extra_photon_energies", 17,
         [](EngineInputRecord& r, std::int32_t v) { r.spectral_grid.num_extra_photon_energies = v; }},
        {"num_iso_surfaces", 17, [](EngineInputRecord& r, std::int32_t v) { r.spectral_grid.num_iso_surfaces = v; }},
        {"num_tdep_sim_times", 1025,
         [](EngineInputRecord& r, std::int32_t v) {
             // The number of times is read only for a time-dependent run. The last case of this
             // test leaves the flag off and passes 5000 without an error.
             r.material.time_dependent = 1;
             r.material.num_tdep_sim_times = v;
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        // Planted again for each row, since it is a global that SetUp() leaves as it is. A store
        // of the file description would overwrite it.
        hydro_input_settings().datafile_name = "untouched";
        r.set(input(), r.value);
        store_workspace_input(0);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        std::string value = std::to_string(r.value);
        // The message prints the number right-aligned in eight places: 21 and -1 get six blanks,
        // 1025 gets four. A value of more than eight characters would wrap the unsigned
        // subtraction.
        value.insert(0, 8 - value.size(), ' ');
        EXPECT_EQ(error_text(), "FATAL ERROR:  Bad value for <" + std::string(r.name) + ">:  " + value +
                                    "   [Exception thrown in -store_workspace_input-]");
        EXPECT_EQ(engine_message_buffer.code, 9999) << "exported";
        EXPECT_EQ(hydro_input_settings().datafile_name, "untouched") << "no store ran";
    }

    SetUp();
    // Modes 0 to 2 are used by the tests above. An unknown mode is reported in the same form as a
    // bad count, with the number in eight places.
    store_workspace_input(3);
    EXPECT_EQ(error_text(),
              "FATAL ERROR:  Bad value for <mode>:         3   [Exception thrown in -store_workspace_input-]");

    SetUp();
    input().material.num_tdep_sim_times = 5000;  // read only by time-dependent runs
    input().material.num_material_elements[5] = 99;  // beyond the materials of the run
    // Both counts are out of range, yet the store must succeed: the check covers what this run
    // uses, which is one material and no time grid.
    store_workspace_input(0);
    EXPECT_FALSE(engine_error_state.error_flag) << error_text();
}

TEST_F(StoreWorkspaceInput, SimulationFileDescriptionAndHotElectrons)
{
    auto& file = input().simulation_file;
    file.material_model = 1;
    file.node_position_read_mode = 2;
    set_text(file.temperature_var_name, "TEMP");
    set_text(file.density_var_name, "DENS");
    set_text(file.position_var_name[2], "COORDZ");
    set_text(file.position_var_name_alt[0], "DISPLX");
    set_text(file.position_units, "m");
    struct row {
        std::int32_t hot_electron_model;
        bool included;
        std::int32_t mode;
    };
    // Model 1 alone switches hot electrons on, and it is stored as mode 3. It comes first so that
    // models 0 and 2 have to clear a flag and mode that are really set.
    for (const row r : {row{1, true, 3}, row{0, false, 0}, row{2, false, 0}}) {
        SCOPED_TRACE(r.hot_electron_model);
        store_hydro_file_params(file, r.hot_electron_model);
        EXPECT_EQ(hydro_zone_module().include_hot_electrons, r.included);
        EXPECT_EQ(rate_coefs_module().hot_elec_model, r.mode);
    }
    const auto& hydro = hydro_input_settings();
    EXPECT_EQ(hydro.density_lookup_mode, 1);
    EXPECT_EQ(hydro.node_position_read_mode, 2);
    EXPECT_EQ(trimmed(hydro.kw_elec_temperature), "TEMP");
    EXPECT_EQ(trimmed(hydro.kw_ion_temperature), "") << "ion and radiation temperatures follow the electrons'";
    // The key word has its fixed length of 33 although no radiation name was given.
    EXPECT_EQ(hydro.kw_rad_temperature.size(), 33u);
    EXPECT_EQ(trimmed(hydro.kw_total_density), "DENS");
    EXPECT_EQ(trimmed(hydro.kw_coord[2]), "COORDZ");
    EXPECT_EQ(trimmed(hydro.kw_displ[0]), "DISPLX");
    // Units keep the zero bytes after the text, unlike the names above, which trimmed() can
    // compare because they are padded with blanks. The expected value is one letter and 15 zero
    // bytes.
    EXPECT_EQ(hydro.distance_units, std::string("m", 1) + std::string(15, '\0')) << "16 bytes as handed over";
    // The record gives 1 as its single time index.
    EXPECT_EQ(run_control_values().first_time_index, 1);
}

// The whole store with the carbon model file read for real: C V, C VI and
// the bare nucleus, six selected levels in five population and six spectral
// groups.
TEST_F(StoreWorkspaceInput, ReadsAndNumbersTheLevelsOfARealModelFile)
{
    didevod::test::TempDir tmp;
    // Lays out a small model library in the temporary directory: the model file goes into atm,
    // beside a data directory holding an element file that is created empty.
    const std::filesystem::path element = tmp.path() / "lib" / "Z06_C";
    std::filesystem::create_directories(element / "atm");
    std::filesystem::create_directories(element / "data");
    std::ofstream(element / "data" / "z06_c.dat").close();
    const std::filesystem::path model = element / "atm" / "c5.atm";
    std::filesystem::copy_file(std::filesystem::path(DIDEVOD_TEST_DATA_DIR) / "atomic" / "c5.atm", model);
    // set_text() cuts text that is longer than the field without reporting it, so an unusually
    // long temporary path would name a file that does not exist.
    set_text(input().atomic_model.atomic_model_file[0], model.string());
    // Drops the observer that SetUp() installed, so the model file is really read. From here on no
    // service names are recorded and count_of() would not see the calls.
    set_service_observer(nullptr);

    // An LTE run keeps the spectral groups for the populations too.
    struct row {
        std::int32_t population_model, population_groups;
    };
    // SetUp() is not called between the rows because it would bring back the observer and the
    // placeholder file name. The second store therefore runs on top of the first one's results.
    for (const row r : {row{1, 5}, row{0, 6}}) {
        SCOPED_TRACE(r.population_model);
        input().material.population_model = r.population_model;
        store_workspace_input(0);
        ASSERT_FALSE(engine_error_state.error_flag) << error_text();
        const auto& atomic = atomic_module();
        EXPECT_EQ(atomic.num_levels_level, 6);
        EXPECT_EQ(atomic.lkmin_level(1), 1);
        EXPECT_EQ(atomic.lkmax_level(1), 6);
        // Stages count from 1 for the neutral atom: C V is 5 with three levels, C VI is 6 with
        // two, and the bare nucleus is 7 with one, which makes six levels.
        const std::int32_t stages[] = {5, 5, 5, 6, 6, 7};
        for (std::int32_t l = 1; l <= 6; ++l) {
            EXPECT_EQ(atomic.kgas_level(l), 1);
            EXPECT_EQ(atomic.ionstg_level(l), stages[l - 1]) << l;
        }
        // The lowest level of each stage follows from the level counts: C V starts at 1, C VI at 1
        // + 3 = 4 and the nucleus at 4 + 2 = 6.
        EXPECT_EQ(atomic.igroun_level(1, 5), 1);
        EXPECT_EQ(atomic.igroun_level(1, 6), 4);
        EXPECT_EQ(atomic.igroun_level(1, 7), 6);
        EXPECT_EQ(kinetics_settings().max_levels_in_an_ion_stage, 3) << "the three levels of C V";
        EXPECT_EQ(atomic.num_levels_group_spec, 6);
        // Only the population grouping differs between the rows. Model 1 puts the six levels into
        // five groups, while the LTE run has six, the same as the spectral grouping.
        EXPECT_EQ(atomic.num_levels_group_pop, r.population_groups);
        // With a single species, its last population group must equal the total number of groups.
        EXPECT_EQ(atomic.lkmax_group_pop(1), r.population_groups);
    }
}

}  // namespace
