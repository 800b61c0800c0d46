#pragma once

#include <QString>

class ImagePlaneDisplay;
class QPixmap;
class QWidget;

// What the progress controller and its monitor need from the main window.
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

    // What the interactive progress monitor shows and opens.
    virtual const QPixmap& GetApplicationIcon() const = 0;
    virtual bool IsOpenGLAvailable() const = 0;
    virtual void ShowHelpPage(const QString& page) = 0;
    // The detector image, its widget a child of `frame`; null when there is
    // none. The display outlives the monitor that asked for it.
    virtual ImagePlaneDisplay* MakeImagePlaneDisplay(QWidget* frame) = 0;
};
