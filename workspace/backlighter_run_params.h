#pragma once

// The backlighter behind the plasma that the detector looks through: its
// spectral type, the units of its spectrum files, the geometry of a finite
// spot and its time steps, each with the spectral parameters and the file
// that apply from its time on.

#include "workspace/backlighter_time_record.h"
#include "workspace/linked_list.h"
#include "workspace/run_params_component.h"

struct BacklighterInput;

class BacklighterRunParams : public RunParamsComponent {
public:
    enum SpectralType {
        kNone = 0,
        kLine = 1,
        kContinuum = 2,
        kLineAndContinuum = 3,
        kExternalRadSource = 4,
        kFile = 5,
    };
    // Which radiation source a backlighter of kExternalRadSource uses.
    enum ExtRadSourceBoundary { kMinBoundary = 0, kPlanarMax = 1, kOuterBoundary = 2 };

    BacklighterRunParams() { SetDefaults(nullptr); }
    BacklighterRunParams& operator=(const BacklighterRunParams& other);

    const char* SectionName() const override { return "Backlighter"; }
    int FormatId() const override { return 3; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    // 0; 1 for an unusable setting; 2 when the radiation source it uses is
    // switched off.
    QString CountOutOfRange() const override;
    int Validate() override;
    int CheckFiles(int mode) override;
    int LoadRunParamsToStruct(EngineInputRecord& record) override;

    int spectralType = kNone;
    int extRadSourceBoundary = kMinBoundary;
    int filePhotonEnergyUnits = 0;  // 0 eV, 1 keV, 2 Angstrom
    int fileIntensityUnits = 0;     // 0 erg/cm^2/s/ster/eV
    LinkedList<BacklighterTimeRecord> timeSteps;
    double spotRadius = 100;        // microns, 1/e radius of a distributed spot
    double uniformSpotRadius = 10;  // microns
    int numRadialPoints = 2;
    int numAzimuthalPoints = 2;
    double supergaussianExponent = 1;
    double foilTiltAngle = 90;  // degrees from the vertical

private:
    QString WorkspaceDir() const;
    // The spectral type and the unit and boundary codes its kind uses.
    int ValidateCodes() const;
    int ValidateRadSourceBacklighter() const;
    int ValidateFileNames() const;
    // The time steps fit the record: their number and their file paths.
    int CheckTimeStepsFit() const;
    void ExportRadSourceBacklighter(BacklighterInput& input) const;
    int ExportTimeSteps(EngineInputRecord& record) const;
};
