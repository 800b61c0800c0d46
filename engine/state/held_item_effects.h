#pragma once
// What one item of a parallel loop leaves for the coordinating thread: the
// formatted records it wrote and the errors it raised, held while a worker
// computes it, then written and raised by the coordinating thread in item
// order, as a serial loop would have written and raised them.
//
// held_item_effects::scope(effects): for its lifetime the calling thread's
//   formatted output and engine errors go to `effects` (cleared first).
// replay(): on the coordinating thread, writes the held records, then makes
//   the held error posts and raises; false when an error was raised.

#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"

#include <vector>

struct held_item_effects {
    std::vector<didevod::fortran::HeldRecord> log;
    held_engine_errors errors;

    class scope {
    public:
        explicit scope(held_item_effects& effects)
        {
            effects.log.clear();
            effects.errors.clear();
            hold_engine_errors(&effects.errors);
            didevod::fortran::hold_formatted_output(&effects.log);
        }
        ~scope()
        {
            didevod::fortran::hold_formatted_output(nullptr);
            hold_engine_errors(nullptr);
        }
        scope(const scope&) = delete;
        scope& operator=(const scope&) = delete;
    };

    bool replay() const
    {
        didevod::fortran::write_held_output(log);
        replay_engine_errors(errors);
        return !engine_error_state.error_flag;
    }
};
