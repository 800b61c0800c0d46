/*
 * Builds run-parameter sets in code, or reads them from workspace files, sends them through write,
 * read and export, and compares the results with golden text. The fill functions add materials
 * first and then derive the atomic element list from them, so that order matters. The fixture
 * gives a test its own temporary directory holding a copied atomic library and opacity tables, and
 * points two environment variables at the copies. Paths found by the code under test therefore
 * show which library settings an element used. Further tests follow the owner pointers of
 * materials and elements through copying and through a read that fails.
 */
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace/capturing_sink.h"
#include "tests/workspace/workspace_round_trip.h"
#include "tests/workspace/scoped_environment.h"
#include "workspace/default_record.h"
#include "workspace/engine_input_record.h"
#include "workspace/record_dump.h"
#include "workspace/workspace_data.h"

#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

using didevod::test::Q;
using didevod::test::ReadFileText;
using didevod::test::ReadWorkspaceFile;
using didevod::test::RoundTripDump;
using didevod::test::ScopedEnvironment;

const fs::path kData = fs::path(DIDEVOD_TEST_DATA_DIR) / "workspace";

// Binary mode keeps the newlines as given, which the byte-by-byte comparisons rely on. The stream
// is a temporary, so it is flushed and closed at the end of the statement and the file can be read
// as soon as the function returns.
void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Sets the owner by hand before callers add elements through the returned pointer.
// ExpectElementsOwnedBy later expects a material and its elements to point to the set that holds
// them.
MaterialRecord* AddMaterial(WorkspaceRunParams& set, const char* name, double weight)
{
    MaterialRecord* material = set.materials.materials.AddNewItem();
    material->owner = &set;
    material->name = QString::fromLatin1(name);
    material->meanAtomicWeight = weight;
    return material;
}

// The transition is fixed at 2 to 1 with one electron, so records differ just in element, switch
// and multiplier. The multiplier is stored even when apply is false, which gives a switched-off
// record a value of its own.
void AddLineWidth(KineticsModelRunParams& kinetics, int atomicNumber, bool apply, double multiplier)
{
    LineWidthRecord* record = kinetics.lineWidths->records.AddNewItem();
    record->apply = apply;
    record->atomicNumber = atomicNumber;
    record->numElectrons = 1;
    record->upperLevel = 2;
    record->lowerLevel = 1;
    record->transitionType = 0;
    record->useMultiplier = true;
    record->multiplier = multiplier;
}

// A uniform 100 eV cell of CH and Al, one CH for three Al, with a
// collisional-radiative model and line widths of C and Al lines.
void FillSingleCellChAl(WorkspaceRunParams& set)
{
    set.simType.hydroModelId = SimTypeRunParams::kSingleCell;
    set.singleCell.uniformTemperature = 100.0;
    set.singleCell.uniformDensity = 0.1;
    set.singleCell.characteristicSize = 1e-4;
    MaterialRecord* ch = AddMaterial(set, "CH", 6.5);
    // Equal halves of carbon and hydrogen agree with the mean weight passed above: 0.5 * 12 + 0.5
    // * 1 = 6.5.
    ch->AddElement(6, -1)->numberFraction = 0.5;
    ch->AddElement(1, -1)->numberFraction = 0.5;
    MaterialRecord* al = AddMaterial(set, "Al", 26.98);
    al->AddElement(13, -1);
    al->numberFraction = 3.0;
    // The element list of the atomic data is derived from the materials, so this call has to
    // follow the last AddElement. An element added afterwards would be missing from the list until
    // the next call.
    set.atomicData.UpdateElementsFromMaterials();
    set.kineticsModel.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    AddLineWidth(set.kineticsModel, 6, true, 2.0);
    AddLineWidth(set.kineticsModel, 1, false, 3.0);
    AddLineWidth(set.kineticsModel, 13, true, 0.5);
}

// An X-Y EXODUS-II run of plastic (DCA carbon) and gold (opacity table) on a
// moving mesh, with short-characteristics photo-rates.
void FillExodusMaterials(WorkspaceRunParams& set)
{
    set.simType.hydroFileName = QStringLiteral("data/run.exo");
    set.geometry.geometryType = 4;
    set.geometry.numDimensions = 2;
    HydrocodeVarsRunParams& vars = set.hydrocodeVars;
    vars.gridType = HydrocodeVarsRunParams::kMovingGrid;
    vars.materialModel = HydrocodeVarsRunParams::kPartialDensities;
    vars.temperatureUnit = 2;
    vars.densityUnit = 1;
    vars.positionUnit = 1;
    vars.temperatureVariable = QStringLiteral("temp");
    vars.densityVariable = QStringLiteral("dens");
    vars.position1Variable = QStringLiteral("x");
    vars.position2Variable = QStringLiteral("y");
    // These names tie the mesh file to the materials: rho_c is repeated as the hydroVariable of
    // the plastic and rho_au as that of the gold. The count below is a separate field and must be
    // kept equal to the length of this list by hand.
    vars.materialFracVariables = QStringList{QStringLiteral("rho_c"), QStringLiteral("rho_au")};
    vars.numMaterialFracVariables = 2;
    MaterialRecord* plastic = AddMaterial(set, "plastic", 12.0);
    plastic->hydroVariable = QStringLiteral("rho_c");
    plastic->AddElement(6, -1);
    MaterialRecord* gold = AddMaterial(set, "gold", 196.967);
    gold->hydroVariable = QStringLiteral("rho_au");
    // The gold takes its opacities from a table and gets no elements. Carbon is thus the one
    // element that the update below finds, a count that CopiedSetOwnsEveryMaterialAndElement
    // asserts.
    gold->materialType = MaterialRecord::kOpacityTable;
    gold->opacityFile = QStringLiteral("au.tbl");
    set.atomicData.UpdateElementsFromMaterials();
    set.kineticsModel.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kShortCharacteristics;
    set.kineticsModel.numCellsShortChar = 5;
}

class PlasmaWorkspaceTest : public testing::Test {
protected:
    PlasmaWorkspaceTest()
        : atomicLibrary_("VUV_ZOZEVUDATA_DIR", QFile::encodeName(Q(tmp.path() / "library"))),
          opacityTables_("VUV_KOLMENDATA_DIR", QFile::encodeName(Q(tmp.path() / "tables")))
    {
        // The target directories do not exist yet, so the recursive copy creates them and puts the
        // contents directly inside. The environment variables already name these paths, which is
        // enough as long as nothing looks a file up before the copies are made.
        fs::copy(kData / "atomic_library_by_kind", tmp.path() / "library", fs::copy_options::recursive);
        fs::copy(kData / "opacity_tables", tmp.path() / "tables", fs::copy_options::recursive);
    }

    fs::path Path(const char* name) const { return tmp.path() / name; }

    // The round trip of the set, checking its plasma components.
    std::string RunDump(void (*fill)(WorkspaceRunParams&))
    {
        return RoundTripDump(tmp.path(), sink, fill, [](WorkspaceRunParams& set) {
            // The single cell and the hydrocode mesh are alternatives, so one of them heads the
            // list and the four other components follow. The pointers refer into the set passed in
            // and are valid just as long as it lives. Neither fill function touches pic, which is
            // therefore covered with its defaults.
            RunParamsComponent* mesh = &set.hydrocodeVars;
            if (set.simType.IsSingleCell())
                mesh = &set.singleCell;
            return std::vector<RunParamsComponent*>{mesh, &set.materials, &set.atomicData,
                                                    &set.kineticsModel, &set.pic};
        });
    }

    // Must stay declared before the two environment members: their initialisers use its path, and
    // members are constructed in order of declaration. Destruction runs in reverse, so the
    // environment objects go before the directory does.
    didevod::test::TempDir tmp;
    didevod::test::CapturingSink sink;

private:
    ScopedEnvironment atomicLibrary_;
    ScopedEnvironment opacityTables_;
};

TEST_F(PlasmaWorkspaceTest, SingleCellOfTwoMaterialsExportsAsTheGoldenDump)
{
    EXPECT_EQ(RunDump(FillSingleCellChAl), ReadFileText(kData / "single_cell_ch_al.record"));
}

TEST_F(PlasmaWorkspaceTest, ExodusRunOfDcaAndTableMaterialsExportsAsTheGoldenDump)
{
    EXPECT_EQ(RunDump(FillExodusMaterials), ReadFileText(kData / "exodus_materials.record"));
}

// Walks two separate lists, the elements inside the materials and those of the atomic data,
// because a copy has to redirect the owners in both. A material without elements, such as the
// gold, just skips the inner loop. Failed expectations do not stop the walk, so one run names all
// wrong owners.
void ExpectElementsOwnedBy(WorkspaceRunParams& set)
{
    for (const MaterialRecord* material = set.materials.materials.head(); material != nullptr;
         material = material->next) {
        EXPECT_EQ(material->owner, &set) << material->name.toStdString();
        for (const AtomicElementRecord* element = material->elements.head(); element != nullptr;
             element = element->next)
            EXPECT_EQ(element->owner, &set) << material->name.toStdString() << '/' << element->atomicNumber;
    }
    for (const AtomicElementRecord* element = set.atomicData.elements.head(); element != nullptr;
         element = element->next)
        EXPECT_EQ(element->owner, &set) << element->atomicNumber;
}

TEST_F(PlasmaWorkspaceTest, CopiedSetOwnsEveryMaterialAndElement)
{
    auto source = std::make_unique<WorkspaceRunParams>();
    auto target = std::make_unique<WorkspaceRunParams>();
    FillExodusMaterials(*source);
    *target = *source;
    ExpectElementsOwnedBy(*target);
    // The source is checked as well, since a copy that moved owner pointers instead of setting new
    // ones would leave it pointing at the target.
    ExpectElementsOwnedBy(*source);
    // An assertion and not an expectation, because the head of the list is dereferenced below.
    ASSERT_EQ(target->atomicData.elements.count(), 1);

    // The target's library settings now decide its elements' model files.
    target->atomicData.dataDirLocation = 1;
    target->atomicData.userDataDir = Q(kData / "atomic_library_by_element");
    EXPECT_EQ(target->atomicData.elements.head()->FindAtomicModelFile(0),
              Q(kData / "atomic_library_by_element/Z06_C/atm/Z06_C_emis_kshell_spectra.atm"));
    // The source still follows the environment variable into the temporary copy, whose layout
    // sorts files by kind. If the target's element still pointed back to the source, both lookups
    // would return this same path.
    EXPECT_EQ(source->atomicData.elements.head()->FindAtomicModelFile(0),
              Q(tmp.path() / "library/atm/emis_kshell_spectra/Z06_C_emis_kshell_spectra.atm"));
}

TEST_F(PlasmaWorkspaceTest, FailedReadLeavesTheCurrentSetsModelFilesAlone)
{
    WorkspaceData workspace;
    workspace.SetProgramVersion(QStringLiteral("6.2.2Beta"));
    FillExodusMaterials(workspace.current());
    ASSERT_EQ(workspace.WriteWorkspace(Q(Path("good.spw")), false, false), 0);
    // A successful read comes first, so the current set under test is one that was loaded and not
    // just the one filled above.
    ASSERT_EQ(ReadWorkspaceFile(Path("good.spw"), workspace), 0);
    const QString modelFile = workspace.current().atomicData.elements.head()->FindAtomicModelFile(0);
    EXPECT_EQ(modelFile, Q(tmp.path() / "library/atm/emis_kshell_spectra/Z06_C_emis_kshell_spectra.atm"));

    // A file whose atomic section points at another library and which is
    // damaged after it: the read buffer takes the other library, then fails.
    std::string text = ReadFileText(Path("good.spw"));
    // The searched lines must match the written file to the blank, including the one after the
    // equals sign of the empty directory. If the layout changes, find returns npos and replace
    // throws, so the test cannot go on with an undamaged file.
    const std::string location = "  Atomic directory location        = 0\n";
    const std::string userDir = "  User set atomic directory        = \n";
    text.replace(text.find(location), location.size(), "  Atomic directory location        = 1\n");
    text.replace(text.find(userDir), userDir.size(),
                 "  User set atomic directory        = " + (kData / "atomic_library_by_element").string() + "\n");
    text.erase(text.find("[Kinetics Model Data]:"));
    WriteFile(Path("damaged.spw"), text);
    EXPECT_EQ(ReadWorkspaceFile(Path("damaged.spw"), workspace), WorkspaceData::kFrameError);
    // Proves that the failing read got past the atomic section. Without this, the next expectation
    // could hold merely because the read had stopped before taking any library setting.
    EXPECT_EQ(workspace.readBuffer().atomicData.dataDirLocation, 1);
    EXPECT_EQ(workspace.current().atomicData.elements.head()->FindAtomicModelFile(0), modelFile);
    ExpectElementsOwnedBy(workspace.current());
}

TEST_F(PlasmaWorkspaceTest, DirectoryTextsGainNoBlanksOverSaveCycles)
{
    WorkspaceData workspace;
    FillSingleCellChAl(workspace.current());
    workspace.current().materials.userOpacityDir = QStringLiteral("/data/tables");
    workspace.current().atomicData.userDataDir = QStringLiteral("/data/atomic");
    // What one cycle reads is what the next one writes, so a single blank gained per pass would
    // add up to three by the end.
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_EQ(workspace.WriteWorkspace(Q(Path("cycle.spw")), false, false), 0);
        ASSERT_EQ(ReadWorkspaceFile(Path("cycle.spw"), workspace), 0);
    }
    const WorkspaceRunParams& set = workspace.current();
    EXPECT_EQ(set.materials.userOpacityDir, QStringLiteral("/data/tables"));
    EXPECT_EQ(set.atomicData.userDataDir, QStringLiteral("/data/atomic"));
    // A workspace made here records none of this environment's data
    // directories: saved and read again, it still records none.
    EXPECT_TRUE(workspace.readBuffer().materials.storedEnvPath.isEmpty());
    EXPECT_TRUE(workspace.readBuffer().atomicData.storedEnvPath.isEmpty());
    const std::string text = ReadFileText(Path("cycle.spw"));
    // The blank after the equals sign belongs to the line layout and is written for an empty value
    // too. It must not come back as part of the value.
    EXPECT_NE(text.find("  RurOrediz environment variable Path = \n"), std::string::npos);
    EXPECT_NE(text.find("  Atomic environment variable Path = \n"), std::string::npos);
    EXPECT_NE(text.find("  User set RurOrediz directory        = /data/tables\n"), std::string::npos);
    EXPECT_NE(text.find("  User set atomic directory        = /data/atomic\n"), std::string::npos);
}

// The complete workspaces are kept with "@TMP@" where the test's directory
// goes (the data library locations); each reads, writes back unchanged and
// exports as its full golden dump.
TEST_F(PlasmaWorkspaceTest, CompleteWorkspacesRoundTripAndExportAsTheirGoldenDumps)
{
    for (const char* name : {"full_single_cell", "full_exodus"}) {
        SCOPED_TRACE(name);
        std::string text = ReadFileText(kData / (std::string(name) + ".spw"));
        ASSERT_FALSE(text.empty());
        // 5 is the length of the placeholder. The expanded text serves twice, as the input file
        // and as the expected result of writing the workspace back.
        for (std::size_t at = text.find("@TMP@"); at != std::string::npos; at = text.find("@TMP@", at))
            text.replace(at, 5, tmp.path().string());
        WriteFile(Path("full.spw"), text);

        WorkspaceData workspace;
        workspace.SetProductName(QStringLiteral("DIDEVOD"));
        workspace.SetProgramVersion(QStringLiteral("6.2.2Beta"));
        ASSERT_EQ(ReadWorkspaceFile(Path("full.spw"), workspace), 0);
        WorkspaceRunParams& set = workspace.current();
        // Relative file names are resolved against this directory, so it is set before the file
        // checks and the export.
        set.SetWorkspaceDir(Q(tmp.path()));
        ASSERT_EQ(workspace.WriteWorkspace(Q(Path("again.spw")), false, false), 0);
        EXPECT_EQ(ReadFileText(Path("again.spw")), text);

        EXPECT_EQ(set.materials.Validate(), 0);
        EXPECT_EQ(set.atomicData.CheckFiles(0), 0);
        EXPECT_EQ(set.materials.CheckFiles(0), 0);
        auto record = std::make_unique<EngineInputRecord>();
        ASSERT_EQ(set.LoadRunParamsToStruct(*record), 0);
        // The checks and the export above must succeed silently; a zero result accompanied by a
        // warning fails here, with the warnings printed.
        EXPECT_TRUE(sink.warnings.isEmpty()) << sink.warnings.join(QStringLiteral("\n")).toStdString();
        // The temporary path differs from run to run, so the dump is told about it in order to be
        // comparable with a fixed golden file.
        EXPECT_EQ(DumpRecordFull(*record, tmp.path().string()),
                  ReadFileText(kData / (std::string(name) + ".record")));
    }
}

}  // namespace
