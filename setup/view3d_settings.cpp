#include "setup/view3d_settings.h"

View3DSettings& SharedView3DSettings()
{
    static View3DSettings settings;
    return settings;
}

void ApplyDialogToSharedSettings(View3DSettings& settings, const QColor& background, const QColor& viewVolumeColor,
                                 int transparency, int displayMode)
{
    settings.background = background;
    if (displayMode != 0)
        return;
    settings.viewVolumeColor = viewVolumeColor;
    settings.transparency = transparency;
}
