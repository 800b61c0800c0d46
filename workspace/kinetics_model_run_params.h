#pragma once

// How the engine computes the level populations of DCA materials: LTE or
// collisional-radiative, which photon processes enter the rates and with
// which radiation-transfer method, the rate multipliers, the photon-energy
// grid of the kinetics, the ray-angle counts and the line-width overrides.

#include "workspace/line_width_list.h"
#include "workspace/run_params_component.h"

#include <QString>

#include <memory>

class KineticsModelRunParams : public RunParamsComponent {
public:
    // 2 is no choice of the page, but a stored 2 goes to the engine as it is.
    enum PopulationModel { kLte = 0, kCollisionalRadiative = 1, kLastPopulationModel = 2 };
    enum PhotonProcessesModel {
        kNoPhotonProcesses = 0,
        kLocalEscapeProbability = 1,
        kShortCharacteristics = 2,
        kLongCharacteristics = 3,
    };

    KineticsModelRunParams() { SetDefaults(nullptr); }
    KineticsModelRunParams(const KineticsModelRunParams&) = delete;
    KineticsModelRunParams& operator=(const KineticsModelRunParams& other);

    const char* SectionName() const override { return "Kinetics Model"; }
    int FormatId() const override { return 10; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    // Reads every older layout by its format ID.
    int Read(std::istream& in, int formatId) override;
    QString CountOutOfRange() const override;
    int Validate() override;
    int CheckFiles(int) override { return 0; }
    // Raises a minimum oscillator strength below 1e-12 (or not a number) to
    // 1e-12, here and in the record.
    int LoadRunParamsToStruct(EngineInputRecord& record) override;

    // The ray-angle counts a run uses, and the kinetics page shows: those of
    // a single cell, or the stored ones with a stored 0 read as the
    // geometry's usual count. A 0 stays in the file, so that a workspace
    // reads and writes back as it was.
    int AnglesRR1ToRun() const;
    int AnglesRR2ToRun() const;

    int populationModel = kLte;
    int photonProcessesModel = kNoPhotonProcesses;
    double collExcMultiplier = 1.0;
    double collIzMultiplier = 1.0;
    double photoExcMultiplier = 1.0;
    double photoIzMultiplier = 1.0;
    double spontEmisMultiplier = 1.0;
    double radRecMultiplier = 1.0;
    double autoizDielRecMultiplier = 1.0;
    double minOscStrength = 0.001;
    int numPtsContinuum = 200;
    int numPtsPerBB = 13;
    int numCellsShortChar = 3;
    int doublyExcitedTrans = 0;
    int numAnglesRR1 = 0;
    int numAnglesRR2 = 0;
    int rzAngleModel = 6;
    int accelConvergence = 0;
    int noContinuumLowering = 0;
    std::unique_ptr<LineWidthList> lineWidths;
    int writeHeatCoolRates = 0;

private:
    void ReadOldPhotonModel(std::istream& in);
    // The ray-angle counts that a stored 0 stands for in a geometry: polar
    // angles of the planar and cylindrical transfer (RR1), azimuthal angles
    // of the cylinder and polar angles of the sphere (RR2); 0 where the
    // geometry has none.
    static int DefaultAnglesRR1(int geometryType);
    static int DefaultAnglesRR2(int geometryType);
    void SetAnglesFromGeometry();
    int GeometryType() const;
    bool IsSingleCellRun() const;
    // The population and photon processes models are among their codes.
    int ValidateCodes() const;
    int ValidateGeometry() const;
    // The rate multipliers, the points of the kinetics grid and the cells of
    // the short characteristics lie in the ranges the kinetics page allows.
    int ValidateRanges() const;
    bool NonlocalPhotonProcesses() const;
    // The texts refusing heating and cooling rates the engine cannot compute
    // for this model or geometry, and a polar-angle count its
    // one-dimensional transfer has no directions for; empty when fine.
    QString HeatCoolRefusal() const;
    QString PolarAnglesRefusal() const;
    // For a photon processes model that ValidateCodes passes.
    void ExportPhotonModel(EngineInputRecord& record) const;
};
