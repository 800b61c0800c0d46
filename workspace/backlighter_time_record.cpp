/*
 * Carries one backlighter step between the workspace text and entry k of the engine's arrays. The
 * step does not know its backlighter, so the directory for relative paths is handed in with each
 * call that needs it. Write and Read take the same eight lines in the same order.
 */
#include "workspace/backlighter_time_record.h"

#include "workspace/engine_input_record.h"
#include "workspace/file_helpers.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/record_limits.h"
#include "workspace/run_copy_path.h"

#include <istream>

// SetDefaults passes a fresh record through here, so the defaults are the initial values in the
// class, and a step keeps its place in the list when it is reset.
void BacklighterTimeRecord::CopyFrom(const BacklighterTimeRecord& other)
{
    time = other.time;
    lineMinPhotonEnergy = other.lineMinPhotonEnergy;
    lineMaxPhotonEnergy = other.lineMaxPhotonEnergy;
    lineBrightnessTemp = other.lineBrightnessTemp;
    continuumDriveTemp = other.continuumDriveTemp;
    filePath = other.filePath;
    fileIntensityMult = other.fileIntensityMult;
    includeFileEnergies = other.includeFileEnergies;
}

void BacklighterTimeRecord::Write(std::ostream& out, const QString& workspaceDir, bool runCopy) const
{
    WriteDoubleLine(out, "    Time                       = ", time);
    WriteDoubleLine(out, "    Line B/L min. photon en.   = ", lineMinPhotonEnergy);
    WriteDoubleLine(out, "    Line B/L max. photon en.   = ", lineMaxPhotonEnergy);
    WriteDoubleLine(out, "    Line B/L brightness temp   = ", lineBrightnessTemp);
    WriteDoubleLine(out, "    Continuum B/L drive temp   = ", continuumDriveTemp);
    WriteTextLine(out, "    File B/L filepath          = ",
                  RunCopyPath(filePath, workspaceDir, runCopy));
    WriteDoubleLine(out, "    File B/L intensity mult.   = ", fileIntensityMult);
    WriteIntLine(out, "    Include File Energies      = ", includeFileEnergies);
}

int BacklighterTimeRecord::Read(std::istream& in)
{
    time = ReadDoubleValue(in);
    lineMinPhotonEnergy = ReadDoubleValue(in);
    lineMaxPhotonEnergy = ReadDoubleValue(in);
    lineBrightnessTemp = ReadDoubleValue(in);
    continuumDriveTemp = ReadDoubleValue(in);
    // Trimmed so that a line of blanks becomes an empty path, which ValidateFileNames recognises
    // as missing.
    filePath = ReadStringValue(in).trimmed();
    fileIntensityMult = ReadDoubleValue(in);
    includeFileEnergies = ReadIntValue(in);
    // One test after the last line is enough, as a failed stream stays failed. The fields may
    // already have changed when 1 is returned.
    return in ? 0 : 1;
}

int BacklighterTimeRecord::LoadRunParamsToStruct(EngineInputRecord& record, int k,
                                                 const QString& workspaceDir) const
{
    // k is not checked here; ExportTimeSteps compares the number of steps with the capacity before
    // it calls this.
    BacklighterInput& input = record.backlighter;
    input.backlighter_model_time[k] = time;
    input.line_bl_min_phot_energy[k] = lineMinPhotonEnergy;
    input.line_bl_max_phot_energy[k] = lineMaxPhotonEnergy;
    input.line_bl_brightness_temp[k] = lineBrightnessTemp;
    input.cont_bl_brightness_temp[k] = continuumDriveTemp;
    input.file_bl_intens_multiplier[k] = fileIntensityMult;
    input.include_file_energies = includeFileEnergies;
    // Uses the same resolved path as the check in CheckTimeStepsFit, so the text measured there is
    // the text copied here.
    return CopyRecordText(input.file_bl_filepath[k], ResolvedBacklighterFile(*this, workspaceDir),
                          RecordTextEncoding::FileSystemPath,
                          QStringLiteral("The backlighter file for time = ") + BacklighterTimeText(*this));
}

QString ResolvedBacklighterFile(const BacklighterTimeRecord& step, const QString& workspaceDir)
{
    return ResolveWorkspacePath(step.filePath, workspaceDir);
}

QString BacklighterTimeText(const BacklighterTimeRecord& step)
{
    // Six significant digits: 2.5e-9 gives 2.5e-09, and times that differ only beyond the sixth
    // digit read the same in a message.
    return QString::number(step.time, 'g', 6);
}
