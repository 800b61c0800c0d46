#pragma once

#include "setup/empty_setup_page.h"

// The Atomic Data page.
class AtomicDataParamsWgtImpl : public EmptySetupPage {
public:
    AtomicDataParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, SetupPageId::AtomicData, "AtomicDataParamsWgt")
    {
    }
};
