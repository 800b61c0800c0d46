#pragma once

#include "setup/page_stand_in.h"

// The Kinetics Model page.
class KineticsModelParamsWgtImpl : public PageStandIn {
public:
    KineticsModelParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "KineticsModelParamsWgt") {}
};
