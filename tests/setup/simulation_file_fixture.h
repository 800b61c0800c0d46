#pragma once

// A simulation file as the plasma pages see it, written down by the test:
// its name and format go into the current parameter set, its lists into the
// window's file data, and its dimensions into the scripted read. The read
// is left to be done, so a page's first ShowPage reads the file and is
// entered once more from inside the read, as the host's refresh does.

#include "tests/setup/page_harness.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace didevod::test {

struct SimulationFile {
    struct Species {
        int kind;           // 0 thermal ion, 1 thermal electron, 2 hot electron
        double value;       // amu for LSP, atomic number for LSP-2, -1 for electrons
        const char* label;  // an ion's label, or nullptr for none
    };

    QString name = QStringLiteral("/data/run.exo");
    int format = SimTypeRunParams::kExodus;
    int dimensions = 2;
    int geometryType = GeometryRunParams::kCylindricalRZ;
    QStringList variables{};
    QStringList coordinates{};
    QStringList nodal{};
    std::vector<Species> species{};
    std::vector<PdbMaterial> pdbMaterials{};
};

inline void UseSimulationFile(FakeMainWindow& mainWindow, const SimulationFile& file)
{
    WorkspaceRunParams& params = mainWindow.Params();
    params.simType.hydroModelId = SimTypeRunParams::kSimulationFile;
    params.simType.hydroFileName = file.name;
    params.simType.fileFormatId = file.format;
    params.geometry.geometryType = file.geometryType;
    mainWindow.hydroFile.numDimensions = file.dimensions;
    mainWindow.hydroFileRead = false;

    FakeHydroFileData& data = mainWindow.hydroFileData;
    data.Clear(&params);
    data.numDimensions = file.dimensions;
    data.elementVarNames = file.variables;
    data.numElementVars = static_cast<int>(file.variables.size());
    data.coordNames = file.coordinates;
    data.nodalVarNames = file.nodal;
    for (const SimulationFile::Species& species : file.species) {
        data.entryKinds.push_back(species.kind);
        data.entryValues.push_back(species.value);
        if (species.label != nullptr)
            data.materialNames << QString::fromUtf8(species.label);
    }
    data.entryCount = static_cast<int>(file.species.size());
    data.pdbMaterials = file.pdbMaterials;
}

}  // namespace didevod::test
