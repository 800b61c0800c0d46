#pragma once

// netCDF-4 hydro files are read once in a child process before this process
// opens them (see engine/hydro/netcdf_file_check.h): the child is this
// program, started with kCheckNetcdfFileOption and the file's path. A file
// that crashes the child, or that the child cannot open, is refused. The
// verdict is kept per file, size and modification time, so a file is read
// again only when it changes.

#include <QString>

inline constexpr char kCheckNetcdfFileOption[] = "-check-netcdf-file";

// The child's side: reads the whole file and returns the process status
// (0 readable, 1 not openable, 2 opened with parts that do not read).
int RunNetcdfFileCheck(const char* path);

// Registers the child-process check with the engine; `program` is this
// program's executable. An empty program removes the check.
void RegisterNetcdfFileCheck(const QString& program);

// Empty when the file at `path` may be opened; otherwise the refusal
// "<path> is damaged or not a netCDF file".
QString HydroFileRefusal(const QString& path);
