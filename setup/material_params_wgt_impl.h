#pragma once

#include "setup/empty_setup_page.h"
#include "setup/opacity_dir_listener.h"

// The Materials page.
class MaterialParamsWgtImpl : public EmptySetupPage, public OpacityDirListener {
public:
    MaterialParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, SetupPageId::Materials, "MaterialParamsWgt", PageReadsFile::Yes)
    {
    }

    // The empty page lists no opacity tables yet: there is nothing to refresh.
    void OnOpacityDirChanged() override {}
};
