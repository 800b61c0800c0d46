#pragma once

#include "setup/page_stand_in.h"

// The Simulation Type page: simulation file or single cell, file format and kinetics type.
class SimTypeParamsWgtImpl : public PageStandIn {
public:
    SimTypeParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "SimTypeParamsWgt") {}
};
