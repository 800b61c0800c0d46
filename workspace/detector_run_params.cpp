/*
 * Carries a detector's settings from defaults through a line-based text section and a chain of
 * checks into the engine's input record. Write emits the newest layout, and Read takes the values
 * back in the same order, passing over those that an older format ID lacks. Validate stops at the
 * first failed check, while LoadRunParamsToStruct repeats just the test that the file lists fit
 * before it copies. The owning parameter set supplies the workspace directory for relative paths,
 * as well as the backlighter and geometry that some checks consult.
 */
#include "workspace/detector_run_params.h"

#include "workspace/engine_input_record.h"
#include "workspace/file_helpers.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/list_items_copy.h"
#include "workspace/record_limits.h"
#include "workspace/value_ranges.h"
#include "workspace/workspace_messages.h"
#include "workspace/workspace_run_params.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <istream>
#include <iterator>
#include <ostream>

namespace {

using FilterList = LinkedList<FilterRespFnRecord>;

// Format IDs at which the section gained lines.
constexpr int kFirstFormatWithResolvedSpectra = 2;
// Read uses these as lower bounds. A section with ID 3 has the resolved spectra and the crystal
// lines, but no spectrum per pixel, and it gives the shape as pixel sizes.
constexpr int kFirstFormatWithCrystal = 3;
constexpr int kFirstFormatWithSpectrumPerPixel = 4;
constexpr int kFirstFormatWithDisk = 5;

// Projections from a backlighter of finite size.
constexpr int kFiniteSpotProjections[] = {2, 3};
// Two pi, as the engine's detector set-up expects it.
constexpr double kFullAngle = 2.0 * 3.1415926536;
// Most pixels along either direction of the image.
// Largest magnitude of a position or size, cm, as the detector page allows.
constexpr double kLargestLength = 1e20;
// Smallest size of the image plane, cm: a plane of no extent has no image.
constexpr double kSmallestSize = 1e-10;
// The spherical crystal, as the detector page allows it.
constexpr double kSmallestBraggAngle = 0.1;  // degrees
constexpr double kLargestBraggAngle = 89.9;  // degrees
constexpr double kSmallestCrystalRadius = 0.01;  // cm
constexpr double kLargestCrystalRadius = 1000;   // cm
// This code is also in kFiniteSpotProjections, so the crystal needs a backlighter of finite size
// as well.
constexpr int kSphericalCrystalProjection = 3;
// The engine's portion code, indexed by the portion to compute.
constexpr int kEnginePortionCode[] = {0, 6, 2, 8, 4, 7, 5, 1, 3};

// How each kind of response file is named in messages.
struct FilterKind {
    const char* fileText;   // "The XRD file " + path + " could not be accessed."
    const char* countText;  // "Number of <countText> exceeds ..."
};
constexpr FilterKind kXrd = {"The XRD file ", "XRD filter response functions"};
constexpr FilterKind kFramingCamera = {"The filter response file ",
                                       "framing camera filter response functions"};

// The count goes out first because ReadFilterList uses it to know how many items follow.
void WriteFilterList(std::ostream& out, const char* countLabel, const FilterList& list,
                     const QString& workspaceDir, bool runCopy)
{
    WriteIntLine(out, countLabel, list.count());
    for (const FilterRespFnRecord* item = list.head(); item != nullptr; item = item->next)
        item->Write(out, workspaceDir, runCopy);
}

// Replaces the contents of the list. A negative count, a failed stream or an unreadable item gives
// 1, and the items added up to that point stay in the list.
int ReadFilterList(std::istream& in, FilterList& list)
{
    list.RemoveAllItems();
    const int count = ReadIntValue(in);
    if (count < 0 || !in)
        return 1;
    for (int k = 0; k < count; ++k) {
        if (list.AddNewItem()->Read(in) != 0)
            return 1;
    }
    return 0;
}

// The path a file check looks at: relative paths made absolute against the
// workspace directory (with a warning when there is none).
QString CheckedPath(const FilterRespFnRecord& item, const QString& workspaceDir)
{
    // An empty path is passed on as it is, so it does not raise the warning about a missing
    // workspace directory.
    if (item.filePath.isEmpty() || QDir::isAbsolutePath(item.filePath))
        return item.filePath;
    return MakeAbsoluteWorkspacePath(item.filePath, workspaceDir, true);
}

// Tests the number of files and then the length of each path, because ExportList copies into
// arrays of fixed size.
int CheckListFits(const FilterList& list, const FilterKind& kind, const QString& workspaceDir)
{
    if (CheckRecordCount(list.count(), record_capacity::filter_files,
                         QString::fromLatin1(kind.countText)) != 0)
        return 1;
    for (const FilterRespFnRecord* item = list.head(); item != nullptr; item = item->next) {
        // The resolved path is tested, as that is what ExportList stores: a short relative path
        // can become too long once the workspace directory stands in front of it.
        const QString path = ResolveWorkspacePath(item->filePath, workspaceDir);
        if (CheckRecordText(path, record_text::path, RecordTextEncoding::FileSystemPath,
                            QString::fromLatin1(kind.fileText) + path) != 0)
            return 1;
    }
    return 0;
}

// Reports the first file that is not there and stops, without offering a replacement as
// CheckListFiles does.
int ValidateListFiles(const FilterList& list, const FilterKind& kind, const QString& workspaceDir)
{
    for (const FilterRespFnRecord* item = list.head(); item != nullptr; item = item->next) {
        const QString path = CheckedPath(*item, workspaceDir);
        // isFile is false for a directory as well as for a missing path, so both lead to the same
        // message.
        if (!QFileInfo(path).isFile()) {
            workspace_messages::ShowWarning(QString::fromLatin1(kind.fileText) + path +
                                            QStringLiteral(" could not be accessed."));
            return 1;
        }
    }
    return 0;
}

// 1 at the first file that is missing and not replaced by the user; the
// replacement is used for this check only.
int CheckListFiles(const FilterList& list, const QString& workspaceDir, int mode)
{
    const QString caption = QStringLiteral("Setup - Detector");
    for (const FilterRespFnRecord* item = list.head(); item != nullptr; item = item->next) {
        QString path = CheckedPath(*item, workspaceDir);
        if (!CheckFileAccessible(path, mode))
            path = AskBrowseForMissingFile(path, caption, mode);
        if (path.isEmpty())
            return 1;
    }
    return 0;
}

// N and L are deduced from the record's own array, so the loop bound follows the size of that
// field. The count is the full length of the list while the copying stops at N, so the two agree
// only for a list of at most N items. The caller therefore has to run CheckFileListsFit first.
template <std::size_t N, std::size_t L>
void ExportList(const FilterList& list, char (&fields)[N][L], int32_t* count,
                const QString& workspaceDir)
{
    *count = list.count();
    std::size_t k = 0;
    for (const FilterRespFnRecord* item = list.head(); item != nullptr && k < N; item = item->next) {
        const QString path = ResolveWorkspacePath(item->filePath, workspaceDir);
        CopyRecordText(fields[k++], path, RecordTextEncoding::FileSystemPath, path);
    }
}

}  // namespace

// Fields are copied one by one, so a new member needs a line here as well as in SetDefaults, Write
// and Read.
DetectorRunParams& DetectorRunParams::operator=(const DetectorRunParams& other)
{
    // Without this return, CopyListItems would be handed the same list as source and target.
    if (this == &other)
        return *this;
    RunParamsComponent::operator=(other);
    orientationGeometryID = other.orientationGeometryID;
    detectorPos = other.detectorPos;
    centerOfProjPos = other.centerOfProjPos;
    pixelCountHoriz = other.pixelCountHoriz;
    pixelCountVert = other.pixelCountVert;
    pixelCountRadial = other.pixelCountRadial;
    pixelCountAngular = other.pixelCountAngular;
    detectorWidth = other.detectorWidth;
    detectorHeight = other.detectorHeight;
    detectorRadius = other.detectorRadius;
    projectionGeometry = other.projectionGeometry;
    imagePlaneAlignmentID = other.imagePlaneAlignmentID;
    detectorShape = other.detectorShape;
    portionToComputeID = other.portionToComputeID;
    circularType = other.circularType;
    spatialResolvedSpect = other.spatialResolvedSpect;
    spectrumPerPixel = other.spectrumPerPixel;
    xrdEffectiveArea = other.xrdEffectiveArea;
    xrdResistance = other.xrdResistance;
    computeSchlierenImage = other.computeSchlierenImage;
    computeShadowgraphy = other.computeShadowgraphy;
    schlierenImageAlignment = other.schlierenImageAlignment;
    laserWavelength = other.laserWavelength;
    braggAngle = other.braggAngle;
    crystalRadius = other.crystalRadius;
    crystalOrientation = other.crystalOrientation;
    // Items are chained through their own next pointers, so each detector needs items of its own
    // and not copies of the pointers.
    CopyListItems(framingCameraFiles, other.framingCameraFiles);
    CopyListItems(xrdFiles, other.xrdFiles);
    return *this;
}

// The constructor calls this with a null owner. Until an owner is set, the workspace directory is
// empty and the checks against the backlighter and the geometry type are skipped.
void DetectorRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
    orientationGeometryID = 0;
    detectorPos = {1, 1, 1};
    centerOfProjPos = {0, 0, 0};
    pixelCountHoriz = 10;
    pixelCountVert = 10;
    pixelCountRadial = 10;
    pixelCountAngular = 10;
    detectorWidth = 0.5;
    detectorHeight = 0.5;
    detectorRadius = 0.5;
    projectionGeometry = kOrthographic;
    imagePlaneAlignmentID = 2;
    detectorShape = kRectangle;
    portionToComputeID = 0;
    circularType = kWholeDisk;
    spatialResolvedSpect = 0;
    spectrumPerPixel = 0;
    // This also empties both filter lists, so setting defaults drops the files chosen before.
    SetDiagnosticDefaults();
    braggAngle = 80;
    crystalRadius = 25;
    crystalOrientation = 1;
}

// The response and imaging diagnostics start the same in every kind of set.
void DetectorRunParams::SetDiagnosticDefaults()
{
    xrdEffectiveArea = 1;
    xrdResistance = 50;
    xrdFiles.RemoveAllItems();
    framingCameraFiles.RemoveAllItems();
    computeSchlierenImage = 0;
    computeShadowgraphy = 0;
    schlierenImageAlignment = 0;
    laserWavelength = 1;
}

// Fields not set here, such as the owner and the crystal settings, keep their values, so this is
// meant for a detector that already holds defaults.
void DetectorRunParams::SetSingleCellDefaults()
{
    orientationGeometryID = 0;
    // The detector stands just below the origin on the z axis and the center of projection lies at
    // the origin, which makes the direction between them (0, 0, 1). If both were at the same
    // point, there would be no direction at all.
    detectorPos = {0, 0, -0.0001};
    centerOfProjPos = {0, 0, 0};
    pixelCountHoriz = 1;
    pixelCountVert = 1;
    pixelCountRadial = 1;
    pixelCountAngular = 1;
    detectorWidth = 1;
    detectorHeight = 1;
    detectorRadius = 0.5;
    detectorShape = kRectangle;
    circularType = kWholeDisk;
    projectionGeometry = kOrthographic;
    imagePlaneAlignmentID = 1;
    portionToComputeID = 0;
    spatialResolvedSpect = 0;
    SetDiagnosticDefaults();
}

QString DetectorRunParams::WorkspaceDir() const
{
    return owner() != nullptr ? owner()->workspaceDir() : QString();
}

// Read passes no labels to its readers, so the order of these lines is what ties each value to its
// field: a line moved or added here needs the same change in Read or ReadShape. The format ID
// passed in has no effect on what is written.
void DetectorRunParams::Write(std::ostream& out, int, bool runCopy) const
{
    WriteIntLine(out, "   Orientation geometry ID   = ", orientationGeometryID);
    WriteDoubleLine(out, "   Detector pos 1            = ", detectorPos[0]);
    WriteDoubleLine(out, "   Detector pos 2            = ", detectorPos[1]);
    WriteDoubleLine(out, "   Detector pos 3            = ", detectorPos[2]);
    WriteDoubleLine(out, "   Center of Proj pos 1      = ", centerOfProjPos[0]);
    WriteDoubleLine(out, "   Center of Proj pos 2      = ", centerOfProjPos[1]);
    WriteDoubleLine(out, "   Center of Proj pos 3      = ", centerOfProjPos[2]);
    WriteIntLine(out, "   Pixel count horiz.        = ", pixelCountHoriz);
    WriteIntLine(out, "   Pixel count vert.         = ", pixelCountVert);
    // Counts and sizes of both shapes are written whichever is in use, so the values of the other
    // shape survive saving and loading.
    WriteIntLine(out, "   Pixel count radial        = ", pixelCountRadial);
    WriteIntLine(out, "   Pixel count angular       = ", pixelCountAngular);
    WriteDoubleLine(out, "   Detector width            = ", detectorWidth);
    WriteDoubleLine(out, "   Detector height           = ", detectorHeight);
    WriteDoubleLine(out, "   Detector radius           = ", detectorRadius);
    WriteIntLine(out, "   Detector shape            = ", detectorShape);
    WriteIntLine(out, "   Circular type             = ", circularType);
    WriteIntLine(out, "   Projection geometry       = ", projectionGeometry);
    WriteIntLine(out, "   Image plane alignment ID  = ", imagePlaneAlignmentID);
    WriteIntLine(out, "   Portion to compute ID     = ", portionToComputeID);
    WriteIntLine(out, "   Spatial resolved spect.   = ", spatialResolvedSpect);
    WriteIntLine(out, "   Spectrum per pixel        = ", spectrumPerPixel);
    WriteDoubleLine(out, "   XRD resistence            = ", xrdResistance);
    WriteDoubleLine(out, "   XRD effective area        = ", xrdEffectiveArea);
    WriteIntLine(out, "   Compute Schlieren image   = ", computeSchlierenImage);
    WriteIntLine(out, "   Compute shadowgraphy      = ", computeShadowgraphy);
    WriteIntLine(out, "   Schlieren image alignment = ", schlierenImageAlignment);
    WriteDoubleLine(out, "   E dens laser wavelength   = ", laserWavelength);
    WriteDoubleLine(out, "   Bragg angle (degrees)     = ", braggAngle);
    WriteDoubleLine(out, "   Crystal radius (cm)       = ", crystalRadius);
    WriteIntLine(out, "   BackL-Xstal-Det orient.   = ", crystalOrientation);
    const QString workspaceDir = WorkspaceDir();
    WriteFilterList(out, "  Number of framing camera filter response functions = ",
                    framingCameraFiles, workspaceDir, runCopy);
    WriteFilterList(out, "  Number of XRD filter response functions = ", xrdFiles, workspaceDir,
                    runCopy);
    // Closes the section. Read returns after the last XRD item and does not ask for this line.
    out << "#\n";
}

// Returns 1 only when a filter list cannot be read. The numbers before the lists are taken as they
// come: their ranges are left to Validate, and a stream still in a failed state is noticed by
// ReadFilterList.
int DetectorRunParams::Read(std::istream& in, int formatId)
{
    orientationGeometryID = ReadIntValue(in);
    for (double& value : detectorPos)
        value = ReadDoubleValue(in);
    for (double& value : centerOfProjPos)
        value = ReadDoubleValue(in);
    pixelCountHoriz = ReadIntValue(in);
    pixelCountVert = ReadIntValue(in);
    // Both pixel counts must be read before this call, because older formats multiply them by the
    // size of one pixel.
    ReadShape(in, formatId);
    projectionGeometry = ReadIntValue(in);
    imagePlaneAlignmentID = ReadIntValue(in);
    portionToComputeID = ReadIntValue(in);
    // A value that the format lacks leaves its field unchanged, so the detector should hold its
    // defaults before it is read.
    if (formatId >= kFirstFormatWithResolvedSpectra)
        spatialResolvedSpect = ReadIntValue(in);
    if (formatId >= kFirstFormatWithSpectrumPerPixel)
        spectrumPerPixel = ReadIntValue(in);
    xrdResistance = ReadDoubleValue(in);
    xrdEffectiveArea = ReadDoubleValue(in);
    computeSchlierenImage = ReadIntValue(in);
    computeShadowgraphy = ReadIntValue(in);
    schlierenImageAlignment = ReadIntValue(in);
    laserWavelength = ReadDoubleValue(in);
    if (formatId >= kFirstFormatWithCrystal) {
        braggAngle = ReadDoubleValue(in);
        crystalRadius = ReadDoubleValue(in);
        crystalOrientation = ReadIntValue(in);
    }
    if (ReadFilterList(in, framingCameraFiles) != 0)
        return 1;
    return ReadFilterList(in, xrdFiles);
}

void DetectorRunParams::ReadShape(std::istream& in, int formatId)
{
    if (formatId < kFirstFormatWithDisk) {
        // Older sections give the size of one pixel of a rectangle.
        const double pixelWidth = ReadDoubleValue(in);
        const double pixelHeight = ReadDoubleValue(in);
        // Ten pixels of 0.05 cm give a width of 0.5 cm. The radial and angular counts, the radius
        // and the circular type are not in these sections and keep their values.
        detectorWidth = pixelCountHoriz * pixelWidth;
        detectorHeight = pixelCountVert * pixelHeight;
        detectorShape = kRectangle;
        return;
    }
    pixelCountRadial = ReadIntValue(in);
    pixelCountAngular = ReadIntValue(in);
    detectorWidth = ReadDoubleValue(in);
    detectorHeight = ReadDoubleValue(in);
    detectorRadius = ReadDoubleValue(in);
    detectorShape = ReadIntValue(in);
    circularType = ReadIntValue(in);
}

// Turns the text from CountOutOfRange into the 0 or 1 that the other checks return.
int DetectorRunParams::ValidatePixelCounts() const
{
    return ReportOutOfRange(CountOutOfRange());
}

// The counts of the shape in use: the other pair is not used.
QString DetectorRunParams::CountOutOfRange() const
{
    using count_limits::kDetectorPixels;
    if (detectorShape == kRectangle)
        return IntegersOutOfRange({CountCheck("Pixel Count - Horizontal", pixelCountHoriz, kDetectorPixels),
                                   CountCheck("Pixel Count - Vertical", pixelCountVert, kDetectorPixels)});
    return IntegersOutOfRange({CountCheck("Pixel Count - Radial", pixelCountRadial, kDetectorPixels),
                               CountCheck("Pixel Count - Angular", pixelCountAngular, kDetectorPixels)});
}

int DetectorRunParams::ValidateImagePlane() const
{
    if (ValidatePixelCounts() != 0)
        return 1;
    // ExportGeometry leaves out a projection or alignment code beyond these limits without a
    // message, so this is where the user learns of it.
    if (CheckIntegersInRange({{"Orientation geometry ID", orientationGeometryID, 0, 1},
                              {"Projection geometry", projectionGeometry, 0, 3},
                              {"Image plane alignment ID", imagePlaneAlignmentID, 0, 2},
                              {"Spatial resolved spect.", spatialResolvedSpect, 0, 3}}) != 0)
        return 1;
    // Only the fields of the shape in use are checked: a rectangle may carry any radius or
    // circular type, and a disk any width, height or portion.
    if (detectorShape == kRectangle) {
        if (CheckIntegersInRange({{"Portion to compute ID", portionToComputeID, 0, 8}}) != 0)
            return 1;
        return CheckRealsInRange({{"Detector width", detectorWidth, kSmallestSize, kLargestLength},
                                  {"Detector height", detectorHeight, kSmallestSize, kLargestLength}});
    }
    // The two valid types are the neighbouring values 9 and 10, so a range check is enough to
    // accept just these.
    if (CheckIntegersInRange({{"Circular type", circularType, kWholeDisk, kSector}}) != 0)
        return 1;
    return CheckRealsInRange({{"Detector radius", detectorRadius, kSmallestSize, kLargestLength}});
}

int DetectorRunParams::ValidatePositions() const
{
    if (CheckRealsInRange({{"Detector pos 1", detectorPos[0], -kLargestLength, kLargestLength},
                           {"Detector pos 2", detectorPos[1], -kLargestLength, kLargestLength},
                           {"Detector pos 3", detectorPos[2], -kLargestLength, kLargestLength},
                           {"Center of Proj pos 1", centerOfProjPos[0], -kLargestLength, kLargestLength},
                           {"Center of Proj pos 2", centerOfProjPos[1], -kLargestLength, kLargestLength},
                           {"Center of Proj pos 3", centerOfProjPos[2], -kLargestLength, kLargestLength}}) != 0)
        return 1;
    // The crystal values matter for projection 3 alone; with any other projection they may lie
    // outside their limits.
    if (projectionGeometry != kSphericalCrystalProjection)
        return 0;
    // The angle stays clear of 0 and 90 degrees, so neither its sine nor its cosine can vanish.
    return CheckRealsInRange(
        {{"Bragg angle (degrees)", braggAngle, kSmallestBraggAngle, kLargestBraggAngle},
         {"Crystal radius (cm)", crystalRadius, kSmallestCrystalRadius, kLargestCrystalRadius}});
}

int DetectorRunParams::ValidateLaserWavelength() const
{
    // Just the value 1 switches a diagnostic on, the same test that ExportResponse makes. With
    // both off, the wavelength is not checked.
    if (computeSchlierenImage != 1 && computeShadowgraphy != 1)
        return 0;
    // The lower limit is tiny but positive, which rules out a wavelength of zero.
    return CheckRealsInRange({{"E dens laser wavelength", laserWavelength, 1e-20, kLargestLength}});
}

// The chain stops at the first failure, so the user deals with one problem at a time. Numbers are
// checked before files, and the files must fit the record before they are looked for on disk. The
// backlighter check may put a question to the user, so it waits until all of these have passed.
int DetectorRunParams::Validate()
{
    if (ValidateImagePlane() != 0 || ValidatePositions() != 0 || ValidateLaserWavelength() != 0 ||
        CheckFileListsFit() != 0 || ValidateResponseFiles() != 0 || ValidateBacklighterForProjection() != 0)
        return 1;
    return ValidateSchlieren();
}

// Shared by Validate and LoadRunParamsToStruct, so an export is guarded even when no validation
// ran before it.
int DetectorRunParams::CheckFileListsFit() const
{
    const QString workspaceDir = WorkspaceDir();
    if (CheckListFits(xrdFiles, kXrd, workspaceDir) != 0)
        return 1;
    return CheckListFits(framingCameraFiles, kFramingCamera, workspaceDir);
}

int DetectorRunParams::ValidateResponseFiles() const
{
    const QString workspaceDir = WorkspaceDir();
    if (ValidateListFiles(xrdFiles, kXrd, workspaceDir) != 0)
        return 1;
    return ValidateListFiles(framingCameraFiles, kFramingCamera, workspaceDir);
}

bool DetectorRunParams::UsesDistributedSpot() const
{
    // Projections 2 and 3 give true; the orthographic projection (0) and the point projection (1)
    // give false.
    return std::find(std::begin(kFiniteSpotProjections), std::end(kFiniteSpotProjections), projectionGeometry) !=
           std::end(kFiniteSpotProjections);
}

int DetectorRunParams::ValidateBacklighterForProjection() const
{
    // Without an owner there is no backlighter to compare with, so the check passes.
    if (owner() == nullptr)
        return 0;
    const BacklighterRunParams& backlighter = owner()->backlighter;
    // The negated comparison also catches a radius that is not a number, which "spotRadius <= 0"
    // would let through.
    if (UsesDistributedSpot() && !(backlighter.spotRadius > 0)) {
        workspace_messages::ShowWarning(
            QStringLiteral("The backlighter should have a finite size for this projection."));
        return 1;
    }
    if (projectionGeometry == kPointProjection &&
        backlighter.spectralType == BacklighterRunParams::kNone) {
        // An answer of 0 lets the validation go on; any other answer becomes 1 and makes Validate
        // fail.
        return workspace_messages::AskContinueOrCancel(QStringLiteral(
                   "A point backlighter has been selected,\n but no backlighter has been "
                   "specified.\nContinue anyway?")) == 0
                   ? 0
                   : 1;
    }
    return 0;
}

int DetectorRunParams::ValidateSchlieren() const
{
    // The alignment is checked only when a Schlieren image is computed, since it has no use
    // otherwise.
    if (computeSchlierenImage == 1 &&
        CheckIntegersInRange({{"Schlieren image alignment", schlierenImageAlignment, 0, 1}}) != 0)
        return 1;
    // Only a Schlieren image in Cartesian XY geometry gets past this return. Shadowgraphy alone
    // (flags 0 and 1) passes in every geometry, and so does a detector without an owner.
    if (computeSchlierenImage != 1 || owner() == nullptr ||
        owner()->geometry.geometryType != GeometryRunParams::kCartesianXY)
        return 0;
    workspace_messages::ShowWarning(
        QStringLiteral("Cannot yet compute a Schlieren image with this geometry type."));
    return 1;
}

// Unlike ValidateResponseFiles, this lets the user browse for a missing file. The framing camera
// files are not looked at once an XRD file has been given up.
int DetectorRunParams::CheckFiles(int mode)
{
    const QString workspaceDir = WorkspaceDir();
    if (CheckListFiles(xrdFiles, workspaceDir, mode) != 0)
        return 1;
    return CheckListFiles(framingCameraFiles, workspaceDir, mode);
}

// The lists are checked before anything is written, so on a return of 1 this call has left the
// record untouched. Numeric ranges are not tested here; they are the business of Validate.
int DetectorRunParams::LoadRunParamsToStruct(EngineInputRecord& record)
{
    if (CheckFileListsFit() != 0)
        return 1;
    ExportGeometry(record.detector);
    ExportResponse(record.detector_response);
    ExportFileLists(record);
    return 0;
}

void DetectorRunParams::ExportGeometry(DetectorInput& input) const
{
    input.orientation_geometry = orientationGeometryID != 0 ? 1 : 0;
    for (std::size_t k = 0; k < 3; ++k) {
        input.detector_position[k] = detectorPos[k];
        input.center_of_projection[k] = centerOfProjPos[k];
    }
    const bool disk = detectorShape != kRectangle;
    // The engine has one pair of counts and one pair of extents for both shapes: radius and angle
    // for a disk, width and height for a rectangle. A disk of radius 0.5 gives the extents 0.5 and
    // two pi, and a sector differs from the whole disk only in its portion code, 1 instead of 0.
    if (disk) {
        input.pixel_count_1 = pixelCountRadial;
        input.pixel_count_2 = pixelCountAngular;
        input.detector_extent_1 = detectorRadius;
        input.detector_extent_2 = kFullAngle;
        input.portion_code = circularType == kSector ? 1 : 0;
    } else {
        input.pixel_count_1 = pixelCountHoriz;
        input.pixel_count_2 = pixelCountVert;
        input.detector_extent_1 = detectorWidth;
        input.detector_extent_2 = detectorHeight;
        // The table has nine entries, so the ID must be tested before it is used as an index.
        // Portion 3 gives code 8, and an ID outside 0 to 8 falls back to code 0, the same as
        // portion 0.
        const bool known = portionToComputeID >= 0 && portionToComputeID <= 8;
        input.portion_code = known ? kEnginePortionCode[portionToComputeID] : 0;
    }
    input.detector_shape = detectorShape;
    // A code out of range leaves the value that the record already holds; the alignment below is
    // treated in the same way.
    if (projectionGeometry >= 0 && projectionGeometry <= 3)
        input.projection_geometry = projectionGeometry;
    if (imagePlaneAlignmentID >= 0 && imagePlaneAlignmentID <= 2)
        input.image_plane_alignment = imagePlaneAlignmentID;
    input.spatially_resolved_spectra = spatialResolvedSpect;
    input.spectrum_per_pixel = spectrumPerPixel;
}

// The crystal values and the wavelength are copied even when the projection or the diagnostics do
// not use them, so they may be values that Validate did not check.
void DetectorRunParams::ExportResponse(DetectorResponseInput& input) const
{
    input.xrd_resistance = xrdResistance;
    input.xrd_effective_area = xrdEffectiveArea;
    input.laser_wavelength = laserWavelength;
    input.bragg_angle_deg = braggAngle;
    input.crystal_radius_cm = crystalRadius;
    input.crystal_orientation = crystalOrientation;
    // The two flags are packed into one number: 1 for Schlieren alone, 2 for shadowgraphy alone, 3
    // for both and 0 for neither.
    input.schlieren_mode = (computeSchlierenImage == 1 ? 1 : 0) + (computeShadowgraphy == 1 ? 2 : 0);
    input.schlieren_alignment = schlierenImageAlignment != 0 ? 1 : 0;
}

// Each list fills two places that must stay in step: the paths in the detector response and their
// number in the run counts.
void DetectorRunParams::ExportFileLists(EngineInputRecord& record) const
{
    const QString workspaceDir = WorkspaceDir();
    ExportList(framingCameraFiles, record.detector_response.framing_camera_filter_file,
               &record.run_counts.num_framing_camera_filter_files, workspaceDir);
    ExportList(xrdFiles, record.detector_response.xrd_filter_file,
               &record.run_counts.num_xrd_filter_files, workspaceDir);
}
