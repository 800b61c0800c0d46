/*
 * Stores the backlighter settings as text lines, checks them, and translates them into the
 * engine's codes and arrays. The spectral type steers the work: an external radiation source is
 * checked against the owner's source settings and exports no time steps, while the other types
 * export their list of steps. Write and Read must agree line by line, because values are taken by
 * position. Validation and export share one check that the steps fit the record, so the arrays are
 * not filled before it has passed.
 */
#include "workspace/backlighter_run_params.h"

#include "workspace/engine_input_record.h"
#include "workspace/file_helpers.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/list_items_copy.h"
#include "workspace/record_limits.h"
#include "workspace/workspace_messages.h"
#include "workspace/workspace_run_params.h"
#include "workspace/value_ranges.h"

#include <QDir>

#include <cstring>
#include <istream>
#include <ostream>

namespace {

// Format 1 goes straight from the intensity units to the step count. Format 2 puts five spot
// values between them, and format 3 adds the uniform spot radius as a sixth.
constexpr int kFirstFormatWithSpot = 2;
constexpr int kFirstFormatWithUniformSpot = 3;
// Validate's result when the radiation source to be used is switched off.
constexpr int kSourceOff = 2;

// The engine's backlighter type, indexed by the spectral type.
constexpr int kEngineBacklighterType[] = {0, 2, 3, 4, 6, 5};
// The engine's boundary code, indexed by the radiation-source boundary.
constexpr int kEngineSourceBoundary[] = {1, 2, 8};

// Indexed by the stored unit code, so the order is part of the file format: code 1 has to stay
// keV.
const char* const kPhotonEnergyUnits[] = {"eV", "keV", "Angstrom"};
const char* const kIntensityUnits = "erg/cm^2/s/ster/eV";

// The unit texts above are constants that fit their fields.
void CopyUnit(char* field, const char* unit)
{
    std::strcpy(field, unit);
}

}  // namespace

BacklighterRunParams& BacklighterRunParams::operator=(const BacklighterRunParams& other)
{
    if (this == &other)
        return *this;
    RunParamsComponent::operator=(other);
    spectralType = other.spectralType;
    extRadSourceBoundary = other.extRadSourceBoundary;
    filePhotonEnergyUnits = other.filePhotonEnergyUnits;
    fileIntensityUnits = other.fileIntensityUnits;
    spotRadius = other.spotRadius;
    uniformSpotRadius = other.uniformSpotRadius;
    numRadialPoints = other.numRadialPoints;
    numAzimuthalPoints = other.numAzimuthalPoints;
    supergaussianExponent = other.supergaussianExponent;
    foilTiltAngle = other.foilTiltAngle;
    // The steps carry their own links, so they are copied item by item and not with the plain
    // fields.
    CopyListItems(timeSteps, other.timeSteps);
    return *this;
}

// The constructor calls this with a null owner, so nothing here may use the owner. The numbers
// repeat the initial values in the class and have to be kept in step with them.
void BacklighterRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
    spectralType = kNone;
    extRadSourceBoundary = kMinBoundary;
    filePhotonEnergyUnits = 0;
    fileIntensityUnits = 0;
    timeSteps.RemoveAllItems();
    spotRadius = 100;
    uniformSpotRadius = 10;
    numRadialPoints = 2;
    numAzimuthalPoints = 2;
    supergaussianExponent = 1;
    foilTiltAngle = 90;
}

QString BacklighterRunParams::WorkspaceDir() const
{
    return owner() != nullptr ? owner()->workspaceDir() : QString();
}

// The format number is ignored: the lines are those of format 3 whatever the caller passes. The
// uniform radius comes after the tilt angle, apart from the other radius, because Read expects it
// last.
void BacklighterRunParams::Write(std::ostream& out, int, bool runCopy) const
{
    WriteIntLine(out, "   Backlighter spectral type = ", spectralType);
    WriteIntLine(out, "   Ext. rad. source bd. ID   = ", extRadSourceBoundary);
    WriteIntLine(out, "   File photon en. units     = ", filePhotonEnergyUnits);
    WriteIntLine(out, "   File intensity units      = ", fileIntensityUnits);
    WriteDoubleLine(out, "   Spot radius (microns)     = ", spotRadius);
    WriteIntLine(out, "   Number radial points      = ", numRadialPoints);
    WriteIntLine(out, "   Number azimuthal points   = ", numAzimuthalPoints);
    WriteDoubleLine(out, "   Supergaussian exponent    = ", supergaussianExponent);
    WriteDoubleLine(out, "   Foil tilt angle           = ", foilTiltAngle);
    WriteDoubleLine(out, "   Uniform spot rad.(mcrns)  = ", uniformSpotRadius);
    // The count goes before the steps because Read uses it to know how many to take.
    WriteIntLine(out, "  Number of backlighter time steps = ", timeSteps.count());
    const QString workspaceDir = WorkspaceDir();
    for (const BacklighterTimeRecord* step = timeSteps.head(); step != nullptr; step = step->next)
        step->Write(out, workspaceDir, runCopy);
    out << "#\n";
}

int BacklighterRunParams::Read(std::istream& in, int formatId)
{
    spectralType = ReadIntValue(in);
    extRadSourceBoundary = ReadIntValue(in);
    filePhotonEnergyUnits = ReadIntValue(in);
    fileIntensityUnits = ReadIntValue(in);
    // For an older format the spot fields are not touched and keep the values they had before the
    // call.
    if (formatId >= kFirstFormatWithSpot) {
        spotRadius = ReadDoubleValue(in);
        numRadialPoints = ReadIntValue(in);
        numAzimuthalPoints = ReadIntValue(in);
        supergaussianExponent = ReadDoubleValue(in);
        foilTiltAngle = ReadDoubleValue(in);
        if (formatId >= kFirstFormatWithUniformSpot)
            uniformSpotRadius = ReadDoubleValue(in);
    }
    // Emptied first, so that reading into a used object replaces its steps and does not add to
    // them.
    timeSteps.RemoveAllItems();
    const int count = ReadIntValue(in);
    // A stream that failed earlier stays failed, so this test also covers the lines above and
    // keeps a meaningless count out of the loop.
    if (count < 0 || !in)
        return 1;
    for (int k = 0; k < count; ++k) {
        // The step joins the list before it is read. After a failure the list therefore holds the
        // steps read so far and the incomplete one, and the caller must not treat the section as
        // loaded.
        if (timeSteps.AddNewItem()->Read(in) != 0)
            return 1;
    }
    return 0;
}

int BacklighterRunParams::Validate()
{
    // The codes come first because the branches below depend on the spectral type.
    if (ValidateCodes() != 0 || ReportOutOfRange(CountOutOfRange()) != 0)
        return 1;
    // Returns before the step checks, since the steps are not exported for this type and may hold
    // anything.
    if (spectralType == kExternalRadSource)
        return ValidateRadSourceBacklighter();
    if (spectralType == kFile && ValidateFileNames() != 0)
        return 1;
    // Reached for kNone too, because its steps are also copied into the record.
    return CheckTimeStepsFit();
}

// The spot's points count only for a distributed spot; with any other
// projection the run keeps a point backlighter whatever they hold.
QString BacklighterRunParams::CountOutOfRange() const
{
    if (owner() != nullptr && !owner()->detector.UsesDistributedSpot())
        return {};
    using namespace count_limits;
    // With the limits 2 to 20 and 2 to 12, 25 radial points are reported for a distributed spot,
    // but are let through when the detector uses another kind.
    return IntegersOutOfRange({CountCheck("Number radial points", numRadialPoints, kSpotRadialPoints),
                               CountCheck("Number azimuthal points", numAzimuthalPoints, kSpotAzimuthalPoints)});
}

int BacklighterRunParams::ValidateCodes() const
{
    // kNone and kFile serve as the ends of the range. A type added after kFile needs this limit,
    // the one in LoadRunParamsToStruct and the engine type table extended together.
    if (CheckIntegersInRange({{"Backlighter spectral type", spectralType, kNone, kFile}}) != 0)
        return 1;
    // Only the codes that the chosen type uses are checked, so a leftover value from another type
    // does not block a run.
    if (spectralType == kExternalRadSource)
        return CheckIntegersInRange({{"Ext. rad. source bd. ID", extRadSourceBoundary, kMinBoundary, kOuterBoundary}});
    if (spectralType == kFile)
        return CheckIntegersInRange({{"File photon en. units", filePhotonEnergyUnits, 0, 2},
                                     {"File intensity units", fileIntensityUnits, 0, 0}});
    return 0;
}

int BacklighterRunParams::ValidateRadSourceBacklighter() const
{
    // Without an owner there are no source settings to compare with, so nothing is reported.
    if (owner() == nullptr)
        return 0;
    const RadSourceRunParams& sources = owner()->radSource;
    QString missingSource;
    if (extRadSourceBoundary == kMinBoundary) {
        if (sources.rminSourceOn == 1)
            return sources.CheckSource(RadSourceRunParams::kRmin);
        // Still empty up to here; the text is filled only when the source is off and completes the
        // warning below.
        missingSource = QStringLiteral("x min! ");
    } else if (extRadSourceBoundary == kPlanarMax || extRadSourceBoundary == kOuterBoundary) {
        // Both boundaries use the same source at the outer side. They differ only in the engine
        // code exported, 2 for kPlanarMax and 8 for kOuterBoundary.
        if (sources.rmaxSourceOn == 1)
            return sources.CheckSource(RadSourceRunParams::kRmax);
        missingSource = owner()->geometry.geometryType == GeometryRunParams::kSpherical1D
                            ? QStringLiteral("r max. ")
                            : QStringLiteral("x max. ");
    } else {
        return 0;
    }
    workspace_messages::ShowWarning(
        QStringLiteral("No external radiation source at ") + missingSource +
        QStringLiteral("\nTo use this source as a backlighter, it must be turned on."));
    return kSourceOff;
}

int BacklighterRunParams::ValidateFileNames() const
{
    // Stops at the first blank name, so the user sees one warning at a time. An empty list passes
    // here and is refused by CheckFiles.
    for (const BacklighterTimeRecord* step = timeSteps.head(); step != nullptr; step = step->next) {
        if (step->filePath.isEmpty()) {
            workspace_messages::ShowWarning(QStringLiteral("The file name for backlighter time = ") +
                                            BacklighterTimeText(*step) +
                                            QStringLiteral(" is blank."));
            return 1;
        }
    }
    return 0;
}

int BacklighterRunParams::CheckTimeStepsFit() const
{
    // The number is checked before the paths, so a list that is too long gives one message about
    // its length.
    if (CheckRecordCount(timeSteps.count(), record_capacity::backlighter_times,
                         QStringLiteral("backlighter time steps")) != 0)
        return 1;
    const QString workspaceDir = WorkspaceDir();
    for (const BacklighterTimeRecord* step = timeSteps.head(); step != nullptr; step = step->next) {
        // The resolved path is measured, not the stored one, because a short relative name can
        // outgrow its field once the directory is put in front.
        if (CheckRecordText(ResolvedBacklighterFile(*step, workspaceDir), record_text::path,
                            RecordTextEncoding::FileSystemPath,
                            QStringLiteral("The backlighter file for time = ") +
                                BacklighterTimeText(*step)) != 0)
            return 1;
    }
    return 0;
}

int BacklighterRunParams::CheckFiles(int mode)
{
    // Paths left over from another spectral type are not looked at.
    if (spectralType != kFile)
        return 0;
    const QString caption = QStringLiteral("Setup - Backlighter");
    // Declared outside the loop for the test at the end: the loop returns on an empty path, so it
    // is still empty there only if the list had no steps.
    QString path;
    for (const BacklighterTimeRecord* step = timeSteps.head(); step != nullptr; step = step->next) {
        path = step->filePath;
        // Made absolute so that the check looks in the workspace directory and not in the
        // process's current one.
        if (!path.isEmpty() && QDir::isRelativePath(path))
            path = MakeAbsoluteWorkspacePath(path, WorkspaceDir(), true);
        if (!CheckFileAccessible(path, mode))
            path = AskBrowseForMissingFile(path, caption, mode);
        if (path.isEmpty())
            return 1;
    }
    // A file backlighter without any time step has no spectrum at all.
    return path.isEmpty() ? 1 : 0;
}

int BacklighterRunParams::LoadRunParamsToStruct(EngineInputRecord& record)
{
    BacklighterInput& input = record.backlighter;
    // The type is an index into the table, so the range is tested first; a value outside it leaves
    // the record's field as it was. The codes differ in places: kExternalRadSource, 4, becomes 6.
    if (spectralType >= kNone && spectralType <= kFile)
        input.backlighter_type = kEngineBacklighterType[spectralType];
    // Cleared first because only exported steps write it; a radiation source or an empty list
    // leaves it 0.
    input.include_file_energies = 0;
    if (spectralType == kExternalRadSource) {
        ExportRadSourceBacklighter(input);
    } else if (ExportTimeSteps(record) != 0) {
        // The record is partly filled at this point, without the spot values, so the caller must
        // not run with it.
        return 1;
    }
    input.spot_radius = spotRadius;
    input.supergaussian_exponent = supergaussianExponent;
    input.foil_tilt_angle = foilTiltAngle;
    input.uniform_spot_radius = uniformSpotRadius;
    input.num_radial_points = numRadialPoints;
    input.num_azimuthal_points = numAzimuthalPoints;
    return 0;
}

void BacklighterRunParams::ExportRadSourceBacklighter(BacklighterInput& input) const
{
    // No spectrum file is read for this type, so the units are fixed and the stored unit codes are
    // ignored.
    CopyUnit(input.file_photon_energy_units, "eV");
    CopyUnit(input.file_intensity_units, kIntensityUnits);
    if (extRadSourceBoundary >= kMinBoundary && extRadSourceBoundary <= kOuterBoundary)
        input.rad_source_boundary = kEngineSourceBoundary[extRadSourceBoundary];
    // The engine sizes its time-step arrays by the count even here.
    input.num_backlighter_times = 0;
}

int BacklighterRunParams::ExportTimeSteps(EngineInputRecord& record) const
{
    // Repeated here so that the export does not rely on an earlier Validate: the loop below writes
    // into arrays of fixed size.
    if (CheckTimeStepsFit() != 0)
        return 1;
    BacklighterInput& input = record.backlighter;
    // 0 is none of the boundary codes 1, 2 and 8, so the field names no radiation source.
    input.rad_source_boundary = 0;
    // An unknown code gives an empty unit text and no access past the end of the table.
    const bool knownEnergyUnit = filePhotonEnergyUnits >= 0 && filePhotonEnergyUnits <= 2;
    CopyUnit(input.file_photon_energy_units,
             knownEnergyUnit ? kPhotonEnergyUnits[filePhotonEnergyUnits] : "");
    CopyUnit(input.file_intensity_units, fileIntensityUnits == 0 ? kIntensityUnits : "");
    input.num_backlighter_times = timeSteps.count();
    const QString workspaceDir = WorkspaceDir();
    int k = 0;
    // Entry k of the arrays is the k-th step of the list; the steps are not sorted by time here.
    for (const BacklighterTimeRecord* step = timeSteps.head(); step != nullptr; step = step->next) {
        if (step->LoadRunParamsToStruct(record, k++, workspaceDir) != 0)
            return 1;
    }
    return 0;
}
