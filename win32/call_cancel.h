#pragma once

// Cancellation of a call into an object of this process. Such a call runs
// on the caller's thread, so no other thread can cancel it as a call to
// another apartment is: a caller that may be stopped (a copy the user
// cancels) gives its stop for the time of the call, and the object called
// looks at it with CoTestCancel during work that takes long, as it would
// at a call cancelled from afar.

#include "win32/com_types.h"

#include <atomic>

inline constexpr HRESULT RPC_E_CALL_CANCELED = MakeHresult(0x80010002u);

// While it lives, the calls its thread makes are cancelled once `stop` is
// set (null: never); the stop given before is given again at its end.
class CancellableCall {
public:
    explicit CancellableCall(const std::atomic<bool>* stop);
    ~CancellableCall();
    CancellableCall(const CancellableCall&) = delete;
    CancellableCall& operator=(const CancellableCall&) = delete;

private:
    const std::atomic<bool>* outer_;
};

// RPC_E_CALL_CANCELED once the call under way on this thread has been
// cancelled; S_OK otherwise, and outside any cancellable call.
HRESULT CoTestCancel();
