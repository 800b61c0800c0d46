/*
 * Hands out one process-wide input record, value-initialised on the first call.
 */
#include "engine/runtime/engine_input.h"

#include "workspace/engine_input_record.h"

EngineInputRecord& engine_input()
{
    static EngineInputRecord input{};
    return input;
}
