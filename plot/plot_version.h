#pragma once

#include <QString>

// The plotting library's version text, which its graph widgets keep; the
// application's About box shows it.
QString GetVeltarPlotVersion();
