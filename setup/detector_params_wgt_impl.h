#pragma once

#include "setup/empty_setup_page.h"

// The Detector page.
class DetectorParamsWgtImpl : public EmptySetupPage {
public:
    DetectorParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, SetupPageId::Detector, "DetectorParamsWgt")
    {
    }
};
