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
//   abort_requested_at  for a long loop, as abort_requested at its item
//                  `item` (from 0) when that is the first of a run of
//                  abort_poll_stride items, else false without looking.
//   step_stopped   true once the step is to end: an engine error was raised
//                  or an abort request answered. A caller tests it after a
//                  call whose loops look at the abort request.

#include "engine/state/engine_error.h"

#include <cstdint>

inline bool last_call_failed()
{
    return engine_error_state.error_flag;
}

bool abort_requested();
bool step_error();
bool step_aborted();

// Items of a set-up loop between two looks at the abort request: a look
// costs little against even the cheapest thousand items.
inline constexpr std::int64_t abort_poll_stride = 1024;

inline bool abort_requested_at(std::int64_t item)
{
    return item % abort_poll_stride == 0 && abort_requested();
}

inline bool step_stopped()
{
    return engine_error_state.error_flag || user_abort_state != 0;
}
