// The example workspaces read, validate and find their files through the
// workspace classes from any current directory, and are exactly what their
// checked-in writer produces.

#include "examples/tools/example_workspaces.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace/capturing_sink.h"
#include "tests/workspace/scoped_environment.h"
#include "workspace/engine_input_record.h"
#include "workspace/workspace_data.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using didevod::test::ReadFileText;

const fs::path kExamples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";

std::vector<const char*> ExampleFiles()
{
    std::vector<const char*> files;
    for (const didevod::examples::ExampleWorkspace& example : didevod::examples::ExampleWorkspaces())
        files.push_back(example.file);
    return files;
}

// Every file a workspace names besides its atomic models.
std::vector<QString> NamedFiles(const WorkspaceRunParams& set)
{
    std::vector<QString> files;
    if (!set.simType.IsSingleCell())
        files.push_back(set.simType.hydroFileName);
    for (const MaterialRecord* m = set.materials.materials.head(); m != nullptr; m = m->next) {
        if (m->materialType == MaterialRecord::kOpacityTable)
            files.push_back(m->opacityFile);
        if (m->opaqueEmitter == 1)
            files.push_back(m->opaqueEmitterFile);
    }
    for (const auto* list : {&set.detector.xrdFiles, &set.detector.framingCameraFiles})
        for (const FilterRespFnRecord* r = list->head(); r != nullptr; r = r->next)
            files.push_back(r->filePath);
    if (set.backlighter.spectralType == BacklighterRunParams::kFile)
        for (const BacklighterTimeRecord* step = set.backlighter.timeSteps.head(); step != nullptr; step = step->next)
            files.push_back(step->filePath);
    const RadSourceRunParams& sources = set.radSource;
    if (sources.rminSourceOn == 1 && sources.rminSourceModel == RadSourceRunParams::kVovuroFile)
        files.push_back(sources.rminVovuroFile);
    if (sources.rmaxSourceOn == 1 && sources.rmaxSourceModel == RadSourceRunParams::kVovuroFile)
        files.push_back(sources.rmaxVovuroFile);
    return files;
}

// Runs the test body with a temporary directory as the current directory,
// so that a path resolved against it instead of the workspace's directory
// is not found.
class ExamplesWorkspaces : public testing::Test {
protected:
    ExamplesWorkspaces() : previous_(fs::current_path()) { fs::current_path(tmp_.path()); }
    ~ExamplesWorkspaces() override { fs::current_path(previous_); }

    // Reads an example as the application does: the file into the current
    // set, whose directory is then the workspace's own.
    int Read(const char* name)
    {
        QFile file(QString::fromStdString((kExamples / name).string()));
        const int status = workspace.ReadWorkspace(file, true);
        workspace.current().SetWorkspaceDir(QString::fromStdString(kExamples.string()));
        return status;
    }

    WorkspaceData workspace;
    didevod::test::CapturingSink sink;
    didevod::test::TempDir tmp_;

private:
    fs::path previous_;
};

// As a run starts: every component validated and its files checked (the
// plasma of a single cell or of a simulation file, not both), then the
// engine input exported.
TEST_F(ExamplesWorkspaces, EveryExampleReadsValidatesAndFindsItsFiles)
{
    for (const char* name : ExampleFiles()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Read(name), 0);
        WorkspaceRunParams& set = workspace.current();
        // A single cell has no simulation file, and a particle-in-cell file
        // no EXODUS-II variables.
        const bool exodus = !set.simType.IsSingleCell() && set.simType.fileFormatId == SimTypeRunParams::kExodus;
        for (RunParamsComponent* component : set.ComponentsInRunOrder()) {
            if (component == &set.singleCell && !set.simType.IsSingleCell()) continue;
            if (component == &set.hydrocodeVars && !exodus) continue;
            EXPECT_EQ(component->Validate(), 0) << component->SectionName();
            EXPECT_EQ(component->CheckFiles(0), 0) << component->SectionName();
        }
        auto record = std::make_unique<EngineInputRecord>();
        EXPECT_EQ(set.LoadRunParamsToStruct(*record), 0);
        EXPECT_TRUE(sink.warnings.isEmpty()) << sink.warnings.join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(sink.questions.isEmpty()) << sink.questions.join(QStringLiteral("\n")).toStdString();
        sink.warnings.clear();
        sink.questions.clear();
    }
}

// The properties the end-to-end batch run of the README's demo relies on.
TEST_F(ExamplesWorkspaces, SingleCellLteIsOneLteCellSeenByOnePixel)
{
    ASSERT_EQ(Read("single_cell_lte.spw"), 0);
    const WorkspaceRunParams& set = workspace.current();
    EXPECT_TRUE(set.simType.IsSingleCell());
    EXPECT_EQ(set.simType.collRadModelId, SimTypeRunParams::kSteadyState);
    EXPECT_EQ(set.kineticsModel.populationModel, KineticsModelRunParams::kLte);
    EXPECT_EQ(set.kineticsModel.photonProcessesModel, KineticsModelRunParams::kNoPhotonProcesses);
    EXPECT_EQ(set.kineticsModel.writeHeatCoolRates, 0);
    EXPECT_EQ(set.runTimes.hydroTimeIndices, std::vector<int>{1});
    EXPECT_EQ(set.detector.pixelCountHoriz, 1);
    EXPECT_EQ(set.detector.pixelCountVert, 1);
    EXPECT_EQ(set.detector.spatialResolvedSpect, 0);
    EXPECT_EQ(set.detector.spectrumPerPixel, 0);
    EXPECT_DOUBLE_EQ(set.singleCell.uniformTemperature, 100.0);
    EXPECT_DOUBLE_EQ(set.singleCell.uniformDensity, 0.01);
    EXPECT_DOUBLE_EQ(set.singleCell.characteristicSize, 1e-4);
    EXPECT_DOUBLE_EQ(set.spectralGrid.minPhotonEnergy, 100.0);
    EXPECT_DOUBLE_EQ(set.spectralGrid.maxPhotonEnergy, 800.0);
    ASSERT_EQ(set.materials.materials.count(), 1);
    EXPECT_EQ(set.materials.materials.head()->name, QStringLiteral("CH"));
    EXPECT_EQ(set.atomicData.elements.count(), 2);
}

// Every example names its files relative to its own directory: a copy of
// examples/ elsewhere works, and no machine path is written.
TEST_F(ExamplesWorkspaces, ExamplesNameTheirFilesRelativeToTheirDirectory)
{
    for (const char* name : ExampleFiles()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Read(name), 0);
        const WorkspaceRunParams& set = workspace.current();
        for (const AtomicElementRecord* element = set.atomicData.elements.head(); element != nullptr;
             element = element->next) {
            EXPECT_EQ(element->atmSpecifier, AtomicElementRecord::kCustomModel);
            EXPECT_TRUE(element->customModelFile.startsWith(QStringLiteral("atomic_data/")))
                << element->customModelFile.toStdString();
        }
        for (const QString& file : NamedFiles(set)) {
            EXPECT_TRUE(file.startsWith(QStringLiteral("data/"))) << file.toStdString();
            EXPECT_TRUE(fs::is_regular_file(kExamples / file.toStdString())) << file.toStdString();
        }
        EXPECT_EQ(ReadFileText(kExamples / name).find(kExamples.string()), std::string::npos);
    }
}

// The library is laid out by element, so that it also serves as the atomic
// data directory of the default models.
TEST_F(ExamplesWorkspaces, LibraryDirectoryResolvesTheDefaultModelsByElement)
{
    const fs::path library = kExamples / "atomic_data";
    const didevod::test::ScopedEnvironment environment("VUV_ZOZEVUDATA_DIR",
                                                       QFile::encodeName(QString::fromStdString(library.string())));
    WorkspaceRunParams& set = workspace.current();
    set.SetDefaults();
    struct Case {
        int atomicNumber;
        const char* stem;
    };
    for (const Case& c : {Case{1, "Z01_H"}, Case{6, "Z06_C"}, Case{13, "Z13_Al"}}) {
        SCOPED_TRACE(c.stem);
        AtomicElementRecord* element = set.atomicData.elements.AddNewItem();
        element->owner = &set;
        element->SetElement(c.atomicNumber, -1);
        element->defaultModelID = 4;
        const fs::path expected = library / c.stem / "atm" / (std::string(c.stem) + "_emis_kshell_spectra.atm");
        EXPECT_EQ(fs::path(element->ModelFile(0).toStdString()).lexically_normal(), expected.lexically_normal());
        EXPECT_EQ(element->CheckFiles(0), 0);
    }
}

// The stricter reading of integer fields reads every workspace the program
// writes: each example reads, and saves back to the very same text.
TEST_F(ExamplesWorkspaces, EveryExampleSavesBackToItsOwnText)
{
    workspace.SetProductName(QStringLiteral("DIDEVOD"));
    workspace.SetProgramVersion(QStringLiteral("6.2.1"));
    for (const char* name : ExampleFiles()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Read(name), 0);
        const fs::path saved = tmp_.path() / name;
        ASSERT_EQ(workspace.WriteWorkspace(QString::fromStdString(saved.string()), false, false), 0);
        EXPECT_EQ(ReadFileText(saved), ReadFileText(kExamples / name));
    }
    EXPECT_TRUE(sink.warnings.isEmpty()) << sink.warnings.join(QStringLiteral("\n")).toStdString();
}

TEST_F(ExamplesWorkspaces, WriterReproducesTheCheckedInWorkspaces)
{
    const std::string command = std::string("\"") + DIDEVOD_MAKE_EXAMPLE_WORKSPACES + "\" \"" +
                                tmp_.path().string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> checkedIn;
    for (const auto& entry : fs::directory_iterator(kExamples))
        if (entry.path().extension() == ".spw")
            checkedIn.push_back(entry.path().filename().string());
    EXPECT_EQ(checkedIn.size(), ExampleFiles().size()) << "an example that its writer does not write";
    for (const char* name : ExampleFiles())
        EXPECT_EQ(ReadFileText(tmp_.path() / name), ReadFileText(kExamples / name)) << name;
}

}  // namespace
