#pragma once

#include "setup/page_stand_in.h"

// The Single Cell page.
class SingleCellParamsWgtImpl : public PageStandIn {
public:
    SingleCellParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "SingleCellParamsWgt") {}
};
