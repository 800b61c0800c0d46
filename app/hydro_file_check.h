#pragma once

// netCDF-4 hydro files are read in a child process before this process reads
// them (see engine/hydro/netcdf_file_check.h): the child is this program,
// started through /proc/self/exe (so a moved or removed program file still
// serves) with kCheckNetcdfFileOption, the file's path and the variables to
// read. A file that crashes the child, or that the child cannot open, is
// refused. Verdicts are kept per file, by its device and inode whatever
// path names it, for as long as its size, modification and change times
// stay, so a part of a file is read again only when the file changes. A check that cannot run, stops making progress (it has used a
// minute of processor time since its reading last moved on: never for the
// file's size or the machine's load), is cancelled, is interrupted (its
// child ended by a signal from outside, such as Ctrl-C or the out-of-memory
// killer), runs out of memory or cannot read what it is asked for refuses
// the file for that read only and is never remembered.

#include "engine/hydro/netcdf_file_check.h"

#include <QString>

#include <atomic>
#include <vector>

inline constexpr char kCheckNetcdfFileOption[] = "-check-netcdf-file";

// The child's side: `arguments` are those after the option. Reads what the
// parent asked for and returns the process status (0 readable, 1 not
// openable, 2 opened with parts that do not read, 3 not checked: an
// argument it cannot read, a variable the file does not hold or memory too
// short to read what was asked, the reason written on standard output).
int RunNetcdfFileCheck(int argc, char** arguments);

// Registers the child-process check with the engine; `program` is the
// executable to start (this program: "/proc/self/exe").
void RegisterNetcdfFileCheck(const QString& program);
// Removes it again: files then open unchecked (and HydroFileRefusal refuses
// none), as in the checking child itself.
void UnregisterNetcdfFileCheck();

// Ends every check that runs now, in any thread: each reports itself
// cancelled at once (a termination request of the process). Safe to call
// from a signal handler.
void CancelNetcdfFileChecks();

// Empty when the file at `path` may be opened; otherwise the refusal,
// "<path> is damaged or not a netCDF file", or "could not check <path>: why"
// when the check could not run, ran out of time, was interrupted, could not
// read what it was asked for or was cancelled through `cancel` (or
// CancelNetcdfFileChecks). The check reads, besides the file's structure and
// mesh, each of `whereHeld` that the file holds (a run's start names what its
// run may read, so that the run's own check finds it read: see
// RunFieldsWhereHeld); a name the file lacks refuses nothing.
QString HydroFileRefusal(const QString& path, const std::atomic<bool>* cancel = nullptr,
                         const std::vector<didevod::hydro::netcdf_field_read>& whereHeld = {});
