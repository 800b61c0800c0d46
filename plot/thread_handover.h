#pragma once
// Hand-overs through Qt from a thread of our own to an object's thread, told
// to the thread sanitizer. Qt is not built with the sanitizer: it passes a
// posted event or a queued call on under locks the sanitizer cannot see, so
// what the posting thread wrote before the post looks unsynchronised to the
// handler, and Qt's own storage (the event it makes, its queue's buffer)
// looks shared unsafely.
//
// A thread of our own hands work to an object's thread only through these:
// - a call to run there: QueueHandedOver(receiver, call), or
//   CallHandedOverAndWait(receiver, call) to wait until it has run. Nothing
//   more is needed: the call is marked received before it runs.
// - an event: PostHandedOver(receiver, event). The receiver's handler calls
//   MarkHandOverReceived(event) before it reads the event, and so does the
//   event's destructor, as Qt destroys an unhandled event on the receiver's
//   thread when the receiver goes.
// What the posting thread writes after the post still races with the
// handler, as it should. While Qt queues, the posting thread's own memory
// accesses are not looked at (only Qt's code runs then, and the move of the
// call into Qt's storage); the marks of the hand-over are kept.
//
// Header-only; outside the thread-sanitizer build the marks are empty.

#include <QCoreApplication>
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>

// The sanitizer runtime's own (GCC 12's interface header does not declare
// them): the calling thread's memory accesses are ignored between the two.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

// The posting thread's mark, just before it posts; `key` is the address of
// what is handed over (the event, say), named by both marks.
inline void MarkHandOverPosted([[maybe_unused]] const void* key)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(key));
#endif
}

// The handling thread's mark, before it reads what was handed over.
inline void MarkHandOverReceived([[maybe_unused]] const void* key)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(key));
#endif
}

// While it lives, the memory accesses of the thread that made it are not
// looked at; its locks and the marks of hand-overs still are. Only around
// Qt's own code, whose hand-overs the sanitizer cannot see: Qt's work as it
// queues, or, as a thread-local object, all the work of a thread that runs
// Qt's code only, until the thread ends.
class ThreadAccessesUnseen {
public:
    ThreadAccessesUnseen()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_ignore_thread_begin();
#endif
    }
    ~ThreadAccessesUnseen()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_ignore_thread_end();
#endif
    }
    ThreadAccessesUnseen(const ThreadAccessesUnseen&) = delete;
    ThreadAccessesUnseen& operator=(const ThreadAccessesUnseen&) = delete;
};

// A call as Qt queues it. Qt moves the call into storage of its own on the
// posting thread; that copy marks the hand-over of all the posting thread
// did until then, and the call marks it received before it runs. Qt drops
// its copy on whichever thread lets go of it last, the handling thread or
// the poster, so a call that has run hands over what it did to the one that
// drops it.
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

// Posts `event` to `receiver`, whose thread handles it and then destroys it.
inline void PostHandedOver(QObject* receiver, QEvent* event)
{
    MarkHandOverPosted(event);
    const ThreadAccessesUnseen unseen;
    QCoreApplication::postEvent(receiver, event);
}

// Queues `call` to run on `receiver`'s thread, unless the receiver has gone
// by then; false when Qt refuses it.
template <class Call>
bool QueueHandedOver(QObject* receiver, Call call)
{
    HandedOverCall<Call> marked(std::move(call));
    const ThreadAccessesUnseen unseen;
    return QMetaObject::invokeMethod(receiver, std::move(marked), Qt::QueuedConnection);
}

// Runs `call` on `receiver`'s thread, another than this one, and waits until
// it has run; what it did is handed back. False when Qt refuses it.
template <class Call>
bool CallHandedOverAndWait(QObject* receiver, Call call)
{
    char handedBack = 0;  // the key of what the call did
    const auto callAndHandBack = [&call, &handedBack] {
        call();
        MarkHandOverPosted(&handedBack);
    };
    HandedOverCall marked(callAndHandBack);
    bool invoked = false;
    {
        const ThreadAccessesUnseen unseen;
        invoked = QMetaObject::invokeMethod(receiver, std::move(marked), Qt::BlockingQueuedConnection);
    }
    MarkHandOverReceived(&handedBack);
    return invoked;
}
