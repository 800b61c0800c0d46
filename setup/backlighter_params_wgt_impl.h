#pragma once

#include "setup/empty_setup_page.h"

// The Backlighter page.
class BacklighterParamsWgtImpl : public EmptySetupPage {
public:
    BacklighterParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, SetupPageId::Backlighter, "BacklighterParamsWgt")
    {
    }
};
