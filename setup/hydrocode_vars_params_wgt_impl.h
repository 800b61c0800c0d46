#pragma once

#include "setup/empty_setup_page.h"

// The EXODUS-II variables page.
class HydrocodeVarsParamsWgtImpl : public EmptySetupPage {
public:
    HydrocodeVarsParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, SetupPageId::HydroVars, "HydrocodeVarsParamsWgt", PageReadsFile::Yes)
    {
    }
};
