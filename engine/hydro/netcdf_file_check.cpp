/*
 * Routes a file to the check the application registered and passes progress on to a second
 * registered function. A file with classic magic bytes passes without the check being asked, and
 * so does any file while none is registered.
 */
#include "engine/hydro/netcdf_file_check.h"

#include <array>
#include <atomic>
#include <fstream>
#include <mutex>

namespace didevod::hydro {

namespace {

// The registered check and its lock; never destroyed, as a reading thread
// may still ask while the process exits.
struct registered_check_slot {
    std::mutex mutex;
    netcdf_file_check check;
};

registered_check_slot& check_slot() {
    static auto* slot = new registered_check_slot;
    return *slot;
}

std::atomic<void (*)()> check_progress{nullptr};

}  // namespace

void register_netcdf_check_progress(void (*progressed)()) { check_progress = progressed; }

void netcdf_check_progressed() {
    // Loaded once, so the pointer tested is the pointer called even if another thread resets it in
    // between.
    if (const auto progressed = check_progress.load()) progressed();
}

void register_netcdf_file_check(netcdf_file_check check) {
    registered_check_slot& slot = check_slot();
    const std::lock_guard lock(slot.mutex);
    slot.check = std::move(check);
}

netcdf_check_result check_netcdf_file(const std::string& path, const std::vector<netcdf_field_read>& fields) {
    if (is_classic_netcdf_file(path)) return {};
    netcdf_file_check check;
    {
        registered_check_slot& slot = check_slot();
        const std::lock_guard lock(slot.mutex);
        // Copied under the lock but called outside it, so a long check blocks neither other
        // threads' checks nor a new registration.
        check = slot.check;
    }
    return check ? check(path, fields) : netcdf_check_result{};
}

bool is_classic_netcdf_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<char, 4> magic{};
    // A file that cannot be opened or holds fewer than four bytes counts as not classic.
    if (!in.read(magic.data(), magic.size())) return false;
    return magic[0] == 'C' && magic[1] == 'D' && magic[2] == 'F' && (magic[3] == 1 || magic[3] == 2 || magic[3] == 5);
}

}  // namespace didevod::hydro
