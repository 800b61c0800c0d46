#pragma once

#include "setup/page_stand_in.h"

// The PDB variables page.
class PDBParamsWgtImpl : public PageStandIn {
public:
    PDBParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "PDBParamsWgt") {}
};
