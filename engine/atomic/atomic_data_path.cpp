/*
 * Works out where an atomic data file lies. Names without the leading "../.." pass straight
 * through; for the others the directory is settled first, from the caller or from the model file's
 * path, and the rest of the name is then appended to it.
 */
#include "engine/atomic/atomic_data_path.h"

namespace {

constexpr std::string_view relative_prefix = "../..";

// Position of the third `separator` from the end of `path`, or npos.
std::size_t third_separator_from_end(std::string_view path, char separator)
{
    std::size_t at = path.size();
    for (int found = 0; found < 3; ++found) {
        // A separator found at index 0 leaves nothing before it to search, and at - 1 would wrap
        // round.
        if (at == 0) return std::string_view::npos;
        at = path.rfind(separator, at - 1);
        if (at == std::string_view::npos) return at;
    }
    return at;
}

std::string directory_two_levels_up(std::string_view atm_path, std::string_view fallback)
{
    std::size_t at = third_separator_from_end(atm_path, '/');
    if (at == std::string_view::npos) at = third_separator_from_end(atm_path, '\\');
    if (at == std::string_view::npos) return std::string(fallback);
    return std::string(atm_path.substr(0, at));
}

}  // namespace

AtomicDataLocation resolve_atomic_data_file(std::string_view atm_path,
                                            std::string_view name_as_read,
                                            std::string_view atomic_data_dir)
{
    AtomicDataLocation location{std::string(name_as_read), std::string(atomic_data_dir)};
    if (!name_as_read.starts_with(relative_prefix)) return location;
    if (atomic_data_dir.empty() || atomic_data_dir.front() == ' ')
        location.atomic_data_dir = directory_two_levels_up(atm_path, atomic_data_dir);
    // The rest of the name keeps its own separator: "/a/b/c/d.atm" with "../../x.dat" and no
    // directory gives "/a" and then "/a/x.dat".
    location.data_file = location.atomic_data_dir + std::string(name_as_read.substr(relative_prefix.size()));
    return location;
}
