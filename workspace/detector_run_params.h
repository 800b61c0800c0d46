#pragma once

// The virtual detector: where it stands and where its lines of sight meet
// (the center of projection), its shape, pixels and size, the portion that is
// computed, the projection, the spectra it writes, the X-ray diode (XRD) and
// framing-camera filter response files, the electron-density diagnostics and
// the spherical-crystal settings.

#include "workspace/filter_resp_fn_record.h"
#include "workspace/linked_list.h"
#include "workspace/run_params_component.h"

#include <array>

struct DetectorInput;
struct DetectorResponseInput;

class DetectorRunParams : public RunParamsComponent {
public:
    enum Shape { kRectangle = 0 };  // any other value is a disk
    enum CircularType { kWholeDisk = 9, kSector = 10 };
    enum Projection { kOrthographic = 0, kPointProjection = 1 };

    DetectorRunParams() { SetDefaults(nullptr); }
    DetectorRunParams& operator=(const DetectorRunParams& other);

    const char* SectionName() const override { return "Detector"; }
    int FormatId() const override { return 5; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    // The detector of a single uniform cell: one pixel looking along z.
    void SetSingleCellDefaults();
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    QString CountOutOfRange() const override;
    int Validate() override;
    // The pixel counts of the detector's shape lie in [1, 10000], as the
    // detector page allows.
    int ValidatePixelCounts() const;
    // The pixel counts, the size and the computed portion of the image
    // plane, and the codes of the orientation, projection, alignment and
    // resolved spectra; checked for every kind of run.
    int ValidateImagePlane() const;
    // The positions of the detector and of the center of projection, and
    // the crystal of a crystal projection; checked for every kind of run.
    int ValidatePositions() const;
    int CheckFiles(int mode) override;
    int LoadRunParamsToStruct(EngineInputRecord& record) override;

    // True for the projections whose lines of sight start on the points of
    // a distributed backlighter spot: a point projection with a distributed
    // backlighter, and the spherical crystal.
    bool UsesDistributedSpot() const;

    int orientationGeometryID = 0;  // 0 Cartesian positions, 1 spherical
    std::array<double, 3> detectorPos{1, 1, 1};
    std::array<double, 3> centerOfProjPos{0, 0, 0};
    int pixelCountHoriz = 10;
    int pixelCountVert = 10;
    int pixelCountRadial = 10;
    int pixelCountAngular = 10;
    double detectorWidth = 0.5;
    double detectorHeight = 0.5;
    double detectorRadius = 0.5;
    int projectionGeometry = kOrthographic;  // 0 to 3
    int imagePlaneAlignmentID = 2;
    int detectorShape = kRectangle;
    int portionToComputeID = 0;  // 0 to 8: whole, halves, quadrants
    int circularType = kWholeDisk;
    int spatialResolvedSpect = 0;
    int spectrumPerPixel = 0;
    double xrdEffectiveArea = 1;
    double xrdResistance = 50;
    LinkedList<FilterRespFnRecord> xrdFiles;
    LinkedList<FilterRespFnRecord> framingCameraFiles;
    int computeSchlierenImage = 0;
    int computeShadowgraphy = 0;
    int schlierenImageAlignment = 0;
    double laserWavelength = 1;
    double braggAngle = 80;     // degrees
    double crystalRadius = 25;  // cm
    int crystalOrientation = 1;

private:
    QString WorkspaceDir() const;
    void ReadShape(std::istream& in, int formatId);
    void SetDiagnosticDefaults();
    // The response files fit the record: their numbers and their paths.
    int CheckFileListsFit() const;
    int ValidateResponseFiles() const;
    // The probe laser of the electron-density diagnostics, when one is on.
    int ValidateLaserWavelength() const;
    int ValidateBacklighterForProjection() const;
    int ValidateSchlieren() const;
    void ExportGeometry(DetectorInput& input) const;
    void ExportResponse(DetectorResponseInput& input) const;
    void ExportFileLists(EngineInputRecord& record) const;
};
