#pragma once

#include "setup/empty_setup_page.h"

// The PDB variables page.
class PDBParamsWgtImpl : public EmptySetupPage {
public:
    PDBParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, SetupPageId::Pdb, "PDBParamsWgt", PageReadsFile::Yes)
    {
    }
};
