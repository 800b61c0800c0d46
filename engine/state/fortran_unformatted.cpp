// Unformatted sequential records: a 4-byte little-endian byte count, the
// data and the count again. Markers are checked against the bytes left in the
// file before any buffer is sized, so a damaged file cannot cause a huge
// allocation or a read past its end.

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "engine/state/fortran_io.h"
#include "engine/state/fortran_unit_table.h"

namespace didevod::fortran {

namespace {

constexpr std::size_t marker_size = 4;

// Copies count values of `size` bytes each, turning them to or from
// little-endian order.
void copy_little_endian(char* to, const char* from, std::size_t size, std::size_t count) {
    // A little-endian machine already holds the bytes in file order, so one memcpy serves.
    // Elsewhere each value is reversed on its own: with size 4, byte 0 of a value comes from its
    // byte 3.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(to, from, size * count);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t b = 0; b < size; ++b) to[i * size + b] = from[i * size + size - 1 - b];
    }
}

void put_marker(char* to, std::int32_t length) {
    copy_little_endian(to, reinterpret_cast<const char*>(&length), marker_size, 1);
}

std::int32_t get_marker(const char* from) {
    std::int32_t length = 0;
    copy_little_endian(reinterpret_cast<char*>(&length), from, marker_size, 1);
    return length;
}

// Bytes one element takes in the file. Text falls through to 1, since it is counted in characters.
std::size_t element_size(OutItem::Kind kind) {
    switch (kind) {
    case OutItem::Kind::Int32:
    case OutItem::Kind::Real32:
    case OutItem::Kind::Int32Array:
    case OutItem::Kind::Real32Array: return 4;
    case OutItem::Kind::Int64:
    case OutItem::Kind::Real64:
    case OutItem::Kind::Real64Array: return 8;
    case OutItem::Kind::Text: break;
    }
    return 1;
}

std::size_t byte_count(const OutItem& item) {
    return item.kind() == OutItem::Kind::Text ? item.text().size() : element_size(item.kind()) * item.count();
}

// Writes one item at `to` and returns the place for the next. The advance comes from byte_count,
// the same function that sized the record in write_unformatted, so the two cannot drift apart; the
// caller must have made the room.
char* put_item(char* to, const OutItem& item) {
    const std::size_t size = element_size(item.kind());
    switch (item.kind()) {
    case OutItem::Kind::Int32: {
        const auto value = static_cast<std::int32_t>(item.integer());
        copy_little_endian(to, reinterpret_cast<const char*>(&value), size, 1);
        break;
    }
    case OutItem::Kind::Int64: {
        const std::int64_t value = item.integer();
        copy_little_endian(to, reinterpret_cast<const char*>(&value), size, 1);
        break;
    }
    case OutItem::Kind::Real32: {
        const auto value = static_cast<float>(item.real());
        copy_little_endian(to, reinterpret_cast<const char*>(&value), size, 1);
        break;
    }
    case OutItem::Kind::Real64: {
        const double value = item.real();
        copy_little_endian(to, reinterpret_cast<const char*>(&value), size, 1);
        break;
    }
    case OutItem::Kind::Text: std::memcpy(to, item.text().data(), item.text().size()); break;
    default: copy_little_endian(to, static_cast<const char*>(item.data()), size, item.count()); break;
    }
    return to + byte_count(item);
}

// Bytes a read item takes from the record: its element size times its count.
std::pair<std::size_t, std::size_t> item_layout(const InItem& item) {
    switch (item.kind()) {
    case InItem::Kind::Int32:
    case InItem::Kind::Real32:
    case InItem::Kind::Int32Array:
    case InItem::Kind::Real32Array: return {4, item.count()};
    case InItem::Kind::Real64:
    case InItem::Kind::Real64Array: return {8, item.count()};
    case InItem::Kind::FixedText: return {1, item.size()};
    // A string asks for as many bytes as it holds now, so the caller sizes it before the read; an
    // empty one takes nothing.
    case InItem::Kind::String: return {1, static_cast<std::string*>(item.target())->size()};
    }
    return {1, 0};
}

char* item_storage(const InItem& item) {
    if (item.kind() == InItem::Kind::String) return static_cast<std::string*>(item.target())->data();
    return static_cast<char*>(item.target());
}

// Reads the next record into the unit's buffer.
int read_record(detail::Unit& entry) {
    // End of file is reported only when no byte of a leading marker is left; a file that ends
    // later, inside a record, gives bad_record_marker.
    char marker[marker_size];
    if (const int status = detail::read_bytes(entry, marker, marker_size); status != io_status::ok) return status;
    const std::int32_t length = get_marker(marker);
    // The payload and its closing marker must both fit. With 16 bytes left after the leading
    // marker, a length of 12 passes (12 + 4 = 16) and 13 is refused. The sum is done in long long
    // so that a length near the 32-bit limit cannot overflow.
    if (length < 0 || static_cast<long long>(length) + static_cast<long long>(marker_size) > detail::bytes_left(entry))
        return io_status::bad_record_marker;
    entry.bytes.resize(static_cast<std::size_t>(length));
    if (const int status = detail::read_bytes(entry, entry.bytes.data(), entry.bytes.size()); status != io_status::ok)
        return status == io_status::end_of_file ? io_status::bad_record_marker : status;
    if (const int status = detail::read_bytes(entry, marker, marker_size); status != io_status::ok)
        return io_status::bad_record_marker;
    return get_marker(marker) == length ? io_status::ok : io_status::bad_record_marker;
}

}  // namespace

int write_unformatted(int unit, std::span<const OutItem> items) {
    detail::Unit* entry = nullptr;
    if (const int status = detail::prepare_write(unit, Form::Unformatted, entry); status != io_status::ok)
        return status;
    std::size_t length = 0;
    for (const OutItem& item : items) length += byte_count(item);
    // The count is stored in a signed 32-bit marker; the limit also leaves room for both markers,
    // so the largest payload is 2147483647 - 8 = 2147483639 bytes.
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 2 * marker_size)
        return io_status::record_overflow;
    std::vector<char>& record = entry->bytes;
    // The whole record is built in the unit's buffer and written in one call. An empty item list
    // still gives a record: two markers of 0, 8 bytes in all.
    record.resize(length + 2 * marker_size);
    put_marker(record.data(), static_cast<std::int32_t>(length));
    char* out = record.data() + marker_size;
    for (const OutItem& item : items) out = put_item(out, item);
    put_marker(out, static_cast<std::int32_t>(length));
    return detail::write_bytes(*entry, record.data(), record.size());
}

int write_unformatted(int unit, std::initializer_list<OutItem> items) {
    return write_unformatted(unit, std::span<const OutItem>(items.begin(), items.size()));
}

int read_unformatted(int unit, std::span<const InItem> items) {
    detail::Unit* entry = nullptr;
    if (const int status = detail::prepare_read(unit, Form::Unformatted, entry); status != io_status::ok)
        return status;
    // One call consumes one whole record, whatever the items ask for: bytes left over are dropped
    // and the next read starts at the following record.
    if (const int status = read_record(*entry); status != io_status::ok) return status;
    std::size_t offset = 0;
    for (const InItem& item : items) {
        const auto [size, count] = item_layout(item);
        // offset never passes the buffer's size, so the subtraction cannot wrap. Items before the
        // one that does not fit have already been stored when this returns. For a 12-byte record,
        // an 8-byte real followed by another finds 4 bytes left and fails.
        if (size * count > entry->bytes.size() - offset) return io_status::record_too_short;
        copy_little_endian(item_storage(item), entry->bytes.data() + offset, size, count);
        offset += size * count;
    }
    return io_status::ok;
}

int read_unformatted(int unit, std::initializer_list<InItem> items) {
    return read_unformatted(unit, std::span<const InItem>(items.begin(), items.size()));
}

}  // namespace didevod::fortran
