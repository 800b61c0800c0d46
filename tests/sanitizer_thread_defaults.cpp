// Defaults of the thread-sanitizer build (DIDEVOD_THREAD_SANITIZER), linked
// into each of its executables so that a test behaves the same however it is
// run: a failed allocation returns null, as the engine's allocation helpers,
// which ask for memory without exceptions and report a failure themselves,
// expect. The sanitizer's die_after_fork stays on: a process that starts a
// thread after the sanitizer saw it fork as a child of a threaded process
// ends there, which in a parent means that the start of a child process put
// the child's state in the parent's memory (tests/sanitizer_thread_child_start.cpp).
// Any report makes the process end with a failure status, save what
// tests/sanitizer_thread_suppressions.txt (its path compiled in) lists. The
// sanitizer runtime looks this function up by name.

extern "C" const char* __tsan_default_options()
{
    return "allocator_may_return_null=1:second_deadlock_stack=1:suppressions=" DIDEVOD_THREAD_SANITIZER_SUPPRESSIONS;
}
