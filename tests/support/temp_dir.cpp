/*
 * Creates a uniquely named directory through mkdtemp and deletes it on destruction.
 */
#include "tests/support/temp_dir.h"

#include <stdexcept>
#include <string>

#include <stdlib.h>

namespace didevod::test {

TempDir::TempDir()
{
    // mkdtemp replaces the X's in place, so the string must be writable.
    std::string pattern = (std::filesystem::temp_directory_path() / "didevod-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace didevod::test
