#pragma once

// A termination request of this process, raised through its handler (a real
// SIGTERM, as a queue system or a logout sends it) and forgotten at the
// scope's end, the signals' actions as they were before.

#include "plot/termination_request.h"

#include <csignal>

namespace didevod::test {

class RequestedTermination {
public:
    RequestedTermination()
    {
        sigaction(SIGTERM, nullptr, &termBefore_);
        sigaction(SIGINT, nullptr, &interruptBefore_);
        InstallTerminationHandlers();
        std::raise(SIGTERM);
    }
    ~RequestedTermination()
    {
        ForgetTerminationRequest();
        sigaction(SIGTERM, &termBefore_, nullptr);
        sigaction(SIGINT, &interruptBefore_, nullptr);
    }
    RequestedTermination(const RequestedTermination&) = delete;
    RequestedTermination& operator=(const RequestedTermination&) = delete;

private:
    struct sigaction termBefore_ {};
    struct sigaction interruptBefore_ {};
};

}  // namespace didevod::test
