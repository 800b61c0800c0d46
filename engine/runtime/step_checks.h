#pragma once
// The tests every engine routine makes after a call and between the phases
// of a step.
//
//   last_call_failed  true when the engine error flag is set: the last call
//                  raised an engine error and the caller returns.
//   abort_requested   true when the abort request is above 0; the request
//                  is answered (at most once per step) before it returns.
//   step_error     as last_call_failed; the error is also exported to the
//                  application side and every output unit is closed, so
//                  the phase that asks only returns.
//   step_aborted   as abort_requested; every output unit is also closed.

#include "engine/state/engine_error.h"

inline bool last_call_failed()
{
    return engine_error_state.error_flag;
}

bool abort_requested();
bool step_error();
bool step_aborted();
