#pragma once

// What every 3-D view of the line-of-sight window draws with: one background
// colour, one colour of the detector's viewing volume and its transparency.

#include <QColor>

struct View3DSettings {
    QColor background{0, 0, 0};
    QColor viewVolumeColor{0, 0, 255};
    int transparency = 85;  // percent; the volume is drawn with opacity (100 - transparency) / 100
};

// The one instance of the process.
View3DSettings& SharedView3DSettings();

// How a view takes the settings dialog's values: the background always; the
// viewing-volume colour and transparency only in display mode 0 (the
// orthographic projection), the only mode that draws a viewing volume.
void ApplyDialogToSharedSettings(View3DSettings& settings, const QColor& background, const QColor& viewVolumeColor,
                                 int transparency, int displayMode);
