#pragma once

#include "setup/empty_setup_page.h"

// The External Rad. Source page.
class RadSourceParamsWgtImpl : public EmptySetupPage {
public:
    RadSourceParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, SetupPageId::RadSource, "RadSourceParamsWgt")
    {
    }
};
