/*
 * Makes a FIFO and a directory inside the given directory and returns their paths after /dev/zero.
 */
#include "tests/support/special_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

namespace didevod::test {

std::vector<std::string> PathsThatAreNoRegularFiles(const TempDir& dir)
{
    const std::filesystem::path fifo = dir.path() / "fifo";
    const std::filesystem::path directory = dir.path() / "directory";
    // mkfifo fails on an existing path, so a second call with the same dir reuses the FIFO.
    if (!std::filesystem::exists(fifo) && mkfifo(fifo.c_str(), 0600) != 0)
        throw std::runtime_error("cannot create a FIFO");
    std::filesystem::create_directories(directory);
    return {"/dev/zero", fifo.string(), directory.string()};
}

}  // namespace didevod::test
