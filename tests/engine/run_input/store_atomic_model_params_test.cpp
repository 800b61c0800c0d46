// The kinetics decision, the materials and gases with their match, and the
// rate multipliers, line points and line-width records.

#include "store_test_support.h"

#include "engine/atomic/atm_tables.h"
#include "engine/atomic/atomic_model_settings.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/run_input/kinetics_decision.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_components.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"

#include <limits>

namespace {

using store_test::set_text;
using store_test::StoreFixture;

// Runs the frame up to the atomic-model store, so that the module arrays of
// the record's counts exist.
class StoreAtomicModel : public StoreFixture {
protected:
    // Tests edit the input record before calling this, because the material and element counts are
    // passed on here and the allocation relies on them. Whatever a test writes directly into the
    // module arrays has to wait until this has run.
    void prepare(std::int32_t geometry = 111)
    {
        const auto& r = input();
        store_run_control_params(r.run_counts.num_materials, r.run_counts.num_atomic_elements, 0, 0, 0, 0, 0, 5, 0,
                                 0);
        allocate_initial_arrays();
        // A fatal assertion leaves only this helper, not the calling test, so a failed allocation
        // is reported here while the test body still runs on.
        ASSERT_FALSE(engine_error_state.error_flag) << error_text();
        hydro_input_settings().grid.geometry_type = geometry;
        hydro_input_settings().grid.input_data_type = 1;
        hydro_input_settings().time_dependent_run = 0;
    }
    void store() { store_atomic_model_params(input().material, input().atomic_model); }
};

// The first five fields are the arguments of the decision, the other five the expected result. The
// stored photon types can differ from the requested ones.
struct decision_row {
    std::int32_t population_model, exc, ion;
    bool time_dependent;
    std::int32_t input_data_type;
    std::int32_t nonlocal;
    bool local;
    std::int32_t method;
    std::int32_t stored_exc, stored_ion;
};

TEST(StoreKineticsDecision, FollowsPopulationModelPhotonTypesAndTimeDependence)
{
    // With population model 1, a single non-local type is enough to make both non-local: (0,101),
    // (2,0) and (3,3) are all stored as (2,101). Local populations are kept only under model 1
    // when neither type is non-local. Solution method 2 goes with non-local rates, with time
    // dependence and with input types 5 and 6; the remaining rows give 1. Model 0 stores the types
    // as they were requested, as in the second row.
    const decision_row rows[] = {
        {0, 0, 0, false, 1, 0, false, 1, 0, 0},    {0, 2, 101, false, 1, 0, false, 1, 2, 101},
        {1, 1, 0, false, 1, 0, true, 1, 1, 0},     {1, 2, 101, false, 1, 1, false, 2, 2, 101},
        {1, 3, 3, false, 1, 1, false, 2, 2, 101},  {1, 0, 0, true, 1, 0, true, 2, 0, 0},
        {1, 0, 101, false, 1, 1, false, 2, 2, 101}, {1, 2, 0, false, 1, 1, false, 2, 2, 101},
        {0, 0, 0, false, 5, 0, false, 2, 0, 0},    {1, 1, 0, false, 6, 0, true, 2, 1, 0},
        {1, 2, 101, true, 1, 1, false, 2, 2, 101},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.population_model << " (" << row.exc << "," << row.ion << ") tdep "
                                        << row.time_dependent << " input " << row.input_data_type);
        const kinetics_decision d =
            decide_kinetics(row.population_model, row.exc, row.ion, row.time_dependent, row.input_data_type);
        EXPECT_EQ(d.nonlocal_dca_population_model, row.nonlocal);
        EXPECT_EQ(d.keep_local_populs, row.local);
        // Time dependence passes through unchanged, even where it alone raises the method to 2, as
        // in the row with types (0,0).
        EXPECT_EQ(d.tdep_populations, row.time_dependent);
        EXPECT_EQ(d.popul_soln_method, row.method);
        EXPECT_EQ(d.photoexcitation_model, row.stored_exc);
        EXPECT_EQ(d.photoionization_model, row.stored_ion);
    }
}

TEST_F(StoreAtomicModel, StoresTheDecisionForEveryGasAndBuildsTheIonisationGridWhenNeeded)
{
    // The record counts from 0 and the modules from 1, so entry 1 here is gas 2, hydrogen, next to
    // the gas the fixture already supplies.
    input().run_counts.num_atomic_elements = 2;
    input().atomic_model.element_atomic_number_real[1] = 1.0;
    input().atomic_model.element_atomic_weight[1] = 1.008;
    auto& m = input().material;
    m.population_model = 1;
    m.dca_photo_exc_type = 2;
    m.dca_photo_ion_type = 101;
    prepare();
    store();
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    EXPECT_EQ(run_switches().nonlocal_dca_population_model, 1);
    EXPECT_FALSE(run_switches().keep_local_populs);
    EXPECT_EQ(run_switches().popul_soln_method, 2);
    EXPECT_EQ(kinetics_settings().dca_population_model, 1);
    EXPECT_FALSE(kinetics_settings().lte_populations);
    // The decision is made once for the run but stored per gas, so both gases must show the same
    // pair.
    for (int j = 1; j <= 2; ++j) {
        EXPECT_EQ(rate_coefs_module().photoexcitation_model_for_gas(j), 2);
        EXPECT_EQ(rate_coefs_module().photoionization_model_for_gas(j), 101);
    }
    EXPECT_EQ(count_of("setup_tdep_ioniz_time_grid"), 1);
    EXPECT_EQ(run_state().num_tdep_pop_times, 151) << "the unscaled ionisation grid";
    EXPECT_EQ(nonlocal_calc_flag, 1) << "the model files are read for non-local rates";
    EXPECT_EQ(pop_model_kind, 1);
    EXPECT_FALSE(use_rad_trans_only);

    // Restarts the fixture within the test to cover the local case. The count of 0 below holds
    // only if the grid set-up recorded in the first half has been cleared.
    SetUp();
    input().material.population_model = 1;
    input().material.dca_photo_exc_type = 1;
    prepare();
    store();
    EXPECT_EQ(count_of("setup_tdep_ioniz_time_grid"), 0);
    EXPECT_TRUE(run_switches().keep_local_populs);
    EXPECT_EQ(run_switches().popul_soln_method, 1);
}

TEST_F(StoreAtomicModel, ShortCharacteristicsNeedATwoDimensionalGeometry)
{
    input().material.population_model = 1;
    // Type 3 for both photon processes asks for short characteristics; the geometry passed to
    // prepare then selects which of the two-dimensional switches is set.
    input().material.dca_photo_exc_type = 3;
    input().material.dca_photo_ion_type = 3;
    input().atomic_model.num_cells_short_char = 7;
    prepare(212);
    store();
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    EXPECT_TRUE(kinetics_settings().use_scrt_2dpi);
    EXPECT_FALSE(kinetics_settings().use_scrt_2drz);
    EXPECT_EQ(kinetics_settings().scrt_2dpi_num_adjacent_rt_cells, 7);

    struct refusal {
        std::int32_t geometry, ion;
        const char* message;
    };
    // The first row keeps both types at 3 and fails on its one-dimensional geometry. The second
    // fails because excitation type 3 is not paired with ionisation type 3.
    const refusal refusals[] = {
        {111, 3, "Exception thrown in -store_atomic_model_params-: geometry_type not yet supported in short "
                 "characteristics"},
        {221, 0, "Exception thrown in -store_atomic_model_params-: c_dca_photo_exc_type == 3 and "
                 "c_dca_photo_ion_type /= 3"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.geometry);
        SetUp();
        input().material.dca_photo_exc_type = 3;
        input().material.dca_photo_ion_type = r.ion;
        prepare(r.geometry);
        store();
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(error_text(), r.message);
        // A refusal must not leave any of the three switches on, or later code would take the
        // method as chosen.
        EXPECT_FALSE(kinetics_settings().use_scrt_2drz || kinetics_settings().use_scrt_2dxy ||
                     kinetics_settings().use_scrt_2dpi);
    }
}

TEST_F(StoreAtomicModel, MatchesElementsToTheLastGasOfTheirNumberAndIsotope)
{
    auto& r = input();
    // Gas 1 is the fixture's carbon, gas 2 repeats its atomic number, and gas 3 is hydrogen with
    // isotope index 1. The material lists carbon and that same isotope, so its elements should
    // point to gases 2 and 3.
    r.run_counts.num_atomic_elements = 3;
    r.atomic_model.element_atomic_number_real[1] = 6.0;  // a second carbon gas
    r.atomic_model.element_atomic_weight[1] = 12.011;
    r.atomic_model.element_atomic_number_real[2] = 1.0;
    r.atomic_model.element_isotope[2] = 1;  // deuterium
    r.atomic_model.element_atomic_weight[2] = 2.014;
    r.material.num_material_elements[0] = 2;
    // The first index is the element within the material and the second the material, both from 0.
    // The module's accessors keep that order but count from 1, so this entry is read back as (2,
    // 1).
    r.material.element_atomic_number[1][0] = 1;
    r.material.element_isotope_index[1][0] = 1;
    r.material.element_number_fraction[1][0] = 0.4;
    set_text(r.material.material_name[0], "CD plastic");
    prepare();
    store();
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    const auto& plasma = plasma_module();
    EXPECT_EQ(plasma.atom_index_in_matr(1, 1), 2) << "of two carbon gases the last wins";
    EXPECT_EQ(plasma.atom_index_in_matr(2, 1), 3);
    EXPECT_EQ(plasma.atomic_fraction_in_matr(2, 1), 0.4);
    EXPECT_EQ(store_test::trimmed(plasma.material_id(1)), "CD plastic");
    // Names are stored at a fixed width of 100 characters, which is why the comparison above trims
    // the padding.
    EXPECT_EQ(plasma.material_id(1).size(), 100u);
    EXPECT_EQ(atomic_module().atomwt(3), 2.014);
    EXPECT_EQ(atomic_module().isotope_index(3), 1);
    EXPECT_EQ(store_test::trimmed(atomic_module().atomic_model_filename(1)), "carbon.atm");
    EXPECT_EQ(count_of("read_atomic_model_file"), 3) << "one read per gas";
}

// Levels of two gases as their model files would give them: a selection
// flag and an ion stage per file row.
TEST_F(StoreAtomicModel, NumbersTheSelectedLevelsOfAllGasesConsecutively)
{
    input().run_counts.num_atomic_elements = 2;
    input().atomic_model.element_atomic_number_real[1] = 1.0;
    input().atomic_model.element_atomic_weight[1] = 1.008;
    prepare();
    // The observer still logs every service, so the two file reads can be counted at the end, but
    // it returns false for the read itself. The levels then come from the tables filled in below.
    set_service_observer([this](std::string_view service) {
        services.emplace_back(service);
        return service != "read_atomic_model_file";
    });
    struct file_row {
        std::int32_t gas, row, selected, stage;
    };
    // Gas 1 has five file rows, of which row 3 is not selected; gas 2 has two, both selected. The
    // selected rows are numbered on without a gap: rows 1, 2, 4 and 5 of gas 1 become levels 1 to
    // 4, and rows 1 and 2 of gas 2 become levels 5 and 6.
    const file_row rows[] = {{1, 1, 1, 1}, {1, 2, 1, 1}, {1, 3, 0, 2}, {1, 4, 1, 2},
                             {1, 5, 1, 2}, {2, 1, 1, 1}, {2, 2, 1, 2}};
    auto& atomic = atomic_module();
    // These are counts of file rows, so gas 1 has 5 here although only 4 of its levels are
    // selected.
    atm_tables().atm_file_num_levels_level(1) = 5;
    atm_tables().atm_file_num_levels_level(2) = 2;
    for (const auto& r : rows) {
        // The row comes first and the gas second. This has to follow prepare, which allocates the
        // arrays, and precede store, which reads the flags.
        atomic.level_selection_level(r.row, r.gas) = static_cast<std::int16_t>(r.selected);
        atomic.ion_index_level(r.row, r.gas) = static_cast<std::int16_t>(r.stage);
    }
    store();
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    EXPECT_EQ(atomic.num_levels_level, 6);
    EXPECT_EQ(atomic.lkmin_level(1), 1);
    EXPECT_EQ(atomic.lkmax_level(1), 4);
    EXPECT_EQ(atomic.nlevlk_level(1), 4);
    EXPECT_EQ(atomic.lkmin_level(2), 5);
    EXPECT_EQ(atomic.lkmax_level(2), 6);
    // Each stage of gas 1 keeps two levels and each stage of gas 2 one. Counting the unselected
    // row 3 would make this 3.
    EXPECT_EQ(kinetics_settings().max_levels_in_an_ion_stage, 2);
    const std::int32_t gas_of_level[] = {1, 1, 1, 1, 2, 2};
    const std::int32_t stage_of_level[] = {1, 1, 2, 2, 1, 2};
    for (std::int32_t l = 1; l <= 6; ++l) {
        EXPECT_EQ(atomic.kgas_level(l), gas_of_level[l - 1]) << l;
        EXPECT_EQ(atomic.ionstg_level(l), stage_of_level[l - 1]) << l;
    }
    // Here the gas is the first index and the stage the second, unlike the file-row arrays above.
    // Stage 2 of gas 1 starts at level 3 because its first file row was skipped.
    EXPECT_EQ(atomic.igroun_level(1, 2), 3) << "first level of the second stage of gas 1";
    EXPECT_EQ(atomic.igroun_level(2, 1), 5);
    // The population and spectral groupings are checked by their relations instead of fixed
    // numbers: each range must span exactly its count, and the ranges of the two gases must join
    // without a gap or overlap.
    for (std::int32_t j = 1; j <= 2; ++j) {
        EXPECT_EQ(atomic.lkmax_group_pop(j) - atomic.lkmin_group_pop(j) + 1, atomic.nlevlk_group_pop(j));
        EXPECT_EQ(atomic.lkmax_group_spec(j) - atomic.lkmin_group_spec(j) + 1, atomic.nlevlk_group_spec(j));
    }
    EXPECT_EQ(atomic.lkmin_group_pop(2), atomic.lkmax_group_pop(1) + 1);
    EXPECT_EQ(atomic.num_levels_group_spec, atomic.lkmax_group_spec(2));
    EXPECT_EQ(count_of("read_atomic_model_file"), 2);
    // The transition set-up runs once for all gases, while the model files are read once per gas.
    EXPECT_EQ(count_of("setup_ltrans_level"), 1);
}

TEST_F(StoreAtomicModel, RefusesMaterialsAndGasesWithoutNumbersOrWeights)
{
    struct row {
        // A plain function pointer suffices because the lambdas below capture nothing; each one
        // spoils a single part of an otherwise valid record.
        void (*change)(EngineInputRecord&);
        const char* message;
    };
    const row rows[] = {
        {[](EngineInputRecord& r) { r.material.mean_atomic_weight[0] = 0.0; },
         "FATAL ERROR:  Material Atomic Weight for Material #   1  = 0.   "
         "[Exception thrown in -store_atomic_model_params-]"},
        {[](EngineInputRecord& r) { r.material.element_atomic_number[0][0] = 0; },
         "FATAL ERROR:  Atomic Number for Gas #   1 in Material #   1  = 0.   "
         "[Exception thrown in -store_atomic_model_params-]"},
        {[](EngineInputRecord& r) { r.atomic_model.element_atomic_number_real[0] = 0.0; },
         "FATAL ERROR:  Atomic Number for Gas #   1  = 0.   [Exception thrown in -store_atomic_model_params-]"},
        {[](EngineInputRecord& r) { r.atomic_model.element_atomic_weight[0] = -1.0; },
         "FATAL ERROR:  Atomic Weight for Gas #   1  = 0.   [Exception thrown in -store_atomic_model_params-]"},
        {[](EngineInputRecord& r) {
             // The added element has a valid atomic number, so it passes the number check, but no
             // gas has atomic number 6 with isotope index 1. Its match stays 0, and the message
             // reports that missing match under element slot 2.
             r.material.num_material_elements[0] = 2;
             r.material.element_atomic_number[1][0] = 6;
             r.material.element_isotope_index[1][0] = 1;
         },
         "FATAL ERROR:  Atomic Element for Gas #   2 in Material #   1  = 0.   "
         "[Exception thrown in -store_atomic_model_params-]"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.message);
        // Each row starts from a fresh record, so that the value spoiled by the row before cannot
        // trigger an earlier check and hide the message expected here.
        SetUp();
        r.change(input());
        prepare();
        store();
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(error_text(), r.message);
        EXPECT_EQ(count_of("read_atomic_model_file"), 0) << "no file is read after a refusal";
    }
}

// This store needs no prepared module arrays, so the tests call it directly on the fixture's
// record, without the allocation step used for the atomic models.
class StoreAdvancedModeling : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // Starting from zero records ensures that the count of 2 in the line-width test can only
        // come from the store.
        atrans_module().num_lw_mod = 0;
    }
    void store()
    {
        store_advanced_modeling_params(input().atomic_model, input().run_counts.num_line_width_records,
                                       input().line_width);
    }
};

// The message identifies which check fired, so the order of the rows is part of what is tested: it
// must follow the order in which the routine looks at the multipliers.
TEST_F(StoreAdvancedModeling, ChecksMultipliersInOrderAndRefusesNegativeOrNonFiniteOnes)
{
    using field = double AtomicModelInput::*;
    struct row {
        field multiplier;
        const char* message;
    };
    // In the order of the checks.
    const row rows[] = {
        {&AtomicModelInput::coll_exc_multiplier, "Invalid value for collisional excitation multiplier (<0)"},
        {&AtomicModelInput::coll_iz_multiplier, "Invalid value for collisional ionization multiplier (<0)"},
        {&AtomicModelInput::spont_emis_multiplier, "Invalid value for spontaneous emission multiplier (<0)"},
        {&AtomicModelInput::rad_rec_multiplier, "Invalid value for radiative recombination multiplier (<0)"},
        {&AtomicModelInput::autoiz_diel_rec_multiplier,
         "Invalid value for dielectronic recombination multiplier (<0)"},
        {&AtomicModelInput::photo_exc_multiplier, "Invalid value for photoexcitation multiplier (<0)"},
        {&AtomicModelInput::photo_iz_multiplier, "Invalid value for photoionization multiplier (<0)"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // NaN is tried next to a negative number because a bare comparison with 0 is false for NaN
        // and would let it through. Both must give the same message.
        for (const double bad : {-0.5, std::numeric_limits<double>::quiet_NaN()}) {
            SCOPED_TRACE(testing::Message() << rows[i].message << " with " << bad);
            SetUp();
            input().atomic_model.*rows[i].multiplier = bad;
            // The next multiplier in the order is spoiled as well. For the first row collisional
            // excitation is bad and collisional ionisation is -1, and only the excitation message
            // may appear. The last row has no successor, hence the bound.
            if (i + 1 < std::size(rows)) input().atomic_model.*rows[i + 1].multiplier = -1.0;
            store();
            EXPECT_EQ(engine_error_state.error_code, 1);
            EXPECT_EQ(error_text(), rows[i].message) << "the first bad one in check order is reported";
        }
    }
    // Zero is the edge of the allowed range and has to be stored, not refused.
    SetUp();
    input().atomic_model.coll_exc_multiplier = 0.0;
    store();
    EXPECT_FALSE(engine_error_state.error_flag) << "0 switches a process off";
    EXPECT_EQ(kinetics_settings().coll_exc_multiplier, 0.0);
}

TEST_F(StoreAdvancedModeling, PointsPerLineOfTheKineticsGrid)
{
    struct row {
        std::int32_t requested, per_line, core;
    };
    // The points per line are half the request rounded up, and the core gets a third of those
    // rounded down, each with a floor of 2. So 101 gives 51 and 17, and 30 gives 15 and 5; 9 gives
    // 5, whose third is raised from 1 to 2; and 1 is raised to 2 in both.
    for (const row r : {row{101, 51, 17}, row{1, 2, 2}, row{9, 5, 2}, row{30, 15, 5}}) {
        SCOPED_TRACE(r.requested);
        SetUp();
        input().atomic_model.kin_num_pts_per_bb = r.requested;
        input().atomic_model.min_osc_strength = 1.0e-8;
        store();
        ASSERT_FALSE(engine_error_state.error_flag);
        EXPECT_EQ(kinetics_settings().kin_num_pts_per_line, r.per_line);
        EXPECT_EQ(kinetics_settings().kin_num_pts_line_core, r.core);
        EXPECT_EQ(kinetics_settings().mesh_min_osc_str, 1.0e-8);
        EXPECT_EQ(kinetics_settings().min_osc_strength_lines, 1.0e-8);
    }

    SetUp();
    // A marker that the store must leave alone: with no points requested per line, the
    // oscillator-strength limit of the line grid is not written.
    kinetics_settings().mesh_min_osc_str = 0.5;
    input().atomic_model.kin_num_pts_per_bb = 0;
    store();
    EXPECT_EQ(kinetics_settings().kin_num_pts_per_line, 0);
    EXPECT_EQ(kinetics_settings().mesh_min_osc_str, 0.5) << "not stored without line points";

    SetUp();
    // One more than the 101 accepted above, which pins the upper limit exactly.
    input().atomic_model.kin_num_pts_per_bb = 102;
    store();
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(error_text(), "FATAL ERROR:  Number of frequency pts requested per line is too large.  "
                            "[Exception thrown in -store_advanced_modeling_params-]");
}

TEST_F(StoreAdvancedModeling, CopiesTheLineWidthRecordsAndSwitches)
{
    auto& r = input();
    // This count decides how many of the record's line-width entries are taken over.
    r.run_counts.num_line_width_records = 2;
    auto& lw = r.line_width;
    lw.line_width_units = 1;
    // Electrons, upper level, multiplier and constant differ between the two records, so swapped
    // or repeated entries would show. The module counts from 1, which is why the expected values
    // below are shifted: 2 - k here is read back as 3 - k.
    for (int k = 0; k < 2; ++k) {
        lw.lw_atomic_number[k] = 18;
        lw.lw_num_electrons[k] = 2 - k;
        lw.lw_upper_level[k] = 5 + k;
        lw.lw_lower_level[k] = 1;
        lw.lw_transition_type[k] = 1;
        lw.lw_use_multiplier[k] = 1;
        lw.lw_multiplier[k] = 2.0 + k;
        lw.lw_use_constant[k] = k;
        lw.lw_constant[k] = 0.5 * k;
    }
    r.atomic_model.no_continuum_lowering = 1;
    r.atomic_model.accel_convergence = 1;
    r.atomic_model.rz_angle_model = 2;
    r.atomic_model.doubly_excited_trans = 1;
    store();
    ASSERT_FALSE(engine_error_state.error_flag);
    const auto& a = atrans_module();
    // Fatal on purpose: the loop below reads two entries and must not run if fewer were stored.
    ASSERT_EQ(a.num_lw_mod, 2);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(a.lw_mod_atomic_number(k), 18);
        EXPECT_EQ(a.lw_mod_num_bound_elec(k), 3 - k);
        EXPECT_EQ(a.lw_mod_upper_level(k), 4 + k);
        EXPECT_EQ(a.lw_mod_lower_level(k), 1);
        EXPECT_EQ(a.lw_mod_transition_type(k), 1);
        EXPECT_EQ(a.lw_mod_use_multiplier(k), 1);
        EXPECT_EQ(a.lw_mod_multiplier(k), 1.0 + k);
        EXPECT_EQ(a.lw_mod_use_constant(k), k - 1);
        EXPECT_EQ(a.lw_mod_constant(k), 0.5 * (k - 1));
    }
    EXPECT_EQ(kinetics_settings().lw_mod_constant_units, 1);
    // The record's flag is turned round into a model number: setting no_continuum_lowering to 1
    // gives -1.
    EXPECT_EQ(kinetics_settings().cont_lowering_model, -1);
    EXPECT_TRUE(kinetics_settings().accel_convergence);
    EXPECT_EQ(kinetics_settings().rad_trans_2d_angle_model, 2);
    EXPECT_EQ(kinetics_settings().kin_num_pts_bound_free, 2);
    EXPECT_EQ(components_module().implicit_trans_option, 1) << "doubly-excited transitions kept";
}

}  // namespace
