/*
 * Turns the abort flag and the engine error flag into yes-or-no answers; the two step_ functions
 * also close the output units before they answer true.
 */
#include "engine/runtime/step_checks.h"

#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/output_files.h"

#include <cstdint>

bool abort_requested()
{
    std::int32_t request = 0;
    GetAbortFlag(request);
    if (request <= 0)
        return false;
    // Answered once per step: a routine that answered the request already
    // is not answered twice.
    report_user_abort(request);
    return true;
}

bool abort_request_pending()
{
    std::int32_t request = 0;
    GetAbortFlag(request);
    return request > 0;
}

bool step_error()
{
    if (!last_call_failed())
        return false;
    export_engine_error();
    close_output_units();
    return true;
}

bool step_aborted()
{
    if (!abort_requested())
        return false;
    // The abort was already reported inside abort_requested(), so the report comes before the
    // units close.
    close_output_units();
    return true;
}
