#pragma once

#include "setup/empty_setup_page.h"

// The Single Cell page.
class SingleCellParamsWgtImpl : public EmptySetupPage {
public:
    SingleCellParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, "SingleCellParamsWgt")
    {
    }
};
