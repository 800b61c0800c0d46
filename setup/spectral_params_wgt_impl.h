#pragma once

#include "setup/page_stand_in.h"

// The Spectral Grid page.
class SpectralParamsWgtImpl : public PageStandIn {
public:
    SpectralParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "SpectralParamsWgt") {}
};
