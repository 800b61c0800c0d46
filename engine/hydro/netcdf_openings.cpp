#include "engine/hydro/netcdf_openings.h"
#include "engine/hydro/netcdf_library_calls.h"

#include "engine/hydro/hdf5_error_printing.h"

#include <netcdf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <optional>

namespace didevod::hydro {

namespace {

// This thread's kept openings, while a scope keeps them.
thread_local std::vector<std::shared_ptr<netcdf_opening>>* kept_openings = nullptr;

std::optional<netcdf_file_identity> identity_of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return netcdf_file_identity{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                                status.st_mtim.tv_nsec};
}

// The chunk cache slots the library gives each chunked variable of a
// netCDF-4 file it opens. It makes them all at the open, read or not (by
// default 4,133 of them, 33 kB a variable: 66 MB for a mesh of a thousand
// blocks, whose temperature and density are two variables a block). HDF5's
// own default for a dataset, 521, reads a run as fast (far fewer, 67, made a
// run of a thousand blocks several times slower); the cache's size in bytes
// stays the library's.
constexpr std::size_t chunk_cache_slots = 521;

void use_few_chunk_cache_slots() {
    static const bool set = [] {
        std::size_t size = 0;
        std::size_t slots = 0;
        float preemption = 0.0F;
        return netcdf_call(nc_get_chunk_cache, &size, &slots, &preemption) == NC_NOERR &&
               netcdf_call(nc_set_chunk_cache, size, std::min(slots, chunk_cache_slots), preemption) == NC_NOERR;
    }();
    static_cast<void>(set);
}

std::shared_ptr<netcdf_opening> new_opening(const std::string& path, const netcdf_file_identity& identity,
                                            int& status) {
    quiet_hdf5_errors_in_this_thread();
    use_few_chunk_cache_slots();
    int ncid = -1;
    status = netcdf_call(nc_open, path.c_str(), NC_NOWRITE, &ncid);
    return status == NC_NOERR ? std::make_shared<netcdf_opening>(ncid, path, identity) : nullptr;
}

// The kept opening of the unchanged file at `path`; an opening of the file
// as it was is let go, the file having changed since.
std::shared_ptr<netcdf_opening> kept_opening(const std::string& path, const netcdf_file_identity& identity) {
    auto& kept = *kept_openings;
    const auto same = std::find_if(kept.begin(), kept.end(), [&](const auto& opening) {
        return opening->path() == path && opening->identity() == identity;
    });
    if (same != kept.end()) return *same;
    std::erase_if(kept, [&](const auto& opening) { return opening->path() == path; });
    return nullptr;
}

}  // namespace

netcdf_opening::netcdf_opening(int ncid, const std::string& path, const netcdf_file_identity& identity)
    : ncid_(ncid), path_(path), identity_(identity) {
    int format = NC_FORMAT_CLASSIC;
    if (netcdf_call(nc_inq_format, ncid, &format) == NC_NOERR &&
        (format == NC_FORMAT_NETCDF4 || format == NC_FORMAT_NETCDF4_CLASSIC))
        direct_reads_.open(path, ncid);
}

netcdf_opening::~netcdf_opening() {
    direct_reads_.close();
    netcdf_call(nc_close, ncid_);
}

std::shared_ptr<netcdf_opening> open_netcdf(const std::string& path, int& status) {
    const std::optional<netcdf_file_identity> identity = identity_of(path);
    if (!identity) {
        status = NC_ENOTNC;
        return nullptr;
    }
    if (kept_openings)
        if (auto kept = kept_opening(path, *identity)) {
            status = NC_NOERR;
            return kept;
        }
    auto opening = new_opening(path, *identity, status);
    if (opening && kept_openings) kept_openings->push_back(opening);
    return opening;
}

kept_netcdf_openings::kept_netcdf_openings() : outermost_(kept_openings == nullptr) {
    if (outermost_) kept_openings = &openings_;
}

kept_netcdf_openings::~kept_netcdf_openings() {
    if (outermost_) kept_openings = nullptr;
}

}  // namespace didevod::hydro
