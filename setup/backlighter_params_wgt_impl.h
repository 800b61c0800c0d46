#pragma once

#include "setup/page_stand_in.h"

// The Backlighter page.
class BacklighterParamsWgtImpl : public PageStandIn {
public:
    BacklighterParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "BacklighterParamsWgt") {}
};
