/*
 * Holds the choice of simulation kind and input file, carries it through the workspace section and
 * exports it to the engine record. The file name is stored as entered; ResolvedFileName makes the
 * form that the length check, the file check and the export use. Read takes its values by
 * position, so its order must stay that of Write.
 */
#include "workspace/sim_type_run_params.h"

#include "workspace/engine_input_record.h"
#include "workspace/file_helpers.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/record_limits.h"
#include "workspace/workspace_messages.h"
#include "workspace/workspace_run_params.h"
#include "workspace/value_ranges.h"

#include <QDir>

namespace {

const QString kFileNameLabel = QStringLiteral("Hydro file name");

}  // namespace

void SimTypeRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
    collRadModelId = kSteadyState;
    hydroModelId = kSimulationFile;
    fileFormatId = kExodus;
    hydroFileName.clear();
}

QString SimTypeRunParams::WorkspaceDir() const
{
    // The constructor sets a null owner, so the directory is empty until the set takes the
    // component over.
    return owner() != nullptr ? owner()->workspaceDir() : QString();
}

QString SimTypeRunParams::ResolvedFileName() const
{
    return ResolveWorkspacePath(hydroFileName, WorkspaceDir());
}

void SimTypeRunParams::Write(std::ostream& out, int, bool runCopy) const
{
    // A single-cell set keeps the name as it stands, even in a run copy.
    const bool writeAbsolute = runCopy && hydroModelId == kSimulationFile;
    WriteIntLine(out, "   Coll-Rad Model ID             = ", collRadModelId);
    WriteIntLine(out, "   Hydro model ID                = ", hydroModelId);
    WriteIntLine(out, "   File format ID                = ", fileFormatId);
    WriteTextLine(out, "   Hydro file name               = ",
                  writeAbsolute ? ResolvedFileName() : hydroFileName);
    out << "#\n";
}

int SimTypeRunParams::Read(std::istream& in, int)
{
    collRadModelId = ReadIntValue(in);
    hydroModelId = ReadIntValue(in);
    fileFormatId = ReadIntValue(in);
    hydroFileName = ReadStringValue(in).trimmed();
    return 0;
}

int SimTypeRunParams::Validate()
{
    // Returns at once on an ID out of range, so the combined test below sees known IDs only.
    if (CheckIntegersInRange({{"Coll-Rad Model ID", collRadModelId, kSteadyState, kTimeDependent},
                              {"Hydro model ID", hydroModelId, kSimulationFile, kSingleCell},
                              {"File format ID", fileFormatId, kExodus, kLsp2}}) != 0)
        return 1;
    int errors = 0;
    if (hydroModelId == kSimulationFile && fileFormatId == kPdb &&
        collRadModelId == kTimeDependent) {
        workspace_messages::ShowWarning(
            QStringLiteral("Time dependent simulations not yet supported for pdb files."));
        ++errors;
    }
    // Measures the resolved name because that is what the export copies: a short relative name can
    // outgrow the field once the workspace directory is put in front.
    errors += CheckRecordText(ResolvedFileName(), record_text::path,
                              RecordTextEncoding::FileSystemPath, kFileNameLabel);
    return errors;
}

int SimTypeRunParams::CheckFiles(int mode)
{
    // An empty name does not count as a missing file.
    if (IsSingleCell() || hydroFileName.isEmpty())
        return 0;
    const QString caption = QStringLiteral("Setup - Simulation Type");
    // The answer replaces the stored name, so an empty answer clears it and counts as one missing
    // file.
    if (!CheckFileAccessible(ResolvedFileName(), mode))
        hydroFileName = AskBrowseForMissingFile(ResolvedFileName(), caption, mode);
    return hydroFileName.isEmpty() ? 1 : 0;
}

int SimTypeRunParams::LoadRunParamsToStruct(EngineInputRecord& record)
{
    SimulationFileInput& input = record.simulation_file;
    // Indexed by the file format ID: kExodus (0) gives 1, kPdb gives 2, kLsp (2) gives 5 and kLsp2
    // gives 6. The range test keeps the index inside the table; an ID outside it leaves the
    // record's value as it was.
    static constexpr int kInputDataType[] = {1, 2, 5, 6};
    if (fileFormatId >= kExodus && fileFormatId <= kLsp2)
        input.input_data_type = kInputDataType[fileFormatId];
    // Has to follow the lookup, whose result it overrides: a single cell with kLsp gets 5 first
    // and ends with 3. SingleCellRunParams tests for this value in its own export.
    if (hydroModelId == kSingleCell)
        input.input_data_type = 3;
    record.material.time_dependent = collRadModelId;
    return CopyRecordText(input.hydro_file_name, ResolvedFileName(),
                          RecordTextEncoding::FileSystemPath, kFileNameLabel);
}
