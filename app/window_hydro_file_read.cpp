#include "app/window_hydro_file_read.h"

#include "engine/runtime/engine_callbacks.h"

#include <cstdint>

RunStartRead ReadHydroFileForWindow(const std::function<int()>& read, const QString& fileName, QWidget* parent)
{
    std::int32_t before = 0;
    GetAbortFlag(before);
    SetAbortRequest(0);
    const RunStartRead result = ReadForRunStart(read, fileName, parent, QStringLiteral("Reading the hydro file"));
    SetAbortRequest(before);
    return result;
}
