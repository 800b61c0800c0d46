#include "app/run_termination.h"

#include "app/hydro_file_check.h"
#include "engine/runtime/engine_callbacks.h"
#include "plot/termination_answer.h"
#include "plot/termination_request.h"

#include <cstdio>

namespace {

constexpr std::int32_t kRunAbortRequest = 2;  // as Abort All requests

// In the signal handler, after the request is raised: a start that lowers
// the abort request meanwhile finds the request and raises it again.
void StopRunOnTermination()
{
    SetAbortRequest(kRunAbortRequest);
    CancelNetcdfFileChecks();
}

}  // namespace

void InstallRunTerminationHandlers()
{
    SetTerminationSignalAction(StopRunOnTermination);
    InstallTerminationHandlers();
}

void AnswerRunTerminationRequests(QObject* context, std::function<void()> answer)
{
    InstallRunTerminationHandlers();
    AnswerTerminationRequests(context, std::move(answer));
}

void LowerAbortRequest()
{
    SetAbortRequest(0);
    // After the store: a request that came before it is seen here, one that
    // comes after it raises the abort request itself.
    if (TerminationRequested())
        SetAbortRequest(kRunAbortRequest);
}

void ForgetRunTerminationRequest()
{
    ForgetTerminationRequest();
    SetAbortRequest(0);
}

void SayRunAbortedOnTermination()
{
    std::fputs("\nTermination requested: the run is aborted.\n", stdout);
    std::fflush(stdout);
}
