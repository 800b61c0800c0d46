// A file copied by the C++ library.
#include <filesystem>

bool ProbeFileCopied(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return std::filesystem::copy_file(from, to);
}
