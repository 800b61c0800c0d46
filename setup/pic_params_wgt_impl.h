#pragma once

#include "setup/empty_setup_page.h"

// The LSP page.
class PICParamsWgtImpl : public EmptySetupPage {
public:
    PICParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, SetupPageId::Pic, "PICParamsWgt", PageReadsFile::Yes)
    {
    }
};
