#pragma once

#include "setup/empty_setup_page.h"

// The Kinetics Model page.
class KineticsModelParamsWgtImpl : public EmptySetupPage {
public:
    KineticsModelParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, SetupPageId::KineticsModel, "KineticsModelParamsWgt")
    {
    }
};
