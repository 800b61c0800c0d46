#pragma once

#include "setup/empty_setup_page.h"

// The Spectral Grid page.
class SpectralParamsWgtImpl : public EmptySetupPage {
public:
    SpectralParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, SetupPageId::SpectralGrid, "SpectralParamsWgt")
    {
    }
};
