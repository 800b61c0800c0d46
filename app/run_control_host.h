#pragma once

#include <QString>

// What the progress controller needs from the main window.
class RunControlHost {
public:
    virtual ~RunControlHost() = default;

    virtual bool IsBatch() const = 0;
    virtual QString GetApplicationDir() const = 0;
    virtual QString GetWorkspaceDir() const = 0;
    // The current directory before the run; made current again at its end.
    virtual QString RunStartDirectory() const = 0;
    virtual int ReadHydroFile(bool useReadSet) = 0;
    virtual void ClearHydroFileRead() = 0;
    virtual void ShowStatusMessage(const QString& text) = 0;
    // Ends a batch process with `status`.
    virtual void EndBatch(int status) = 0;
};
