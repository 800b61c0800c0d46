#pragma once

#include "setup/empty_setup_page.h"

// The Simulation Type page: simulation file or single cell, file format and kinetics type.
class SimTypeParamsWgtImpl : public EmptySetupPage {
public:
    SimTypeParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, "SimTypeParamsWgt")
    {
    }
};
