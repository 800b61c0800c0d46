#pragma once

#include "setup/page_stand_in.h"

// The Simulation Times page.
class TimeRunParamsWgtImpl : public PageStandIn {
public:
    TimeRunParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "TimeRunParamsWgt") {}
};
