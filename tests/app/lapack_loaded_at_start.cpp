// The test process starts as the program does: the LAPACK library, whose
// loading changes the environment, is loaded before any test starts a
// thread. Otherwise a run started from a window loads it on the run's
// thread while the window's thread reads the environment, which crashed a
// test in getenv.

#include "engine/state/lapack_routines.h"

namespace {

[[maybe_unused]] const bool lapackLoadedAtStart = (lapack(), true);

}  // namespace
