#pragma once

// A null pointer where the library requires one is a programming error of the
// caller. It is reported as a warning that names the source file (folder and
// file name, as plot/data_set.cpp) and line, and the operation then returns
// false or null without changing anything.

// True when pointer is not null; otherwise warns with the caller's place.
#define PLOT_POINTER_OK(pointer) ReportNullPointer((pointer) != nullptr, __FILE__, __LINE__)

bool ReportNullPointer(bool present, const char* file, int line);
