#pragma once

#include <filesystem>
#include <string>

namespace didevod::test {

// The whole content of a file, byte for byte; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);

}  // namespace didevod::test
