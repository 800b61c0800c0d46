#pragma once

// What the 3-D view settings dialog needs of the view that opened it.

class LOSDetectorDlgImpl;

class LosView3D {
public:
    virtual ~LosView3D() = default;

    // The stored projection code the view draws: 0 orthographic, which alone
    // draws the detector's viewing volume.
    virtual int DisplayMode() const = 0;
    // Takes the dialog's colours and transparency into the shared settings
    // (ApplyDialogToSharedSettings), makes the background its clear colour and redraws.
    virtual void ApplyViewSettings(const LOSDetectorDlgImpl& dialog) = 0;
};
