#pragma once

#include "setup/empty_setup_page.h"

// The Materials page.
class MaterialParamsWgtImpl : public EmptySetupPage {
public:
    MaterialParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, SetupPageId::Materials, "MaterialParamsWgt", PageReadsFile::Yes)
    {
    }
};
