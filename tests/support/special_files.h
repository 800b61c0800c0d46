#pragma once

#include "tests/support/temp_dir.h"

#include <string>
#include <vector>

namespace didevod::test {

// Paths that exist but name no regular file, made inside `dir`: a device
// that never ends (/dev/zero), a FIFO nobody writes to and a directory.
std::vector<std::string> PathsThatAreNoRegularFiles(const TempDir& dir);

}  // namespace didevod::test
