#pragma once
// The netCDF library keeps the files it has open in tables of its own that
// no lock of its own guards, so two threads in it at once (a run reading
// its hydro file while a window reads the same or another file) may corrupt
// them. Every call into the library goes through netcdf_call, which lets
// one thread in at a time.

#include <mutex>
#include <utility>

namespace didevod::hydro {

std::mutex& netcdf_library_mutex();

template <class Call, class... Arguments>
int netcdf_call(Call call, Arguments&&... arguments) {
    const std::lock_guard lock(netcdf_library_mutex());
    return call(std::forward<Arguments>(arguments)...);
}

}  // namespace didevod::hydro
