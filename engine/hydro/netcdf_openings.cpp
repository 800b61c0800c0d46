#include "engine/hydro/netcdf_openings.h"
#include "engine/hydro/netcdf_library_calls.h"

#include "engine/hydro/hdf5_error_printing.h"

#include <netcdf.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>

namespace didevod::hydro {

namespace {

// This thread's kept openings, while a scope keeps them.
thread_local std::vector<std::shared_ptr<netcdf_opening>>* kept_openings = nullptr;

std::atomic<std::size_t> openings_made{0};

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
    if (status != NC_NOERR) return nullptr;
    ++openings_made;
    return std::make_shared<netcdf_opening>(ncid, path, identity);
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

std::size_t netcdf_openings_made() { return openings_made; }

void netcdf_openings_handover::hand_on(netcdf_openings_handover& next) {
    if (&next != this) next.leave(take());
}

netcdf_openings_handover::openings netcdf_openings_handover::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(openings_, {});
}

void netcdf_openings_handover::leave(openings&& left) {
    const std::lock_guard lock(mutex_);
    openings_.insert(openings_.end(), std::make_move_iterator(left.begin()), std::make_move_iterator(left.end()));
}

kept_netcdf_openings::kept_netcdf_openings() : outermost_(kept_openings == nullptr) {
    if (outermost_) kept_openings = &openings_;
}

kept_netcdf_openings::kept_netcdf_openings(netcdf_openings_handover& handover, at_end end) : kept_netcdf_openings() {
    if (!outermost_) return;
    openings_ = handover.take();
    if (end == at_end::leave_in_handover) left_for_ = &handover;
    // HDF5 keeps its printing of errors per thread: this thread's reads of
    // the openings it takes are as quiet as those of the thread that made them.
    if (!openings_.empty()) quiet_hdf5_errors_in_this_thread();
}

kept_netcdf_openings::~kept_netcdf_openings() {
    if (!outermost_) return;
    kept_openings = nullptr;
    if (left_for_) left_for_->leave(std::move(openings_));
}

}  // namespace didevod::hydro
