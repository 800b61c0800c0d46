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
//   abort_poll     for a long loop: looks at the request by the work the
//                  loop has done, not by its items (see below).
//   abort_request_pending  true while the request is above 0, without
//                  answering it: worker threads ask it to leave the rest of
//                  their items undone, the coordinating thread answers.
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
bool abort_request_pending();
bool step_error();
bool step_aborted();

// Units of work of a long loop between two looks at the abort request. A
// unit is a point placed or a zone a line of sight crosses, each a
// microsecond or less: a look (one atomic load) costs little against a
// thousand of them, and a loop looks about every millisecond, or after
// every item when an item alone is longer.
inline constexpr std::int64_t abort_poll_work = 1024;

// The abort request as a long loop looks at it: requested() looks before
// the first item and then before the first item after every abort_poll_work
// units of work, counted by done(units) after each item; it is true (the
// request answered, as abort_requested) when the loop is to end. One item
// is never cut short, so the work done after a request is at most
// abort_poll_work units plus that of one item. For the thread that owns the
// loop only: answering a request posts an event.
class abort_poll {
public:
    bool requested()
    {
        if (m_work_since_look < abort_poll_work)
            return false;
        m_work_since_look = 0;
        return abort_requested();
    }
    // Looks at once, whatever the work since the last look: before a piece
    // of up to abort_poll_work units that is done as one item, so that a
    // request made before the piece is answered within abort_poll_work
    // units.
    bool requested_before_piece()
    {
        m_work_since_look = 0;
        return abort_requested();
    }
    void done(std::int64_t units)
    {
        m_work_since_look += units;
        if (s_work_meter != nullptr)
            s_work_meter(units);
    }

    // For tests: told the units of every item any loop reports done, on the
    // loop's thread (nullptr for none), so that a test can make a request
    // after a given amount of work and measure the work done after it.
    using work_meter = void (*)(std::int64_t units);
    static void set_work_meter(work_meter meter) { s_work_meter = meter; }

private:
    std::int64_t m_work_since_look = abort_poll_work;
    static inline work_meter s_work_meter = nullptr;
};

inline bool step_stopped()
{
    return engine_error_state.error_flag || user_abort_state != 0;
}
