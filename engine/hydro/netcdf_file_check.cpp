#include "engine/hydro/netcdf_file_check.h"

#include "engine/hydro/hdf5_error_printing.h"

#include <netcdf.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <mutex>
#include <vector>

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

// The most bytes one read asks for: larger variables are read in pieces.
constexpr std::size_t largest_read_bytes = std::size_t{16} << 20;

bool is_readable_type(nc_type type) { return type >= NC_BYTE && type <= NC_STRING; }

// Reads one attribute; strings are handed back to the library.
bool read_attribute(int ncid, int varid, int index) {
    std::array<char, NC_MAX_NAME + 1> name{};
    nc_type type = NC_NAT;
    std::size_t length = 0;
    if (nc_inq_attname(ncid, varid, index, name.data()) != NC_NOERR ||
        nc_inq_att(ncid, varid, name.data(), &type, &length) != NC_NOERR)
        return false;
    if (!is_readable_type(type) || length == 0) return true;
    if (type == NC_STRING) {
        std::vector<char*> texts(length, nullptr);
        const int status = nc_get_att_string(ncid, varid, name.data(), texts.data());
        if (status == NC_NOERR) nc_free_string(length, texts.data());
        return status == NC_NOERR;
    }
    std::size_t size = 0;
    if (nc_inq_type(ncid, type, nullptr, &size) != NC_NOERR) return false;
    std::vector<unsigned char> values(length * size);
    return nc_get_att(ncid, varid, name.data(), values.data()) == NC_NOERR;
}

bool read_attributes(int ncid, int varid, int count) {
    bool readable = true;
    for (int a = 0; a < count; ++a) readable = read_attribute(ncid, varid, a) && readable;
    return readable;
}

// One hyperslab in the variable's own type.
bool read_slab(int ncid, int varid, nc_type type, std::size_t size, const std::vector<std::size_t>& start,
               const std::vector<std::size_t>& count) {
    std::size_t values = 1;
    for (const std::size_t c : count) values *= c;
    if (values == 0) return true;
    if (type == NC_STRING) {
        std::vector<char*> texts(values, nullptr);
        const int status = nc_get_vara_string(ncid, varid, start.data(), count.data(), texts.data());
        if (status == NC_NOERR) nc_free_string(values, texts.data());
        return status == NC_NOERR;
    }
    std::vector<unsigned char> buffer(values * size);
    return nc_get_vara(ncid, varid, start.data(), count.data(), buffer.data()) == NC_NOERR;
}

// The whole variable in slabs of at most largest_read_bytes: the trailing
// dimensions that fit are read whole, the one before them in pieces, and
// the leading ones one index at a time.
bool read_variable(int ncid, int varid, nc_type type, const std::vector<std::size_t>& shape) {
    std::size_t size = sizeof(char*);
    if (type != NC_STRING && nc_inq_type(ncid, type, nullptr, &size) != NC_NOERR) return false;
    if (std::find(shape.begin(), shape.end(), std::size_t{0}) != shape.end()) return true;
    const std::size_t rank = shape.size();
    std::size_t inner = rank;  // dimensions [inner, rank) are read whole
    std::size_t inner_bytes = size;
    while (inner > 0 && inner_bytes * shape[inner - 1] <= largest_read_bytes) inner_bytes *= shape[--inner];
    std::vector<std::size_t> start(rank, 0);
    if (inner == 0) return read_slab(ncid, varid, type, size, start, shape);
    const std::size_t pieced = inner - 1;
    const std::size_t piece = std::max<std::size_t>(1, largest_read_bytes / inner_bytes);
    std::vector<std::size_t> count(shape);
    std::fill(count.begin(), count.begin() + static_cast<std::ptrdiff_t>(pieced), std::size_t{1});
    bool readable = true;
    while (true) {
        count[pieced] = std::min(piece, shape[pieced] - start[pieced]);
        readable = read_slab(ncid, varid, type, size, start, count) && readable;
        start[pieced] += count[pieced];
        if (start[pieced] < shape[pieced]) continue;
        start[pieced] = 0;
        std::size_t k = pieced;  // carry into the leading dimensions
        while (k > 0 && ++start[k - 1] == shape[k - 1]) start[--k] = 0;
        if (k == 0) return readable;
    }
}

bool read_variables(int ncid) {
    int variables = 0;
    if (nc_inq_nvars(ncid, &variables) != NC_NOERR) return false;
    bool readable = true;
    for (int varid = 0; varid < variables; ++varid) {
        nc_type type = NC_NAT;
        int rank = 0;
        int attributes = 0;
        if (nc_inq_var(ncid, varid, nullptr, &type, &rank, nullptr, &attributes) != NC_NOERR || rank < 0 ||
            rank > NC_MAX_VAR_DIMS)
            return false;
        std::vector<int> dimids(static_cast<std::size_t>(rank));
        if (nc_inq_vardimid(ncid, varid, dimids.data()) != NC_NOERR) return false;
        std::vector<std::size_t> shape(dimids.size());
        for (std::size_t k = 0; k < dimids.size(); ++k)
            if (nc_inq_dimlen(ncid, dimids[k], &shape[k]) != NC_NOERR) return false;
        readable = read_attributes(ncid, varid, attributes) && readable;
        if (is_readable_type(type)) readable = read_variable(ncid, varid, type, shape) && readable;
    }
    return readable;
}

// The group's dimensions, attributes and variables, then its subgroups.
bool read_group(int ncid) {
    int dimensions = 0;
    int attributes = 0;
    if (nc_inq(ncid, &dimensions, nullptr, &attributes, nullptr) != NC_NOERR) return false;
    std::vector<int> dimids(static_cast<std::size_t>(std::max(dimensions, 0)));
    if (nc_inq_dimids(ncid, &dimensions, dimids.data(), 0) != NC_NOERR) return false;
    bool readable = true;
    for (const int dimid : dimids) {
        std::size_t length = 0;
        readable = nc_inq_dimlen(ncid, dimid, &length) == NC_NOERR && readable;
    }
    readable = read_attributes(ncid, NC_GLOBAL, attributes) && readable;
    readable = read_variables(ncid) && readable;
    int groups = 0;
    if (nc_inq_grps(ncid, &groups, nullptr) != NC_NOERR) return false;
    std::vector<int> groupids(static_cast<std::size_t>(std::max(groups, 0)));
    if (groups > 0 && nc_inq_grps(ncid, nullptr, groupids.data()) != NC_NOERR) return false;
    for (const int group : groupids) readable = read_group(group) && readable;
    return readable;
}

}  // namespace

void register_netcdf_file_check(netcdf_file_check check) {
    registered_check_slot& slot = check_slot();
    const std::lock_guard lock(slot.mutex);
    slot.check = std::move(check);
}

bool netcdf_file_passes_check(const std::string& path) {
    if (is_classic_netcdf_file(path)) return true;
    netcdf_file_check check;
    {
        registered_check_slot& slot = check_slot();
        const std::lock_guard lock(slot.mutex);
        check = slot.check;
    }
    return !check || check(path);
}

bool is_classic_netcdf_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<char, 4> magic{};
    if (!in.read(magic.data(), magic.size())) return false;
    return magic[0] == 'C' && magic[1] == 'D' && magic[2] == 'F' && (magic[3] == 1 || magic[3] == 2 || magic[3] == 5);
}

netcdf_walk_result read_every_part_of_netcdf_file(const std::string& path) {
    quiet_hdf5_errors_in_this_thread();
    int ncid = -1;
    if (nc_open(path.c_str(), NC_NOWRITE, &ncid) != NC_NOERR) return netcdf_walk_result::cannot_open;
    const bool readable = read_group(ncid);
    const bool closed = nc_close(ncid) == NC_NOERR;
    return readable && closed ? netcdf_walk_result::readable : netcdf_walk_result::parts_unreadable;
}

}  // namespace didevod::hydro
