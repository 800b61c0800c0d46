#pragma once

#include "setup/page_stand_in.h"

// The LSP page.
class PICParamsWgtImpl : public PageStandIn {
public:
    PICParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "PICParamsWgt") {}
};
