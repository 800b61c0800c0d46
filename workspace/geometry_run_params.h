#pragma once

// The geometry of the simulation mesh as chosen on the geometry page, and the
// one table that turns it into the engine's geometry type code.

#include "workspace/run_params_component.h"

class GeometryRunParams : public RunParamsComponent {
public:
    // The page's geometry choices (geometryType); 0 is none chosen.
    static constexpr int kPlanar1D = 1;
    static constexpr int kCylindrical1D = 2;
    static constexpr int kSpherical1D = 3;
    static constexpr int kCartesianXY = 4;
    static constexpr int kCylindricalRZ = 5;
    static constexpr int kCartesian3D = 8;

    // The transformation that reduces 2-D cylindrical R-Z to 1-D spherical.
    static constexpr int kReduceRzToSpherical = 1;

    GeometryRunParams() { SetDefaults(nullptr); }

    const char* SectionName() const override { return "Geometry"; }
    int FormatId() const override { return 1; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    QString CountOutOfRange() const override;
    int Validate() override;
    int CheckFiles(int) override { return 0; }
    int LoadRunParamsToStruct(EngineInputRecord& record) override;

    // True for the geometries of a simulation file for which the page
    // offers a disk sector repeated about the z axis and the run takes the
    // number of repeating sectors: Cartesian X-Y and X-Y-Z. The count is
    // held to the page's range there only.
    bool RepeatsSectors() const;

    // Ignores anything but 1, 2 or 3.
    void SetNumDimensions(int n);

    // The engine's code for this geometry (0 when none is chosen, -1 for a
    // choice outside the table); a single cell is always 1-D planar.
    int EngineGeometryType() const;

    int geometryType = 0;
    int numDimensions = 0;
    int transformationId = 0;
    int numRepeatingSectors = 1;
    double bound1Min = -100.0;
    double bound1Max = 100.0;
    double bound2Min = -100.0;
    double bound2Max = 100.0;
};
