#include "engine/hydro/netcdf_classic_check.h"

#include <netcdf.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

namespace didevod::hydro {

namespace {

constexpr std::uint32_t dimension_tag = 0x0A;
constexpr std::uint32_t variable_tag = 0x0B;
constexpr std::uint32_t attribute_tag = 0x0C;

std::uint64_t padded_to_four(std::uint64_t bytes) { return (bytes + 3) / 4 * 4; }

// Bytes of one value of a netCDF external type; none for an unknown type.
std::optional<std::uint64_t> type_size(std::uint32_t type, int version) {
    static constexpr std::array<std::uint64_t, 12> sizes{0, 1, 1, 2, 4, 4, 8, 1, 2, 4, 8, 8};
    const std::uint32_t last_type = version == 5 ? 11 : 6;
    if (type < 1 || type > last_type) return std::nullopt;
    return sizes[type];
}

// Sequential big-endian reads of the header that never go past the end of
// the file: every request is checked against the bytes left first.
class header_reader {
public:
    header_reader(std::ifstream& in, std::uint64_t file_size, int version)
        : in_(in), left_(file_size - 4), version_(version) {}

    std::uint64_t left() const { return left_; }
    // Width of counts and lengths: 8 bytes in the 64-bit data format.
    int count_width() const { return version_ == 5 ? 8 : 4; }
    int version() const { return version_; }

    bool number(int width, std::uint64_t& value) {
        std::array<unsigned char, 8> bytes{};
        if (!take(static_cast<std::uint64_t>(width), reinterpret_cast<char*>(bytes.data()))) return false;
        value = 0;
        for (int i = 0; i < width; ++i) value = value << 8 | bytes[static_cast<std::size_t>(i)];
        return true;
    }
    bool count(std::uint64_t& value) { return number(count_width(), value); }
    bool skip(std::uint64_t bytes) {
        if (bytes > left_) return false;
        in_.seekg(static_cast<std::streamoff>(bytes), std::ios::cur);
        left_ -= bytes;
        return static_cast<bool>(in_);
    }
    // A name: its length, then its characters padded to four bytes.
    bool name() {
        std::uint64_t length = 0;
        return count(length) && length > 0 && length <= NC_MAX_NAME && skip(padded_to_four(length));
    }

private:
    bool take(std::uint64_t bytes, char* out) {
        if (bytes > left_) return false;
        in_.read(out, static_cast<std::streamsize>(bytes));
        left_ -= bytes;
        return static_cast<bool>(in_);
    }

    std::ifstream& in_;
    std::uint64_t left_;
    int version_;
};

// The tag and entry count of a list; an absent list is two zeros. The count
// must leave each entry at least `smallest_entry` bytes.
bool list_head(header_reader& r, std::uint32_t tag, std::uint64_t smallest_entry, std::uint64_t& entries) {
    std::uint64_t found_tag = 0;
    if (!r.number(4, found_tag) || !r.count(entries)) return false;
    if (found_tag == 0 && entries == 0) return true;
    return found_tag == tag && entries <= r.left() / smallest_entry;
}

bool attribute_list(header_reader& r) {
    const std::uint64_t width = static_cast<std::uint64_t>(r.count_width());
    std::uint64_t attributes = 0;
    if (!list_head(r, attribute_tag, 2 * width + 8, attributes)) return false;
    for (std::uint64_t a = 0; a < attributes; ++a) {
        std::uint64_t type = 0;
        std::uint64_t values = 0;
        if (!r.name() || !r.number(4, type) || !r.count(values)) return false;
        const std::optional<std::uint64_t> size = type_size(static_cast<std::uint32_t>(type), r.version());
        if (!size || values > r.left() / *size || !r.skip(padded_to_four(values * *size))) return false;
    }
    return true;
}

struct variable_layout {
    std::vector<std::uint64_t> dimension_ids;
    std::uint64_t value_size = 0;
    std::uint64_t begin = 0;
};

struct header_layout {
    std::uint64_t records = 0;
    std::vector<std::uint64_t> dimension_lengths;  // 0: the record dimension
    std::vector<variable_layout> variables;
};

bool read_header(header_reader& r, header_layout& h) {
    const int width = r.count_width();
    // A record count left open by a writer that streamed the file (all bits
    // set) is taken by the library as that many records: every record read
    // by count would fail while single records still read.
    if (!r.number(width, h.records) ||
        h.records == (width == 8 ? std::numeric_limits<std::uint64_t>::max() : 0xFFFFFFFFu))
        return false;

    std::uint64_t dimensions = 0;
    if (!list_head(r, dimension_tag, 2 * static_cast<std::uint64_t>(width) + 4, dimensions)) return false;
    for (std::uint64_t d = 0; d < dimensions; ++d) {
        std::uint64_t length = 0;
        if (!r.name() || !r.count(length)) return false;
        h.dimension_lengths.push_back(length);
    }
    if (!attribute_list(r)) return false;

    std::uint64_t variables = 0;
    if (!list_head(r, variable_tag, 3 * static_cast<std::uint64_t>(width) + 16, variables)) return false;
    for (std::uint64_t v = 0; v < variables; ++v) {
        variable_layout layout;
        std::uint64_t rank = 0;
        if (!r.name() || !r.count(rank) || rank > r.left() / static_cast<std::uint64_t>(width)) return false;
        for (std::uint64_t k = 0; k < rank; ++k) {
            std::uint64_t id = 0;
            if (!r.count(id) || id >= h.dimension_lengths.size()) return false;
            layout.dimension_ids.push_back(id);
        }
        std::uint64_t type = 0;
        std::uint64_t declared_size = 0;
        if (!attribute_list(r) || !r.number(4, type) || !r.count(declared_size) ||
            !r.number(r.version() == 1 ? 4 : 8, layout.begin))
            return false;
        const std::optional<std::uint64_t> size = type_size(static_cast<std::uint32_t>(type), r.version());
        if (!size) return false;
        layout.value_size = *size;
        h.variables.push_back(std::move(layout));
    }
    return true;
}

bool is_record_variable(const header_layout& h, const variable_layout& v) {
    return !v.dimension_ids.empty() && h.dimension_lengths[v.dimension_ids.front()] == 0;
}

// Bytes of the variable (of one record for a record variable); none when
// they exceed `limit`, so that no product overflows.
std::optional<std::uint64_t> data_bytes(const header_layout& h, const variable_layout& v, std::uint64_t limit) {
    std::uint64_t bytes = v.value_size;
    const std::size_t first = is_record_variable(h, v) ? 1 : 0;
    for (std::size_t k = first; k < v.dimension_ids.size(); ++k)
        if (h.dimension_lengths[v.dimension_ids[k]] == 0) return 0;
    for (std::size_t k = first; k < v.dimension_ids.size(); ++k) {
        const std::uint64_t length = h.dimension_lengths[v.dimension_ids[k]];
        if (bytes > limit / length) return std::nullopt;
        bytes *= length;
    }
    return bytes;
}

bool fits(std::uint64_t begin, std::uint64_t bytes, std::uint64_t file_size) {
    return begin <= file_size && bytes <= file_size - begin;
}

// Every variable's data inside the file; records are laid out one after the
// other, each holding every record variable padded to four bytes (unpadded
// when there is only one).
bool data_fits(const header_layout& h, std::uint64_t file_size) {
    std::uint64_t record_bytes = 0;
    std::uint64_t record_variables = 0;
    for (const variable_layout& v : h.variables) {
        const std::optional<std::uint64_t> bytes = data_bytes(h, v, file_size);
        if (!bytes) return false;
        if (!is_record_variable(h, v)) {
            if (*bytes > 0 && !fits(v.begin, *bytes, file_size)) return false;
            continue;
        }
        ++record_variables;
        record_bytes += padded_to_four(*bytes);
        if (record_bytes > file_size) return false;
    }
    if (h.records == 0) return true;
    for (const variable_layout& v : h.variables) {
        if (!is_record_variable(h, v)) continue;
        const std::uint64_t bytes = *data_bytes(h, v, file_size);
        const std::uint64_t stride = record_variables == 1 ? bytes : record_bytes;
        if (stride > 0 && h.records - 1 > file_size / stride) return false;
        if (!fits(v.begin, (h.records - 1) * stride + bytes, file_size)) return false;
    }
    return true;
}

}  // namespace

int check_classic_netcdf_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return NC_NOERR;  // the library reports the failed open
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(0, std::ios::beg);
    std::array<char, 4> magic{};
    if (end < 4 || !in.read(magic.data(), 4)) return NC_NOERR;
    const int version = magic[3];
    if (magic[0] != 'C' || magic[1] != 'D' || magic[2] != 'F' || (version != 1 && version != 2 && version != 5))
        return NC_NOERR;
    const auto file_size = static_cast<std::uint64_t>(end);
    header_reader reader(in, file_size, version);
    header_layout header;
    if (!read_header(reader, header)) return NC_ENOTNC;
    return data_fits(header, file_size) ? NC_NOERR : NC_ETRUNC;
}

}  // namespace didevod::hydro
