#pragma once

#include "setup/empty_setup_page.h"

// The Simulation Times page.
class TimeRunParamsWgtImpl : public EmptySetupPage {
public:
    TimeRunParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, SetupPageId::SimulationTimes, "TimeRunParamsWgt", PageReadsFile::Yes)
    {
    }
};
