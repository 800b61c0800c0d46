#pragma once

// The reason a file's writing failed, with what became of the file: a user
// who reads "File too large" must also know whether the file still holds
// what it held.

#include <system_error>

enum class FileLeft {
    // No file was there, and none was made.
    Unmade,
    // The file keeps its old content.
    Unchanged,
    // The file, written in place, may hold only part of the new content.
    Incomplete,
};

// The system's reason (an error number) followed by what became of the
// file; it compares equal to the reason's std::errc.
std::error_code LeavingFile(std::error_code reason, FileLeft left);

// The reason a writing is refused when the file's path no longer leads
// where it led when the writing began (a link made in the file's place).
std::error_code PathChangedWhileWritten();
