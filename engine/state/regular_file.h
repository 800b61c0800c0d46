#pragma once

// Input files are regular files. A path that names a device, a FIFO or a
// directory is refused before anything opens it: a device such as
// /dev/zero never ends, and opening a FIFO blocks until someone writes.

#include <string>

namespace didevod {

// True when `path` names a regular file, also through symbolic links.
bool is_regular_file(const std::string& path);

}  // namespace didevod
