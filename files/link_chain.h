#pragma once

// The file a path leads to through its chain of symbolic links. A dotfile
// manager leaves a chain of links of any length in the home directory
// (~/.rc -> dotfiles/rc -> store/rc); a program that writes the file must
// write the one at the end, or the links that come after the first are
// lost and the file they lead to is never written.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <system_error>

struct LinkChainEnd {
    // The last name of the chain: the path itself when it is no link.
    std::filesystem::path path;
    // What lies there (as lstat tells it); none when nothing does yet, as
    // at the end of a link to a file not made yet.
    std::optional<struct stat> status;
    // Why the chain has no end: ELOOP for a chain longer than the system
    // follows in one path (a loop), or the system's reason a name of it
    // could not be looked at.
    std::error_code failure;
};

// Follows every link as the system does: a relative target is taken from
// the folder of the link that holds it.
LinkChainEnd FollowLinkChain(const std::filesystem::path& path);
