// Defaults of the sanitizer build (DIDEVOD_SANITIZERS), linked into each of
// its executables so that a test, the program and the processes the tests
// start behave the same however they are run:
//  - a failed allocation returns null: the engine's allocation helpers ask
//    for memory without exceptions and report a failure themselves;
//  - leaks are reported, except those that the checked-in suppression file
//    (tests/sanitizer_suppressions.txt, its path compiled in) lists inside
//    system libraries.
// The sanitizer runtime looks these functions up by name.

extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:detect_leaks=1";
}

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" DIDEVOD_SANITIZER_SUPPRESSIONS;
}
