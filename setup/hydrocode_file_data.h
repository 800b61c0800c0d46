#pragma once

// What the set-up application knows of the current simulation file without
// reading its data: its times, mesh sizes, variable names and, for
// particle-in-cell files, its species, with the mesh connectivity for the
// display windows. It reads the file through the engine's readers
// (EngineQueries) and keeps the description of the file last read with
// success; a failed read leaves it cleared.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class EngineQueries;
class WorkspaceRunParams;
struct HydroFileInfoRecord;

// One material of a PDB file.
struct PdbMaterial {
    int atomicNumber = 0;
    double atomicWeight = 0.0;  // amu
};

class HydrocodeFileData {
public:
    explicit HydrocodeFileData(EngineQueries& queries);
    virtual ~HydrocodeFileData() = default;
    HydrocodeFileData(const HydrocodeFileData&) = delete;
    HydrocodeFileData& operator=(const HydrocodeFileData&) = delete;

    // Forgets the file; `owner` is the parameter set whose workspace
    // directory resolves a relative path and whose particle-in-cell
    // parameters receive the species names (may be null).
    void Clear(WorkspaceRunParams* owner);

    // Reads the description of the file in `fileFormat` (0 EXODUS-II, 1 PDB,
    // 2 LSP, 3 LSP-2): 0 on success, otherwise the reader's status (its
    // message shown), or 1 after a warning for a path the engine cannot
    // take or a description that does not fit.
    virtual int ReadFile(const QString& path, int fileFormat);
    // Takes a filled record over: 0, or 1 after a warning when one of its
    // counts lies outside what the record holds (nothing is kept then). The
    // connectivity lists are moved out of the record, not copied: a large
    // mesh's are hundreds of megabytes.
    virtual int ExtractFileInfo(HydroFileInfoRecord& record);

    // The materials of a PDB file, in file order. The engine reads no PDB
    // file on this platform, so every file read gives none.
    virtual std::vector<PdbMaterial> PdbMaterials() const { return {}; }

    WorkspaceRunParams* owner = nullptr;
    std::vector<double> times;  // s
    int numTimes = 0;
    int numDimensions = 0;
    int numNodes = 0;
    int numPositionNames = 0;  // coordinate names kept: one per dimension
    int numElements = 0;
    int numElementVars = 0;
    int numBlocks = 0;
    std::vector<int> elementsPerBlock;
    int entryCount = 0;
    int numMaterialEntries = 0;  // entries of kind 0
    std::vector<int> entryKinds;
    std::vector<double> entryValues;
    std::vector<int> entryIndices;  // PDB entries: PDB files cannot be read here
    QStringList materialNames;      // the kind-0 entries of particle-in-cell files
    int numEnergyBins = 0;
    std::vector<int> cellCounts;
    QString title;
    QStringList elementVarNames;
    QStringList coordNames;
    QStringList nodalVarNames;
    std::vector<std::int32_t> nodesPerElement;
    std::vector<std::int32_t> elementNodes;
    int numConnectivityEntries = 0;

private:
    bool CountsFit(const HydroFileInfoRecord& record) const;
    void ExtractExodusInfo(const HydroFileInfoRecord& record);
    void ExtractParticleInfo(const HydroFileInfoRecord& record);
    QString SpeciesName(int inputType, double value) const;

    EngineQueries& queries_;
};
