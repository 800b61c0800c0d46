// The start of a child process in the thread-sanitizer build
// (DIDEVOD_THREAD_SANITIZER), linked into each of its executables. Qt starts
// a child through the C library's clone with the parent's memory shared until
// the child's exec. The sanitizer's clone takes every clone for a fork, so the
// child, still in the parent's memory and with the starting thread's
// sanitizer state, does a forked child's work on the parent's own state, and
// the parent's side of the fork then undoes it once more:
// - started by the only thread, the child leaves that thread with its lock
//   and unlock calls and its reports unseen; every lock it takes later hands
//   nothing over, so a hand-over under a lock from it to another thread is
//   reported as a race from that thread's side;
// - started while other threads run, the child has the starting thread and
//   every thread started later ignore their memory accesses and
//   synchronisation: their races go unreported.
// Such a clone is made without the shared memory here, as the sanitizer makes
// a vfork a fork: the child does that work in a copy of its own and the
// parent's state is left as it was. The parent still waits for the child's
// exec.

#include <dlfcn.h>
#include <sched.h>

#include <cstdarg>

extern "C" int clone(int (*function)(void*), void* stack, int flags, void* argument, ...)
{
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    // The sanitizer's clone, which the executable's own comes before.
    static const auto sanitizers = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    // The three optional arguments are passed on as the sanitizer takes
    // them: always, whether given or not, as the C library does.
    va_list optional;
    va_start(optional, argument);
    void* parentTid = va_arg(optional, void*);
    void* tls = va_arg(optional, void*);
    void* childTid = va_arg(optional, void*);
    va_end(optional);
    if ((flags & CLONE_VM) != 0 && (flags & CLONE_THREAD) == 0)
        flags &= ~CLONE_VM;
    return sanitizers(function, stack, flags, argument, parentTid, tls, childTid);
}
