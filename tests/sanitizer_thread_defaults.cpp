// Defaults of the thread-sanitizer build (DIDEVOD_THREAD_SANITIZER), linked
// into each of its executables so that a test behaves the same however it is
// run:
//  - a failed allocation returns null: the engine's allocation helpers ask
//    for memory without exceptions and report a failure themselves;
//  - reports are checked against the checked-in suppression file
//    (tests/sanitizer_thread_suppressions.txt, its path compiled in), which
//    lists only what lies inside system libraries; any other report makes
//    the process end with a failure status.
// The sanitizer runtime looks this function up by name.

extern "C" const char* __tsan_default_options()
{
    return "allocator_may_return_null=1:second_deadlock_stack=1:suppressions=" DIDEVOD_THREAD_SANITIZER_SUPPRESSIONS;
}
