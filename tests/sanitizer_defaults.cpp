// Defaults of the sanitizer build (DIDEVOD_SANITIZERS), linked into each of
// its executables so that a test, the program and the processes the tests
// start behave the same however they are run:
//  - a failed allocation returns null: the engine's allocation helpers ask
//    for memory without exceptions and report a failure themselves;
//  - leaks are reported, except those that the checked-in suppression file
//    (tests/sanitizer_suppressions.txt, its path compiled in) lists inside
//    system libraries;
//  - a program drawing on an X display keeps Mesa's software GL driver loaded
//    until it ends. Mesa unloads the driver when the display closes, before
//    the leak check at exit, and the driver's own blocks would then look
//    leaked from code no longer mapped, which no suppression by library name
//    can match; kept loaded, they stay reachable from the driver's data.
// The sanitizer runtime looks these functions up by name.

#ifdef DIDEVOD_SOFTWARE_GL_DRIVER
#include <cstdlib>

#include <dlfcn.h>

namespace {

[[maybe_unused]] const bool softwareGlDriverKept = [] {
    return std::getenv("DISPLAY") && dlopen(DIDEVOD_SOFTWARE_GL_DRIVER, RTLD_LAZY | RTLD_NODELETE);
}();

}  // namespace
#endif

extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:detect_leaks=1";
}

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" DIDEVOD_SANITIZER_SUPPRESSIONS;
}
