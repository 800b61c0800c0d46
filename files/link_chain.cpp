#include "files/link_chain.h"

#include <cerrno>

namespace {

// The number of links the system follows in the resolution of one path
// (Linux's MAXSYMLINKS) before it gives up with ELOOP.
constexpr int kMaxLinksFollowed = 40;

// Where the link leads, as the system would go: the folder part is left to
// the system too, so a ".." after a folder that is itself a link goes where
// the system goes, not where the text suggests.
std::filesystem::path NextInChain(const std::filesystem::path& link, std::error_code& failure)
{
    const std::filesystem::path target = std::filesystem::read_symlink(link, failure);
    return target.is_absolute() ? target : link.parent_path() / target;
}

}  // namespace

LinkChainEnd FollowLinkChain(const std::filesystem::path& path)
{
    LinkChainEnd end{path, std::nullopt, {}};
    for (int followed = 0;; ++followed) {
        struct stat status {};
        if (::lstat(end.path.c_str(), &status) != 0) {
            if (errno != ENOENT)
                end.failure = std::error_code(errno, std::generic_category());
            return end;
        }
        if (!S_ISLNK(status.st_mode)) {
            end.status = status;
            return end;
        }
        if (followed == kMaxLinksFollowed) {
            end.failure = std::make_error_code(std::errc::too_many_symbolic_link_levels);
            return end;
        }
        end.path = NextInChain(end.path, end.failure);
        if (end.failure)
            return end;
    }
}
