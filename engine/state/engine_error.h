#pragma once
// The engine's error record and the values of its status channel.
//
// Engine errors are not exceptions: a routine that fails calls
// raise_engine_error(code, text) and returns; every caller tests
// engine_error_state.error_flag after each call and returns at once when it
// is set, so the failure unwinds to the run driver.
//
//   engine_error_state      error_flag, error_code, error_message (1024
//                           characters, blank-padded). Only the run driver
//                           and the simulation-file readers clear the flag.
//   engine_message_buffer   code and 1024-character text exchanged with the
//                           application side; (0, "Normal") when no error
//                           is pending.
//   aplication_name         host application id; always 1 here.
//   user_abort_state        0 none, 1 time step aborted, 2 run aborted.
//   current_time_index      index (or step) being computed.
//
// raise_engine_error records the code and the message (cut or blank-padded
// to 1024 characters, and blanked from its first NUL on). Only the first
// error while the flag is clear is posted to the application, through the
// hook installed with set_engine_error_post_hook; later raises overwrite the
// record silently. Without a hook nothing is posted.
//
// Error codes: 1 phase and reader failures, 3 line-of-sight intersection
// limit, 9000 allocation failure, 9999 bad parameters and numeric failures.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int engine_message_length = 1024;

inline constexpr std::int32_t engine_error_code_phase = 1;
inline constexpr std::int32_t engine_error_code_intersections = 3;
inline constexpr std::int32_t engine_error_code_allocation = 9000;
inline constexpr std::int32_t engine_error_code_exception = 9999;

struct engine_error_record {
    bool error_flag = false;
    std::int32_t error_code = 0;
    char error_message[engine_message_length];  // blank-padded, no terminator

    engine_error_record();
    // The message without its trailing blanks.
    std::string_view trimmed_message() const;
};

struct engine_message_record {
    std::int32_t code = 0;
    char text[engine_message_length];  // "Normal", or a NUL-terminated message

    engine_message_record();
    // The text up to its first NUL (or all 1024 characters without one).
    std::string_view terminated_text() const;
};

// The error record of the calling thread: the engine's one record, or the
// one a worker of a parallel loop holds (hold_engine_errors below). Engine
// code names it engine_error_state wherever it runs.
engine_error_record& calling_thread_error_record();
#define engine_error_state (calling_thread_error_record())
extern engine_message_record engine_message_buffer;
extern std::int32_t aplication_name;
extern std::int32_t user_abort_state;
extern std::int32_t current_time_index;

// Records an error (see above). The post receives the message without its
// trailing blanks and the value that goes with it: 9000 for an allocation
// failure, else current_time_index.
void raise_engine_error(std::int32_t code, std::string_view text);

// engine_message_buffer := (0, "Normal"), the rest of the text NUL.
void reset_engine_message_buffer();

// The reporting channel installs the post of the first error of a step
// (a control event of kind 2). nullptr removes it. Called before the flag
// is set, from the thread that raises.
using engine_error_post_hook = void (*)(std::string_view message, std::int32_t value);
void set_engine_error_post_hook(engine_error_post_hook hook);

// The errors of one item of a parallel loop, held by the worker that solves
// it so that the coordinating thread can replay them in item order: the
// record the item left and the posts its raises would have made.
struct held_engine_errors {
    struct post {
        std::string message;
        std::int32_t value;
    };
    engine_error_record record;
    std::vector<post> posts;
    bool raised = false;

    void clear();
};

// While `held` is set, the calling thread reads, raises and clears errors in
// held->record and queues its posts there; nullptr returns it to the
// engine's record.
void hold_engine_errors(held_engine_errors* held);

// On the coordinating thread: makes the held posts, then (when the item
// raised anything) takes its flag, code and message into the engine's
// record, exactly as the item's raises would have done there.
void replay_engine_errors(const held_engine_errors& held);
