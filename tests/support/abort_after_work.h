#pragma once
// An abort request made in the middle of a pass, after a given amount of
// work: the loops that look at the request (abort_poll) report the work of
// each item, and once `request_at` units are done the request is made. The
// units the loops report after it measure how soon the pass ended. For the
// life of the object; the request and its answer are cleared on both ends.

#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_error.h"

#include <cstdint>
#include <limits>

namespace didevod::test {

class abort_after_work {
public:
    // Without request_at no request is made: work_done() is then the whole
    // work of the pass.
    explicit abort_after_work(std::int64_t request_at = std::numeric_limits<std::int64_t>::max())
    {
        clear_request();
        meter() = {request_at, 0, -1};
        abort_poll::set_work_meter(&count);
    }
    ~abort_after_work()
    {
        abort_poll::set_work_meter(nullptr);
        clear_request();
    }
    abort_after_work(const abort_after_work&) = delete;
    abort_after_work& operator=(const abort_after_work&) = delete;

    std::int64_t work_done() const { return meter().done; }
    bool request_made() const { return meter().made_at >= 0; }
    // Units reported after the item during which the request was made.
    std::int64_t work_after_request() const { return meter().done - meter().made_at; }

private:
    struct work_meter_state {
        std::int64_t request_at;
        std::int64_t done;
        std::int64_t made_at;  // work done when the request was made; -1 before
    };
    static work_meter_state& meter()
    {
        static work_meter_state state;
        return state;
    }
    static void count(std::int64_t units)
    {
        work_meter_state& state = meter();
        state.done += units;
        if (state.made_at < 0 && state.done >= state.request_at) {
            state.made_at = state.done;
            SetAbortRequest(2);
        }
    }
    static void clear_request()
    {
        SetAbortRequest(0);
        user_abort_state = 0;
    }
};

}  // namespace didevod::test
