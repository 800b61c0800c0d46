#pragma once

#include "setup/page_stand_in.h"

// The External Rad. Source page.
class RadSourceParamsWgtImpl : public PageStandIn {
public:
    RadSourceParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "RadSourceParamsWgt") {}
};
