#pragma once
// Hand-overs between threads that the thread sanitizer cannot see. Qt, not
// built with the sanitizer, passes a posted event or a queued call from the
// thread that posts it to the thread that handles it under locks of its own,
// so what the posting thread wrote before looks unsynchronised to the handler.
// The posting thread calls MarkHandOverPosted just before it posts, the
// handling thread MarkHandOverReceived before it reads what was handed over;
// both name the same address (the event, say). A call queued as a function
// object is marked by wrapping it in a HandedOverCall. A write made after the
// post still races with the handler, as it should.
//
// Header-only, as the viewer uses it without linking the engine. Nothing
// outside the thread-sanitizer build.

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

#include <utility>

inline void MarkHandOverPosted([[maybe_unused]] const void* key)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(key));
#endif
}

inline void MarkHandOverReceived([[maybe_unused]] const void* key)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(key));
#endif
}

// A call that Qt queues to another thread (QMetaObject::invokeMethod with a
// queued or blocking connection). Qt moves the call into storage of its own
// on the posting thread; that copy marks the hand-over of all the posting
// thread did until then, the storage included, and the call marks it received
// before it runs. Qt drops its copy on whichever thread lets go of it last,
// the handling thread or the poster, so a call that has run hands over what
// it did to the one that drops it. A poster that waits for the call takes
// what the call handed back to an address of its own itself.
template <class Call>
class HandedOverCall {
public:
    explicit HandedOverCall(Call call) : call_(std::move(call)) {}
    HandedOverCall(const HandedOverCall& other) : call_(other.call_) { MarkHandOverPosted(this); }
    HandedOverCall(HandedOverCall&& other) : call_(std::move(other.call_)) { MarkHandOverPosted(this); }
    HandedOverCall& operator=(const HandedOverCall&) = delete;
    HandedOverCall& operator=(HandedOverCall&&) = delete;
    ~HandedOverCall() { MarkHandOverReceived(this); }

    void operator()()
    {
        MarkHandOverReceived(this);
        call_();
        MarkHandOverPosted(this);
    }

private:
    Call call_;
};
