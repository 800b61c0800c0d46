#include "app/window_hydro_file_read.h"

#include "app/termination_request.h"
#include "engine/runtime/engine_callbacks.h"

#include <cstdint>

RunStartRead ReadHydroFileForWindow(const std::function<int()>& read, const QString& fileName, QWidget* parent)
{
    std::int32_t before = 0;
    GetAbortFlag(before);
    LowerAbortRequest();
    const RunStartRead result = ReadForRunStart(read, fileName, parent, QStringLiteral("Reading the hydro file"));
    // A termination request keeps the abort request it raised.
    if (!TerminationRequested())
        SetAbortRequest(before);
    return result;
}
