#pragma once

#include "setup/page_stand_in.h"

// The Geometry page.
class GeometryParamsWgtImpl : public PageStandIn {
public:
    GeometryParamsWgtImpl(QWidget* frame, MainWindowServices& mainWindow) : PageStandIn(frame, mainWindow, "GeometryParamsWgt") {}
};
