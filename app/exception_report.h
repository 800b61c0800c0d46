#pragma once

#include <functional>

// Runs `body` and turns a text or an allocation failure that escapes it into
// "\nException reported: \n  " + the text + "\n\n" on standard error and
// status 1. Other exception types pass through to the terminate handler.
int RunReportingExceptions(const std::function<int()>& body);

// Process-wide handlers: failed allocations throw std::bad_alloc, and a
// terminate says so on standard error before the run time ends the process.
void InstallFailureHandlers();
