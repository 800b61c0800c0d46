// Every code field of the run parameters is checked against its set before a
// run: a stored value outside it is refused with the field's label and the
// values it allows, never passed on or dropped without a word.

#include "tests/workspace/capturing_sink.h"
#include "tests/workspace/component_test_support.h"
#include "workspace/engine_input_record.h"
#include "workspace/workspace_run_params.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

using didevod::test::CapturingSink;
using didevod::test::OutOfRangeWarning;

// The extreme of the type catches a range check that negates or subtracts the value, which would
// overflow here.
constexpr int kLowest = std::numeric_limits<int>::min();

// One row of the table: a value to store, the way to store it, and the range text expected in the
// warning.
struct CodeCase {
    const char* label;
    int value;
    const char* range;  // nullptr: the value is allowed
    // Stores the value in a set that is valid otherwise, then validates the
    // component that owns the field.
    std::function<int(WorkspaceRunParams&, int)> storeAndValidate;
};

// Shared by the two kinetics cases below, so both go through the same Validate.
int Kinetics(WorkspaceRunParams& set) { return set.kineticsModel.Validate(); }

TEST(WorkspaceCodeFieldsTest, CodesOutsideTheirSetsAreRefusedNamingFieldAndAllowedValues)
{
    // The simulation is made time dependent first, so that the allowed value 2 is tried in a set
    // that accepts it.
    const auto population = [](WorkspaceRunParams& set, int v) {
        set.simType.collRadModelId = SimTypeRunParams::kTimeDependent;
        set.kineticsModel.populationModel = v;
        return Kinetics(set);
    };
    const auto photon = [](WorkspaceRunParams& set, int v) {
        set.kineticsModel.photonProcessesModel = v;
        return Kinetics(set);
    };
    const auto sectors = [](WorkspaceRunParams& set, int v) {
        set.geometry.geometryType = GeometryRunParams::kCartesianXY;
        set.geometry.numRepeatingSectors = v;
        return set.geometry.Validate();
    };
    // The same count is tried in a second geometry, since a check tied to one geometry alone would
    // let the other through.
    const auto sectors3d = [](WorkspaceRunParams& set, int v) {
        set.geometry.geometryType = GeometryRunParams::kCartesian3D;
        set.geometry.numRepeatingSectors = v;
        return set.geometry.Validate();
    };
    const auto geometry = [](WorkspaceRunParams& set, int v) {
        set.geometry.geometryType = v;
        return set.geometry.Validate();
    };
    const auto hydroModel = [](WorkspaceRunParams& set, int v) {
        set.simType.hydroModelId = v;
        return set.simType.Validate();
    };
    const auto format = [](WorkspaceRunParams& set, int v) {
        set.simType.fileFormatId = v;
        return set.simType.Validate();
    };
    // This code is tested through the export and not through Validate. The record must already
    // state its input data type, because the export reads that before it looks at the unit.
    const auto densityUnit = [](WorkspaceRunParams& set, int v) {
        set.hydrocodeVars.densityUnit = v;
        auto record = std::make_unique<EngineInputRecord>();
        record->simulation_file.input_data_type = 1;  // an EXODUS-II file
        return set.hydrocodeVars.LoadRunParamsToStruct(*record);
    };
    const auto cellSizeUnit = [](WorkspaceRunParams& set, int v) {
        set.singleCell.sizeUnit = v;
        return set.singleCell.Validate();
    };
    const auto spectralType = [](WorkspaceRunParams& set, int v) {
        set.backlighter.spectralType = v;
        return set.backlighter.Validate();
    };
    // The file units matter to a file backlighter, so the type is chosen first; otherwise the bad
    // unit might not be looked at.
    const auto filePhotonUnits = [](WorkspaceRunParams& set, int v) {
        set.backlighter.spectralType = BacklighterRunParams::kFile;
        set.backlighter.filePhotonEnergyUnits = v;
        return set.backlighter.Validate();
    };
    // The model of a source is checked once the source is switched on, hence the flag before the
    // value.
    const auto sourceModel = [](WorkspaceRunParams& set, int v) {
        set.radSource.rmaxSourceOn = 1;
        set.radSource.rmaxSourceModel = v;
        return set.radSource.Validate();
    };
    // As with the source, the image has to be requested before its alignment counts.
    const auto schlierenAlignment = [](WorkspaceRunParams& set, int v) {
        set.detector.computeSchlierenImage = 1;
        set.detector.schlierenImageAlignment = v;
        return set.detector.Validate();
    };
    // Values just outside a range stand beside the largest allowed one where both matter:
    // population model 3 is refused and 2 passes, photon processes model 99 is refused and 3
    // passes. Ranges do not all start at 0: geometry type begins at 1, and so does the source
    // model, where 0 is refused.
    const CodeCase cases[] = {
        {"Population model", 3, "[ 0 , 2 ]", population},
        {"Population model", 7, "[ 0 , 2 ]", population},
        {"Population model", kLowest, "[ 0 , 2 ]", population},
        {"Population model", 2, nullptr, population},
        {"Photon processes model", 99, "[ 0 , 3 ]", photon},
        {"Photon processes model", -1, "[ 0 , 3 ]", photon},
        {"Photon processes model", 3, nullptr, photon},
        // The page stores an empty count as 0, which runs as one sector.
        {"Number of repeating sectors", 0, nullptr, sectors},
        {"Number of repeating sectors", 0, nullptr, sectors3d},
        {"Number of repeating sectors", -1, "[ 0 , 1000 ]", sectors},
        {"Number of repeating sectors", -1, "[ 0 , 1000 ]", sectors3d},
        {"Number of repeating sectors", 100000000, "[ 0 , 1000 ]", sectors},
        {"Number of repeating sectors", 1000, nullptr, sectors},
        {"Number of repeating sectors", 4, nullptr, sectors},
        {"Geometry type", 99, "[ 1 , 8 ]", geometry},
        {"Hydro model ID", 2, "[ 0 , 1 ]", hydroModel},
        {"File format ID", 4, "[ 0 , 3 ]", format},
        {"File format ID", 3, nullptr, format},
        {"Total density unit", 3, "[ 0 , 2 ]", densityUnit},
        {"Size Units", -1, "[ 0 , 2 ]", cellSizeUnit},
        {"Backlighter spectral type", 6, "[ 0 , 5 ]", spectralType},
        {"File photon en. units", 3, "[ 0 , 2 ]", filePhotonUnits},
        {"Rad source model at Rmax", 0, "[ 1 , 3 ]", sourceModel},
        {"Schlieren image alignment", 2, "[ 0 , 1 ]", schlierenAlignment},
        {"Schlieren image alignment", 1, nullptr, schlierenAlignment},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.label << " = " << c.value);
        // Sink and set are new for each row, so neither a bad value nor a warning carries over.
        CapturingSink sink;
        auto set = didevod::test::NewSet();
        set->SetDefaults();
        const int result = c.storeAndValidate(*set, c.value);
        if (c.range == nullptr) {
            // The warnings are printed on failure, since an allowed value that is refused is
            // explained by them.
            EXPECT_EQ(result, 0) << sink.warnings.join(QStringLiteral(" | ")).toStdString();
            continue;
        }
        // The components do not have to agree on one error code, so any value but zero will do.
        EXPECT_NE(result, 0);
        // Must stop the test here, because front() on an empty list is undefined.
        ASSERT_FALSE(sink.warnings.isEmpty());
        // The range warning has to come first; later warnings are not examined.
        EXPECT_EQ(sink.warnings.front(), OutOfRangeWarning(c.label, c.range));
    }
}

// The export is called without a Validate before it, so it must find the bad code by itself.
TEST(WorkspaceCodeFieldsTest, ExportOfAnUnknownPopulationModelStopsWithItsMessage)
{
    CapturingSink sink;
    auto set = didevod::test::NewSet();
    set->kineticsModel.populationModel = 7;
    auto record = std::make_unique<EngineInputRecord>();
    // A marker placed before the call. It differs from the bad value 7, so if it is still there
    // afterwards, the field was not touched.
    record->material.population_model = 1;
    EXPECT_EQ(set->kineticsModel.LoadRunParamsToStruct(*record), 1);
    EXPECT_EQ(record->material.population_model, 1) << "nothing exported";
    EXPECT_EQ(sink.warnings, QStringList{OutOfRangeWarning("Population model", "[ 0 , 2 ]")});
}

}  // namespace
