// Defaults of the thread-sanitizer build (DIDEVOD_THREAD_SANITIZER), linked
// into each of its executables so that a test behaves the same however it is
// run: a failed allocation returns null, as the engine's allocation helpers,
// which ask for memory without exceptions and report a failure themselves,
// expect. Qt starts a child process with a fork that shares the parent's
// memory until the child's exec, which the sanitizer takes for a fork of the
// parent itself: the parent goes on starting threads (die_after_fork=0).
// Any report makes the process end with a failure status, save what
// tests/sanitizer_thread_suppressions.txt (its path compiled in) lists. The
// sanitizer runtime looks this function up by name.

extern "C" const char* __tsan_default_options()
{
    return "allocator_may_return_null=1:second_deadlock_stack=1:die_after_fork=0:suppressions=" DIDEVOD_THREAD_SANITIZER_SUPPRESSIONS;
}
