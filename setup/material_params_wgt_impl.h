#pragma once

#include "setup/page_stand_in.h"

// The Materials page.
class MaterialParamsWgtImpl : public PageStandIn {
public:
    MaterialParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "MaterialParamsWgt") {}
};
