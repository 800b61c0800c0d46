#pragma once

#include <QString>

class WorkspaceRunParams;

// What the application knows of the current simulation file. So far only
// whether the file can be read: its variable and time lists and its number
// of dimensions are not read yet (NumDimensions stays 0, which leaves the
// geometry's own count in force).
class HydrocodeFileData {
public:
    virtual ~HydrocodeFileData() = default;

    // Forgets the file read before; `params` is the parameter set it belongs to.
    void Clear(const WorkspaceRunParams& params);
    // Reads the header of the file in the given format (0 EXODUS-II, 1 PDB,
    // 2 LSP, 3 LSP-2): 0 on success, else a non-zero code.
    virtual int ReadFile(const QString& fileName, int fileFormat);
    int NumDimensions() const { return numDimensions_; }

protected:
    int numDimensions_ = 0;
};
