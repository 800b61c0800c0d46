#pragma once

#include "setup/page_stand_in.h"

// The EXODUS-II variables page.
class HydrocodeVarsParamsWgtImpl : public PageStandIn {
public:
    HydrocodeVarsParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "HydrocodeVarsParamsWgt") {}
};
