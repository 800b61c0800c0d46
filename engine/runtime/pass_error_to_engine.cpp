/*
 * Copies a failure's code and clipped message into the engine's shared message buffer, then raises
 * the engine error from that copy.
 */
#include "engine/runtime/pass_error_to_engine.h"

#include "engine/state/engine_error.h"

#include <algorithm>
#include <cstring>

void PassErrorToEngine(const int& code, std::string_view message)
{
    const std::size_t kept = std::min<std::size_t>(message.size(), engine_message_length - 1);
    engine_message_buffer.code = code;
    // Clears the tail of a longer earlier message, since the copy below writes only the kept
    // characters.
    std::memset(engine_message_buffer.text, 0, sizeof engine_message_buffer.text);
    std::memcpy(engine_message_buffer.text, message.data(), kept);
    raise_engine_error(code, engine_message_buffer.terminated_text());
}
