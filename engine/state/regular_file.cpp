/*
 * Asks the file system without opening the path; a failed query yields false, not an exception.
 */
#include "engine/state/regular_file.h"

#include <filesystem>
#include <system_error>

namespace didevod {

bool is_regular_file(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace didevod
