/*
 * Keeps a stop pointer per thread that guards swap in and restore, so nested guards must end in
 * reverse order.
 */
#include "win32/call_cancel.h"

namespace {

thread_local const std::atomic<bool>* callStop = nullptr;

}  // namespace

CancellableCall::CancellableCall(const std::atomic<bool>* stop) : outer_(callStop)
{
    callStop = stop;
}

CancellableCall::~CancellableCall()
{
    callStop = outer_;
}

HRESULT CoTestCancel()
{
    return callStop != nullptr && callStop->load(std::memory_order_relaxed) ? RPC_E_CALL_CANCELED : S_OK;
}
