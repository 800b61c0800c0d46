/*
 * Tests the kinetics component: the populations, the photon processes model, rate multipliers, ray
 * angles and the list of line widths. Sections in older formats are built as text and read back,
 * and the current format is written, read and written again. The export tests compare the engine
 * record with the stored values, and the validation tests compare the exact warnings. Results
 * depend on the geometry and simulation type in the same WorkspaceRunParams, so these are set
 * before the component is read, validated or exported.
 */
#include "tests/workspace/capturing_sink.h"
#include "tests/workspace/component_test_support.h"
#include "workspace/engine_input_record.h"
#include "workspace/line_readers.h"
#include "workspace/workspace_run_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

namespace {

using didevod::test::CapturingSink;
using didevod::test::OutOfRangeWarning;

// Appends to the list, which owns the record; the returned pointer only lets the caller fill in
// more fields. The order of calls is the order in which records are written and exported.
LineWidthRecord* AddLineWidth(KineticsModelRunParams& kinetics, int atomicNumber, bool apply)
{
    LineWidthRecord* record = kinetics.lineWidths->records.AddNewItem();
    record->atomicNumber = atomicNumber;
    record->apply = apply;
    return record;
}

// For exports that are expected to succeed. The set is not const because exporting can raise a
// stored oscillator strength to its lowest allowed value. Tests of a refused export call the
// component directly.
std::unique_ptr<EngineInputRecord> Export(WorkspaceRunParams& set)
{
    auto record = std::make_unique<EngineInputRecord>();
    EXPECT_EQ(set.kineticsModel.LoadRunParamsToStruct(*record), 0);
    return record;
}

// The lines of a section from the population model to the given format's
// last value, in the order of that format.
std::string OldSection(int formatId, const char* photonPair)
{
    // The photon lines are passed in because they differ between formats: two switches in old
    // ones, the model and a cell count in newer ones. The conditions below add lines as the format
    // number rises, so the same number must be given to Read.
    std::string section = "   Population model          = 1\n";
    section += photonPair;
    if (formatId > 1) {
        // All seven get 2, a value other than the default of 1, so a multiplier that was not read
        // is noticed.
        for (const char* label : {"Coll Exc", "Coll Iz", "Photo Exc", "Photo Iz", "Spont", "Rad rec", "Autoiz"})
            section += std::string("   ") + label + " mult. = 2\n";
        if (formatId > 2)
            section += "   Min. Osc. Strength for grid  = 0.0001\n";
        section += "   Num pts in continuum      = 150\n   Num pts per BB transition = 9\n";
        if (formatId > 3)
            section += "   Doubly excited trans.     = 1\n";
        // From format 5 on the angle counts are stored. The 7 and 8 differ from the counts a
        // geometry would supply, which tells the two sources apart.
        if (formatId > 4)
            section += "   Num. angles rr1           = 7\n   Num. angles rr2           = 8\n"
                       "   R-Z angle model           = 4\n   Apply accel. convergence  = 1\n"
                       "   Turn off cont. lowering   = 1\n";
    }
    // The list is empty but its heading, units and count are still there, and the reader has to
    // pass over them to reach the closing mark.
    if (formatId > 7)
        section += "[Line Width Parameters]:\n Line width units          = 2\n"
                   " Number of line width settings   = 0\n";
    return section + "#\n";
}

TEST(WorkspaceKineticsTest, OldSectionsTakeTheirRayAnglesFromTheGeometry)
{
    struct Case {
        int geometryType;
        int rr1;
        int rr2;
    };
    // A format 4 section holds no angle counts, so they follow the geometry: type 1 gets 5 and 0,
    // type 2 gets 2 and 5, type 3 gets 0 and 5, and type 5 gets none.
    const Case cases[] = {{1, 5, 0}, {2, 2, 5}, {3, 0, 5}, {5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geometryType);
        auto set = std::make_unique<WorkspaceRunParams>();
        // Has to precede Read, which looks up the geometry type while it fills in the missing
        // angles.
        set->geometry.geometryType = c.geometryType;
        std::istringstream in(OldSection(4, "   Photon model A = 0\n   Photon model B = 0\n"));
        ASSERT_EQ(set->kineticsModel.Read(in, 4), 0);
        // Shows that the reader took exactly the lines of format 4; one line too many would have
        // swallowed the mark.
        EXPECT_EQ(ReadLine(in), "#");
        const KineticsModelRunParams& kinetics = set->kineticsModel;
        EXPECT_EQ(kinetics.numAnglesRR1, c.rr1);
        EXPECT_EQ(kinetics.numAnglesRR2, c.rr2);
        EXPECT_EQ(kinetics.populationModel, 1);
        EXPECT_EQ(kinetics.radRecMultiplier, 2.0);
        EXPECT_EQ(kinetics.minOscStrength, 0.0001);
        EXPECT_EQ(kinetics.numPtsPerBB, 9);
        EXPECT_EQ(kinetics.doublyExcitedTrans, 1);
        EXPECT_EQ(kinetics.rzAngleModel, 6) << "not stored before format 6";
    }
}

TEST(WorkspaceKineticsTest, OldPhotonSwitchPairsMapToTheModel)
{
    struct Case {
        const char* pair;
        int model;
    };
    // The switches are not independent: 2 with 0 gives model 1, but 2 with 1 falls back to 0. The
    // pair 1 and 7 gives model 3, and a first value of 3 gives 0. The labels can be short because
    // only the values after the equals sign count.
    const Case cases[] = {
        {"   A = 0\n   B = 1\n", 0}, {"   A = 2\n   B = 0\n", 1}, {"   A = 2\n   B = 1\n", 0},
        {"   A = 1\n   B = 7\n", 3}, {"   A = 3\n   B = 0\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        auto set = std::make_unique<WorkspaceRunParams>();
        std::istringstream in(OldSection(8, c.pair));
        ASSERT_EQ(set->kineticsModel.Read(in, 8), 0);
        EXPECT_EQ(ReadLine(in), "#");
        EXPECT_EQ(set->kineticsModel.photonProcessesModel, c.model);
        // This section has no line for the cell count, so the default of 3 remains.
        EXPECT_EQ(set->kineticsModel.numCellsShortChar, 3);
        // Comes from the section and not from the geometry, as format 8 stores the angles itself.
        EXPECT_EQ(set->kineticsModel.numAnglesRR1, 7);
        EXPECT_EQ(set->kineticsModel.noContinuumLowering, 1);
        EXPECT_EQ(set->kineticsModel.lineWidths->lineWidthUnits, 2);
    }
}

TEST(WorkspaceKineticsTest, CurrentSectionRoundTripIsByteIdentical)
{
    auto set = std::make_unique<WorkspaceRunParams>();
    KineticsModelRunParams& kinetics = set->kineticsModel;
    kinetics.populationModel = 1;
    kinetics.photonProcessesModel = 2;
    kinetics.numCellsShortChar = 5;
    // The sum is not exactly 0.3, so the text stays identical on the second writing only if all
    // its digits are kept.
    kinetics.photoIzMultiplier = 0.1 + 0.2;
    kinetics.minOscStrength = 1e-5;
    kinetics.writeHeatCoolRates = 1;
    kinetics.lineWidths->lineWidthUnits = 1;
    // A setting that is not applied is still the user's data. It is written with a 0 in front and
    // must come back with its constant.
    LineWidthRecord* record = AddLineWidth(kinetics, 18, false);
    record->useConstant = true;
    record->constant = 2.5e-3;
    AddLineWidth(kinetics, 13, true)->useMultiplier = true;
    std::ostringstream out;
    kinetics.Write(out, 10, false);
    const std::string text = out.str();
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the text.
    EXPECT_EQ(text.rfind("   Population model          = 1\n"
                         "   Photon processes model    = 2\n"
                         "   Num. cells short char.    = 5\n"
                         "   Coll Exc/Deexc mult.      = 1\n",
                         0),
              0u);
    EXPECT_NE(text.find("   Min. Osc. Strength for grid  = 1e-05\n"), std::string::npos);
    // The heading of the list follows the last kinetics line directly, and the count of 2 includes
    // the record that is not applied.
    EXPECT_NE(text.find("   Write heat/cool rates     = 1\n[Line Width Parameters]:\n"
                        " Line width units          = 1\n"
                        " Number of line width settings   = 2\n"
                        " Apply line width          = 0\n"
                        " Atomic number of element  = 18\n"),
              std::string::npos);

    // A second set with defaults takes the text, so a field that was lost would show its default
    // and not the value set above.
    auto again = std::make_unique<WorkspaceRunParams>();
    std::istringstream in(text);
    ASSERT_EQ(again->kineticsModel.Read(in, 10), 0);
    EXPECT_EQ(ReadLine(in), "#");
    std::ostringstream rewritten;
    again->kineticsModel.Write(rewritten, 10, false);
    // Covers the fields not compared one by one; the checks below look at the records themselves,
    // in case writer and reader share a mistake.
    EXPECT_EQ(rewritten.str(), text);
    const LineWidthRecord* first = again->kineticsModel.lineWidths->records.head();
    EXPECT_FALSE(first->apply);
    EXPECT_TRUE(first->useConstant);
    EXPECT_EQ(first->constant, 2.5e-3);
    EXPECT_TRUE(first->next->useMultiplier);
}

TEST(WorkspaceKineticsTest, DamagedLineWidthListsAreReadErrors)
{
    // Format 9 with the newer photon lines in place of the old pair of switches.
    const std::string head = OldSection(9, "   Photon processes model    = 0\n   Num. cells short char.    = 3\n");
    // Cut off just before the list, so that the part up to there is valid and only the appended
    // list can cause the error.
    const std::string listHead = head.substr(0, head.find("[Line Width"));
    // One list announces -1 settings. The other announces 2, but its text ends inside the first
    // record. Both must be reported as read errors.
    for (const std::string& list :
         {std::string("[Line Width Parameters]:\n Line width units = 0\n Number of line width settings = -1\n#\n"),
          std::string("[Line Width Parameters]:\n Line width units = 0\n Number of line width settings = 2\n"
                      " Apply line width = 1\n Atomic number of element = 6\n")}) {
        auto set = std::make_unique<WorkspaceRunParams>();
        std::istringstream in(listHead + list);
        EXPECT_EQ(set->kineticsModel.Read(in, 9), 1) << list;
    }
}

TEST(WorkspaceKineticsTest, PhotonModelSetsTheEnginePhotoTypesAndCells)
{
    // Model 2 gives type 3 for both processes, while model 3 gives 2 for excitation and 101 for
    // ionisation. The stored 5 cells are exported only for model 2; models 0, 1 and 3 export 1.
    struct Case {
        int model;
        int excitation;
        int ionisation;
        int cells;
    };
    // A model outside the four stops the export with a message; the record keeps its values.
    const Case cases[] = {{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 3, 3, 5}, {3, 2, 101, 1}, {4, -7, -7, 0}, {-1, -7, -7, 0}};
    auto set = std::make_unique<WorkspaceRunParams>();
    set->kineticsModel.numCellsShortChar = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        set->kineticsModel.photonProcessesModel = c.model;
        auto record = std::make_unique<EngineInputRecord>();
        // These markers are not among the expected codes, so for models 4 and -1 they show that
        // nothing was written before the refusal.
        record->material.dca_photo_exc_type = -7;
        record->material.dca_photo_ion_type = -7;
        record->atomic_model.num_cells_short_char = 0;
        const bool known = c.model >= 0 && c.model <= 3;
        ASSERT_EQ(set->kineticsModel.LoadRunParamsToStruct(*record), known ? 0 : 1);
        EXPECT_EQ(record->material.dca_photo_exc_type, c.excitation);
        EXPECT_EQ(record->material.dca_photo_ion_type, c.ionisation);
        EXPECT_EQ(record->atomic_model.num_cells_short_char, c.cells);
    }
}

TEST(WorkspaceKineticsTest, TinyOrUndefinedOscillatorStrengthIsRaisedToTheFloor)
{
    struct Case {
        double stored;
        double exported;
    };
    // The floor is 1e-12: 1e-13 is raised to it, while 1e-12 itself stays. NaN needs care, because
    // a plain "less than" test is false for it and would let it through.
    const Case cases[] = {{0.0, 1e-12},
                          {std::numeric_limits<double>::quiet_NaN(), 1e-12},
                          {-1.0, 1e-12},
                          {1e-13, 1e-12},
                          {1e-12, 1e-12},
                          {0.001, 0.001}};
    for (const Case& c : cases) {
        auto set = std::make_unique<WorkspaceRunParams>();
        set->kineticsModel.minOscStrength = c.stored;
        EXPECT_EQ(Export(*set)->atomic_model.min_osc_strength, c.exported) << c.stored;
        // Exporting changes the set too, so that the stored value agrees with the one used in the
        // run.
        EXPECT_EQ(set->kineticsModel.minOscStrength, c.exported) << "the raised value is kept";
    }
}

TEST(WorkspaceKineticsTest, OnlyAppliedLineWidthsReachTheRecordInOrder)
{
    auto set = std::make_unique<WorkspaceRunParams>();
    set->kineticsModel.lineWidths->lineWidthUnits = 2;
    AddLineWidth(set->kineticsModel, 6, true)->multiplier = 1.5;
    // Lies between two applied records on purpose: the third must move up to slot 1 and leave no
    // gap.
    AddLineWidth(set->kineticsModel, 13, false);
    LineWidthRecord* third = AddLineWidth(set->kineticsModel, 18, true);
    third->numElectrons = 2;
    third->upperLevel = 4;
    third->lowerLevel = 1;
    third->transitionType = 3;
    third->useConstant = true;
    third->constant = 0.02;
    auto record = Export(*set);
    const LineWidthInput& lw = record->line_width;
    // Counts the applied records, not the three in the list; the engine's arrays are filled up to
    // this number.
    EXPECT_EQ(record->run_counts.num_line_width_records, 2);
    EXPECT_EQ(lw.line_width_units, 2);
    EXPECT_EQ(lw.lw_atomic_number[0], 6);
    EXPECT_EQ(lw.lw_multiplier[0], 1.5);
    EXPECT_EQ(lw.lw_atomic_number[1], 18);
    EXPECT_EQ(lw.lw_num_electrons[1], 2);
    EXPECT_EQ(lw.lw_upper_level[1], 4);
    EXPECT_EQ(lw.lw_lower_level[1], 1);
    EXPECT_EQ(lw.lw_transition_type[1], 3);
    // The flags are booleans in the set and integers in the record, so true arrives as 1.
    EXPECT_EQ(lw.lw_use_constant[1], 1);
    EXPECT_EQ(lw.lw_use_multiplier[1], 0);
    EXPECT_EQ(lw.lw_constant[1], 0.02);
    EXPECT_EQ(lw.lw_atomic_number[2], 0) << "the unapplied record takes no slot";
}

TEST(WorkspaceKineticsTest, MoreAppliedLineWidthsThanTheRecordHoldsAreRefused)
{
    auto set = std::make_unique<WorkspaceRunParams>();
    // Makes 25 records, of which the first 20 and the last are applied, which is one more than
    // allowed. The limit concerns applied records, not the length of the list.
    for (int i = 0; i < 25; ++i)
        AddLineWidth(set->kineticsModel, 6, i < 20 || i == 24);
    const QString text = QStringLiteral("Number of applied line width settings exceeds the max. allowed (20).");
    {
        // The block ends this sink's life before the next one is created, so the second half
        // starts without old warnings.
        CapturingSink sink;
        EXPECT_EQ(set->kineticsModel.Validate(), 1);
        auto record = std::make_unique<EngineInputRecord>();
        EXPECT_NE(set->kineticsModel.LoadRunParamsToStruct(*record), 0);
        // The count stays 0: the export is refused as a whole and does not pass on the first 20.
        EXPECT_EQ(record->run_counts.num_line_width_records, 0);
        // One warning from Validate and one from the export, since each makes the check itself.
        EXPECT_EQ(sink.warnings, (QStringList{text, text}));
    }
    // Removes the last record from the applied ones without shortening the list, which brings the
    // number exactly to the limit.
    set->kineticsModel.lineWidths->records.tail()->apply = false;  // 20 applied of 25
    CapturingSink sink;
    EXPECT_EQ(set->kineticsModel.Validate(), 0);
    EXPECT_EQ(Export(*set)->run_counts.num_line_width_records, 20);
    EXPECT_TRUE(sink.warnings.isEmpty());
}

TEST(WorkspaceKineticsTest, SingleCellAlwaysUsesItsOwnRayAngles)
{
    auto set = std::make_unique<WorkspaceRunParams>();
    set->kineticsModel.numAnglesRR1 = 3;
    set->kineticsModel.numAnglesRR2 = 9;
    // A run from a file takes the stored 3 and 9 as they are.
    auto fileRun = Export(*set);
    EXPECT_EQ(fileRun->atomic_model.num_angles_rr1, 3);
    EXPECT_EQ(fileRun->atomic_model.num_angles_rr2, 9);
    // Only the model changes, yet 5 and 0 are exported now: for a single cell the stored counts
    // are ignored, not just replaced when they are 0.
    set->simType.hydroModelId = SimTypeRunParams::kSingleCell;
    auto cellRun = Export(*set);
    EXPECT_EQ(cellRun->atomic_model.num_angles_rr1, 5);
    EXPECT_EQ(cellRun->atomic_model.num_angles_rr2, 0);
}

// A stored 0 runs as the count the kinetics page shows for it, so that what
// the page shows is what runs; the 0 itself stays in the set.
TEST(WorkspaceKineticsTest, AStoredZeroRunsAsTheGeometrysUsualRayAngles)
{
    // Each count is completed on its own: a cylinder with 4 and 0 runs with 4 and 5, so the given
    // count survives. A 0 that is usual for the geometry stays 0, as the first count of a sphere
    // does, and R-Z gets no angles at all.
    const struct Case {
        const char* name;
        int geometryType, storedRR1, storedRR2, runRR1, runRR2;
    } cases[] = {
        {"planar", GeometryRunParams::kPlanar1D, 0, 0, 5, 0},
        {"cylinder", GeometryRunParams::kCylindrical1D, 0, 0, 2, 5},
        {"sphere", GeometryRunParams::kSpherical1D, 0, 0, 0, 5},
        {"R-Z", GeometryRunParams::kCylindricalRZ, 0, 0, 0, 0},
        {"planar, counts given", GeometryRunParams::kPlanar1D, 3, 4, 3, 4},
        {"cylinder, polar count given", GeometryRunParams::kCylindrical1D, 4, 0, 4, 5},
        {"sphere, count given", GeometryRunParams::kSpherical1D, 0, 12, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = std::make_unique<WorkspaceRunParams>();
        set->geometry.geometryType = c.geometryType;
        set->kineticsModel.numAnglesRR1 = c.storedRR1;
        set->kineticsModel.numAnglesRR2 = c.storedRR2;
        const auto record = Export(*set);
        EXPECT_EQ(record->atomic_model.num_angles_rr1, c.runRR1);
        EXPECT_EQ(record->atomic_model.num_angles_rr2, c.runRR2);
        // Unlike the oscillator strength, the replacement is made only in the record.
        EXPECT_EQ(set->kineticsModel.numAnglesRR1, c.storedRR1);
        EXPECT_EQ(set->kineticsModel.numAnglesRR2, c.storedRR2);
    }
}

TEST(WorkspaceKineticsTest, ValidateAcceptsTransferMethodsOnlyWhereTheyRun)
{
    const QString shortText = QStringLiteral("Short characteristics modeling not yet available for this geometry");
    const QString longText = QStringLiteral("Long characteristics modeling not yet available for this geometry");
    const QString text3D = QStringLiteral("Collisional-Radiative modeling not yet available for 3D geometry");
    const QString tdepText = QStringLiteral("A time dependent simulation should have Collisional-Radiative modeling.");
    struct Case {
        int photonModel;
        int geometryType;
        bool timeDependentLte;
        QStringList warnings;
    };
    // Model 2 passes for types 4 and 5 but not for 1 and 3; model 3 passes for 5 and 2 but not for
    // 4 and 6. Type 8 is refused with its own text, and only when photon processes are on. With
    // model 3, type 8 and a time dependent run, both warnings appear, in this order.
    const Case cases[] = {
        {2, 4, false, {}},         {2, 5, false, {}},
        {2, 1, false, {shortText}}, {2, 3, false, {shortText}},
        {3, 5, false, {}},         {3, 2, false, {}},
        {3, 4, false, {longText}}, {3, 6, false, {longText}},
        {1, 8, false, {text3D}},   {0, 8, false, {}},
        {3, 8, true, {tdepText, text3D}},
        {0, 1, true, {tdepText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.photonModel << '/' << c.geometryType << '/' << c.timeDependentLte);
        CapturingSink sink;
        auto set = std::make_unique<WorkspaceRunParams>();
        set->kineticsModel.photonProcessesModel = c.photonModel;
        // Population model 0 together with the time dependent setting two lines below is the
        // combination that draws the warning.
        set->kineticsModel.populationModel = c.timeDependentLte ? 0 : 1;
        set->kineticsModel.numAnglesRR1 = 2;  // a count every 1-D transfer takes
        set->simType.collRadModelId = c.timeDependentLte ? 1 : 0;
        set->geometry.geometryType = c.geometryType;
        // The result is 1 even when two warnings were given; it is a failure flag and not a count.
        EXPECT_EQ(set->kineticsModel.Validate(), c.warnings.isEmpty() ? 0 : 1);
        EXPECT_EQ(sink.warnings, c.warnings);
    }
}

TEST(WorkspaceKineticsTest, MultipliersAndGridPointsOutsideThePagesRangesAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(KineticsModelRunParams&)> set;
        QString warning;  // empty: validates
    };
    // The limits themselves are accepted: 0 and 1e10 for multipliers, 2 for the continuum and 50
    // for points per line. NaN must be refused as well, although it is neither below nor above a
    // limit.
    const Case cases[] = {
        {"both ends of the ranges",
         [](KineticsModelRunParams& k) {
             k.collExcMultiplier = 0;
             k.radRecMultiplier = 1e10;
             k.numPtsContinuum = 2;
             k.numPtsPerBB = 50;
         },
         {}},
        {"a multiplier of NaN",
         [](KineticsModelRunParams& k) { k.photoIzMultiplier = std::numeric_limits<double>::quiet_NaN(); },
         OutOfRangeWarning("Photo Iz/Stim rec mult.", "[ 0 , 1e+10 ]")},
        {"a negative multiplier", [](KineticsModelRunParams& k) { k.autoizDielRecMultiplier = -1; },
         OutOfRangeWarning("Autoiz/Diel rec mult.", "[ 0 , 1e+10 ]")},
        {"continuum INT_MAX", [](KineticsModelRunParams& k) { k.numPtsContinuum = std::numeric_limits<int>::max(); },
         OutOfRangeWarning("Num pts in continuum", "[ 2 , 10000 ]")},
        {"points per line 51", [](KineticsModelRunParams& k) { k.numPtsPerBB = 51; },
         OutOfRangeWarning("Num pts per BB transition", "[ 1 , 50 ]")},
        {"no short characteristics cells",
         [](KineticsModelRunParams& k) {
             // The cell count is checked only for this model; the last case keeps 0 cells with
             // another model and passes.
             k.photonProcessesModel = KineticsModelRunParams::kShortCharacteristics;
             k.numCellsShortChar = 0;
         },
         OutOfRangeWarning("Num. cells short char.", "[ 1 , 100000 ]")},
        {"cells of a method that has none", [](KineticsModelRunParams& k) { k.numCellsShortChar = 0; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturingSink sink;
        auto set = std::make_unique<WorkspaceRunParams>();
        // A geometry that short characteristics can treat, so that the case without cells gives
        // its range warning alone.
        set->geometry.geometryType = GeometryRunParams::kCartesianXY;
        c.set(set->kineticsModel);
        EXPECT_EQ(set->kineticsModel.Validate(), c.warning.isEmpty() ? 0 : 1);
        EXPECT_EQ(sink.warnings, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
    }
}

// What the engine would refuse in every time step is refused before the
// run: heating and cooling rates of a CR model without non-local photon
// processes, or of a geometry the rates' transfer does not treat, and a
// polar-angle count the one-dimensional transfer has no directions for.
TEST(WorkspaceKineticsTest, ValidateRefusesWhatTheEngineRefusesInEveryStep)
{
    // The expected texts are spelled out in full, because they also tell the user which option to
    // change.
    const QString localCr = QStringLiteral(
        "Radiative heating and cooling rates of a Collisional-Radiative model need non-local photon processes.\n\n"
        "Choose short or long characteristics, or clear \"Save radiative heating and cooling rates\".");
    const QString pieSlices = QStringLiteral(
        "Radiative heating and cooling rates are not available for 2D X-Y geometry with repeating sectors.\n\n"
        "Clear \"Save radiative heating and cooling rates\".");
    const QString threeD = QStringLiteral(
        "Radiative heating and cooling rates are not available for 3D geometry.\n\n"
        "Clear \"Save radiative heating and cooling rates\".");
    // Builds the text for a count and its range, so angles(6, 1, 5) reads "is 6" and "needs 1 to
    // 5". Each arg call fills the lowest numbered place still open, so the order of the calls
    // matters.
    const auto angles = [](int n, int low, int high) {
        return QStringLiteral("The number of polar angles is %1: the radiation transfer of this geometry needs %2 "
                              "to %3.\n\nEnter it under \"Angle Grid Parameters\".")
            .arg(n)
            .arg(low)
            .arg(high);
    };
    enum Population { kLte = 0, kCr = 1 };
    struct Case {
        const char* name;
        int population, photonModel, geometryType, sectors, anglesRR1;
        bool heatCool, singleCell;
        QString refusal;  // empty: accepted
    };
    // A planar geometry takes 1 to 5 polar angles and a cylinder 2 to 6, so 6 fails for the first
    // and 1 for the second. A 0 passes, as the export replaces it with the usual count, but -1
    // does not. The range matters when rates are asked for or when long characteristics run, even
    // without rates.
    const Case cases[] = {
        {"CR, no photon processes", kCr, 0, 5, 1, 0, true, false, localCr},
        {"CR, escape probability", kCr, 1, 5, 1, 0, true, false, localCr},
        {"CR, escape probability, single cell", kCr, 1, 1, 1, 0, true, true, localCr},
        {"CR, short characteristics", kCr, 2, 5, 1, 0, true, false, {}},
        {"CR, long characteristics, R-Z", kCr, 3, 5, 1, 0, true, false, {}},
        {"CR, escape probability, no rates asked", kCr, 1, 5, 1, 0, false, false, {}},
        {"LTE, X-Y in pie slices", kLte, 0, 4, 6, 0, true, false, pieSlices},
        {"LTE, X-Y of one sector", kLte, 0, 4, 1, 0, true, false, {}},
        {"LTE, 3D", kLte, 0, 8, 1, 0, true, false, threeD},
        {"LTE, planar, polar angles left at 0", kLte, 0, 1, 1, 0, true, false, {}},
        {"LTE, planar, negative polar angles", kLte, 0, 1, 1, -1, true, false, angles(-1, 1, 5)},
        {"LTE, planar, six polar angles", kLte, 0, 1, 1, 6, true, false, angles(6, 1, 5)},
        {"LTE, planar, five polar angles", kLte, 0, 1, 1, 5, true, false, {}},
        {"LTE, planar, single cell", kLte, 0, 1, 1, 0, true, true, {}},
        {"LTE, planar, no rates asked", kLte, 0, 1, 1, 0, false, false, {}},
        {"LTE, cylinder, one polar angle", kLte, 0, 2, 1, 1, true, false, angles(1, 2, 6)},
        {"LTE, cylinder, two polar angles", kLte, 0, 2, 1, 2, true, false, {}},
        {"LTE, sphere, no polar angles", kLte, 0, 3, 1, 0, true, false, {}},
        {"CR, long characteristics, planar, polar angles left at 0", kCr, 3, 1, 1, 0, false, false, {}},
        {"LTE, cylinder, polar angles left at 0", kLte, 0, 2, 1, 0, true, false, {}},
        {"CR, long characteristics, cylinder, one polar angle", kCr, 3, 2, 1, 1, false, false, angles(1, 2, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturingSink sink;
        auto set = std::make_unique<WorkspaceRunParams>();
        KineticsModelRunParams& kinetics = set->kineticsModel;
        // Decides which rule applies: collisional-radiative populations need model 2 or 3 for the
        // rates, while LTE accepts them with model 0.
        kinetics.populationModel = c.population;
        kinetics.photonProcessesModel = c.photonModel;
        kinetics.numAnglesRR1 = c.anglesRR1;
        kinetics.writeHeatCoolRates = c.heatCool ? 1 : 0;
        set->geometry.geometryType = c.geometryType;
        // With X-Y geometry, 6 sectors are refused and 1 is accepted, so the sector count and not
        // the geometry alone is the reason.
        set->geometry.numRepeatingSectors = c.sectors;
        if (c.singleCell)
            set->simType.hydroModelId = SimTypeRunParams::kSingleCell;
        EXPECT_EQ(kinetics.Validate(), c.refusal.isEmpty() ? 0 : 1);
        // Exactly one refusal is expected for each bad case, so the settings in the table avoid
        // breaking two rules at once.
        EXPECT_EQ(sink.warnings, c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
}

}  // namespace
