#pragma once

#include "setup/page_stand_in.h"

// The Atomic Data page.
class AtomicDataParamsWgtImpl : public PageStandIn {
public:
    AtomicDataParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "AtomicDataParamsWgt") {}
};
