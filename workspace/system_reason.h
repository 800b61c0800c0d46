#pragma once

// How the set-up program tells a failed write: its own message, and on a
// line of its own the system's reason ("No space left on device",
// "Permission denied"), as the plotting library tells its file failures,
// so that a full disk is never taken for a file that could not be opened.

#include <QString>

#include <system_error>

QString WithSystemReason(const QString& message, std::error_code reason);
