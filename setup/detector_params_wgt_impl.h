#pragma once

#include "setup/page_stand_in.h"

// The Detector page.
class DetectorParamsWgtImpl : public PageStandIn {
public:
    DetectorParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "DetectorParamsWgt") {}
};
