#pragma once
// The one way the readers open a netCDF file, and the scope within which
// a thread's opens of one unchanged file share one opening.
//
// Opening a netCDF-4 file reads the description of every dataset in it (a
// mesh of a thousand blocks holds thousands), while a run opens its hydro
// file again for every part it reads at every step. Within a
// kept_netcdf_openings scope, the opens of this thread find the opening of
// the file they asked for still there, as long as the file is the same one
// unchanged (device, inode, size and modification time): a file replaced or
// written since is opened afresh. The openings are closed when the scope
// ends, unless it leaves them in a handover for a later scope; outside any
// scope every open is an opening of its own, closed with the last reader
// that holds it.
//
// Neither the library nor HDF5 may be entered by two threads at once on one
// file's state: an opening is only ever handed to the thread whose scope
// keeps it, so no two threads share one. A scope may also take the openings
// another thread's scope left in a netcdf_openings_handover (a run's start
// reads the file, the run's thread reads it again): they are the taking
// thread's from then on, and closed by the last scope that keeps them.

#include "engine/hydro/hdf5_variable_reads.h"
#include "engine/hydro/netcdf_dimension_lengths.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace didevod::hydro {

// What tells one file from another, and a file from itself changed.
struct netcdf_file_identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified_seconds = 0;
    long modified_nanoseconds = 0;

    bool operator==(const netcdf_file_identity&) const = default;
};

// One opening of a file by the library, closed when the last reader that
// holds it lets it go.
class netcdf_opening {
public:
    netcdf_opening(int ncid, const std::string& path, const netcdf_file_identity& identity);
    ~netcdf_opening();
    netcdf_opening(const netcdf_opening&) = delete;
    netcdf_opening& operator=(const netcdf_opening&) = delete;

    int ncid() const { return ncid_; }
    const std::string& path() const { return path_; }
    const netcdf_file_identity& identity() const { return identity_; }
    // The file's dimension lengths and HDF5 reads: valid as long as the
    // opening, as the file read is not changed under it.
    netcdf_dimension_lengths& lengths() { return lengths_; }
    hdf5_variable_reads& direct_reads() { return direct_reads_; }

private:
    int ncid_;
    std::string path_;
    netcdf_file_identity identity_;
    netcdf_dimension_lengths lengths_;
    hdf5_variable_reads direct_reads_;
};

// Opens `path` read-only, or hands on this thread's kept opening of it when
// the file is unchanged; the library's status in `status`, and no opening
// when it fails.
std::shared_ptr<netcdf_opening> open_netcdf(const std::string& path, int& status);

// How many openings this process has made: one for each time the library
// opened a file for the readers.
std::size_t netcdf_openings_made();

// Openings that a scope left for a later scope, of this thread or another,
// to keep: no thread works on them meanwhile. Whoever uses it, one thread at
// a time, hands it on under its lock, so that what the one thread did to an
// opening is done before the next thread takes it. The openings it still
// holds when it is destroyed are closed by the destroying thread.
class netcdf_openings_handover {
public:
    netcdf_openings_handover() = default;
    ~netcdf_openings_handover() = default;
    netcdf_openings_handover(const netcdf_openings_handover&) = delete;
    netcdf_openings_handover& operator=(const netcdf_openings_handover&) = delete;

    // Moves every opening held here into `next` (a handover that lives on
    // where this one ends).
    void hand_on(netcdf_openings_handover& next);

private:
    friend class kept_netcdf_openings;
    using openings = std::vector<std::shared_ptr<netcdf_opening>>;
    openings take();
    void leave(openings&& left);

    std::mutex mutex_;
    openings openings_;
};

// Keeps this thread's openings from its construction to its end (a run,
// or the checking process's reads). A scope within another adds nothing:
// the outer one keeps the openings (and leaves a handover given to the
// inner one as it was).
class kept_netcdf_openings {
public:
    // What a scope given a handover does with its openings at its end:
    // leave them there for the next scope, or close them.
    enum class at_end { leave_in_handover, close };

    kept_netcdf_openings();
    // Keeps the openings `handover` holds, taken from it, as this thread's.
    kept_netcdf_openings(netcdf_openings_handover& handover, at_end end);
    ~kept_netcdf_openings();
    kept_netcdf_openings(const kept_netcdf_openings&) = delete;
    kept_netcdf_openings& operator=(const kept_netcdf_openings&) = delete;

private:
    std::vector<std::shared_ptr<netcdf_opening>> openings_;
    bool outermost_;
    netcdf_openings_handover* left_for_ = nullptr;
};

}  // namespace didevod::hydro
