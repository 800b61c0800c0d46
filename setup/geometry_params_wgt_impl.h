#pragma once

#include "setup/empty_setup_page.h"

// The Geometry page.
class GeometryParamsWgtImpl : public EmptySetupPage {
public:
    GeometryParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow)
        : EmptySetupPage(frame, mainWindow, SetupPageId::Geometry, "GeometryParamsWgt", PageReadsFile::Yes)
    {
    }
};
