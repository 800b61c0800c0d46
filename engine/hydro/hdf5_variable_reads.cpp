#include "engine/hydro/hdf5_variable_reads.h"
#include "engine/hydro/netcdf_library_calls.h"

#include <hdf5.h>

#include <array>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace didevod::hydro {

static_assert(std::is_same_v<hid_t, std::int64_t>, "HDF5 identifiers are kept as 64-bit integers");

namespace {

// The prefix under which the library keeps a variable that has the name of
// a dimension without being its coordinate variable.
constexpr std::string_view non_coordinate_prefix = "_nc4_non_coord_";

// The machine's form of each netCDF number type, in which HDF5 hands the
// dataset's values over as the library has them read.
std::optional<hid_t> memory_type(nc_type type) {
    switch (type) {
        case NC_BYTE: return H5T_NATIVE_SCHAR;
        case NC_UBYTE: return H5T_NATIVE_UCHAR;
        case NC_SHORT: return H5T_NATIVE_SHORT;
        case NC_USHORT: return H5T_NATIVE_USHORT;
        case NC_INT: return H5T_NATIVE_INT;
        case NC_UINT: return H5T_NATIVE_UINT;
        case NC_INT64: return H5T_NATIVE_LLONG;
        case NC_UINT64: return H5T_NATIVE_ULLONG;
        case NC_FLOAT: return H5T_NATIVE_FLOAT;
        case NC_DOUBLE: return H5T_NATIVE_DOUBLE;
        default: return std::nullopt;
    }
}

// Closes an HDF5 dataspace on every path out of scope.
struct dataspace {
    hid_t id;
    ~dataspace() {
        if (id >= 0) H5Sclose(id);
    }
};

// Whether `space`, the dataset's, holds the hyperslab (start, count) and it
// is selected in it.
bool selected(hid_t space, const std::vector<std::size_t>& start, const std::vector<std::size_t>& count) {
    std::array<hsize_t, H5S_MAX_RANK> extent{};
    const int rank = H5Sget_simple_extent_ndims(space);
    if (rank <= 0 || static_cast<std::size_t>(rank) != count.size() ||
        H5Sget_simple_extent_dims(space, extent.data(), nullptr) != rank)
        return false;
    std::vector<hsize_t> first(start.begin(), start.end());
    std::vector<hsize_t> lengths(count.begin(), count.end());
    for (std::size_t d = 0; d < count.size(); ++d)
        if (first[d] > extent[d] || lengths[d] > extent[d] - first[d]) return false;
    return H5Sselect_hyperslab(space, H5S_SELECT_SET, first.data(), nullptr, lengths.data(), nullptr) >= 0;
}

// Reads the selection of `file_space` into `values`, of HDF5 type `type`.
bool read_selection(hid_t dataset, hid_t type, hid_t file_space, const std::vector<std::size_t>& count,
                    void* values) {
    const std::vector<hsize_t> lengths(count.begin(), count.end());
    const dataspace memory{H5Screate_simple(static_cast<int>(lengths.size()), lengths.data(), nullptr)};
    return memory.id >= 0 && H5Dread(dataset, type, memory.id, file_space, H5P_DEFAULT, values) >= 0;
}

// `value` as a float, as the library converts it: a double outside the
// range of floats is reported (and kept as an infinity).
template <class Source>
float as_float(Source value, bool& out_of_range) {
    if constexpr (std::is_same_v<Source, double>) {
        if (value > FLT_MAX || value < -FLT_MAX) {
            out_of_range = true;
            return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        }
    }
    return static_cast<float>(value);
}

template <class Source>
int read_as_floats(hid_t dataset, hid_t type, hid_t file_space, const std::vector<std::size_t>& count,
                   std::size_t total, float* values) {
    std::vector<Source> held(total);
    if (!read_selection(dataset, type, file_space, count, held.data())) return left_to_the_library;
    bool out_of_range = false;
    for (std::size_t i = 0; i < total; ++i) values[i] = as_float(held[i], out_of_range);
    return out_of_range ? NC_ERANGE : NC_NOERR;
}

// The selection of `file_space`, of netCDF type `type`, read as floats.
int read_of_type(hid_t dataset, nc_type type, hid_t file_space, const std::vector<std::size_t>& count,
                 float* values) {
    std::size_t total = 1;
    for (const std::size_t n : count) total *= n;
    const hid_t held = *memory_type(type);
    switch (type) {
        case NC_FLOAT:
            return read_selection(dataset, held, file_space, count, values) ? NC_NOERR : left_to_the_library;
        case NC_BYTE: return read_as_floats<signed char>(dataset, held, file_space, count, total, values);
        case NC_UBYTE: return read_as_floats<unsigned char>(dataset, held, file_space, count, total, values);
        case NC_SHORT: return read_as_floats<short>(dataset, held, file_space, count, total, values);
        case NC_USHORT: return read_as_floats<unsigned short>(dataset, held, file_space, count, total, values);
        case NC_INT: return read_as_floats<int>(dataset, held, file_space, count, total, values);
        case NC_UINT: return read_as_floats<unsigned int>(dataset, held, file_space, count, total, values);
        case NC_INT64: return read_as_floats<long long>(dataset, held, file_space, count, total, values);
        case NC_UINT64: return read_as_floats<unsigned long long>(dataset, held, file_space, count, total, values);
        default: return read_as_floats<double>(dataset, held, file_space, count, total, values);
    }
}

}  // namespace

hdf5_variable_reads::~hdf5_variable_reads() { close(); }

void hdf5_variable_reads::open(const std::string& path, int ncid) {
    close();
    ncid_ = ncid;
    const hid_t access = H5Pcreate(H5P_FILE_ACCESS);
    // The library opens the file with the weak close degree; HDF5 shares
    // one opening of a file between two that agree on it.
    if (access >= 0 && H5Pset_fclose_degree(access, H5F_CLOSE_WEAK) >= 0)
        file_ = H5Fopen(path.c_str(), H5F_ACC_RDONLY, access);
    if (access >= 0) H5Pclose(access);
}

void hdf5_variable_reads::close() {
    for (const auto& [varid, set] : datasets_)
        if (set.id >= 0) H5Dclose(set.id);
    datasets_.clear();
    if (file_ >= 0) H5Fclose(file_);
    file_ = -1;
    ncid_ = -1;
}

const hdf5_variable_reads::dataset& hdf5_variable_reads::dataset_of(int varid) {
    if (const auto known = datasets_.find(varid); known != datasets_.end()) return known->second;
    dataset& set = datasets_[varid];
    std::array<char, NC_MAX_NAME + 1> name{};
    if (file_ < 0) return set;
    const int described = netcdf_call(nc_inq_var, ncid_, varid, name.data(), &set.type, nullptr, nullptr, nullptr);
    if (described != NC_NOERR || !memory_type(set.type)) return set;
    const std::string kept_apart = std::string(non_coordinate_prefix) + name.data();
    const bool apart = H5Lexists(file_, kept_apart.c_str(), H5P_DEFAULT) > 0;
    set.id = H5Dopen2(file_, apart ? kept_apart.c_str() : name.data(), H5P_DEFAULT);
    return set;
}

int hdf5_variable_reads::read(int varid, const std::vector<std::size_t>& start,
                              const std::vector<std::size_t>& count, float* values) {
    const dataset& set = dataset_of(varid);
    if (set.id < 0) return left_to_the_library;
    const dataspace file_space{H5Dget_space(set.id)};
    if (file_space.id < 0 || !selected(file_space.id, start, count)) return left_to_the_library;
    return read_of_type(set.id, set.type, file_space.id, count, values);
}

}  // namespace didevod::hydro
