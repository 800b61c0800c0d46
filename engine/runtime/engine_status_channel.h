#pragma once
// The engine's error and status channel beyond the error record itself
// (engine/state/engine_error.h): warnings, the export of an error to the
// application side, the answer to a user's abort request and the host mode.
//
// The first error of a step goes out as control code 6 with its message and
// code 2 "Timestep Aborted." with the time index (9000 for an allocation
// failure); a user abort as code 4 "Timestep aborted by user." with the time
// index or code 5 "Simulation aborted by user." with -1, once per step.

#include <cstdint>
#include <string_view>

// Raises the error that the application side stored in engine_message_buffer
// (its code and NUL-terminated text).
void reraise_engine_error();

// Posts a warning (information kind 31 with the code); the error record is
// not touched.
void raise_engine_status(std::int32_t code, std::string_view text);

// Posts the warning (code 1) the first time a run reaches it: slot is its
// entry in engine_warning_counts (run_state.h), which every run start
// clears.
void post_warning_once_per_run(int slot, std::string_view text);

// Copies the error record into engine_message_buffer (the text
// NUL-terminated after its last non-blank) and closes every output unit.
void export_engine_error();

// A std::bad_alloc that reached the simulation thread out of `routine`
// (memory that no engine array asked for ran out): the engine's
// memory-allocation report and error 9000, unless an error is pending
// already, then the export of the error, which ends the step.
void report_memory_exhausted(std::string_view routine);

// Answers abort request 1 (time step) or 2 (run) once per step, then closes
// every output unit. Request 0 records nothing.
void report_user_abort(std::int32_t request);

// Host mode for a run: clears the host sub-mode flag, sets aplication_name,
// resets the unit table and the message buffer. Called with (1, 0, 500).
void set_application_mode(std::int32_t mode, std::int32_t sub_mode, std::int32_t limit);

// Read by the kinetics and transport code; always false for host 1.
extern bool engine_host_sub_mode;

// Lets raise_engine_error post the first error of a step through
// PostControlEvent. Done by register_engine_callbacks.
void connect_engine_error_posts();
