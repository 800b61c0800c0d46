#pragma once
// A clean engine error state before a step whose errors a test reads.

#include "engine/state/engine_error.h"

inline void ClearError()
{
    engine_error_state = engine_error_record{};
}
