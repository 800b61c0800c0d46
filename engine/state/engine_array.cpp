// Storage, size checks and access diagnostics shared by all engine arrays.

#include "engine/state/engine_allocation.h"
#include "engine/state/engine_array.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

engine_allocation_failure_hook failure_hook = nullptr;

// Zero-filled storage of this size or more is a mapping of its own: its pages
// come zeroed from the system and stay untouched until written. From the
// heap, calloc clears whatever an earlier array left there, all of it before
// it returns (and the C library serves even large blocks from the heap once
// one of their size was freed), so that a large array's zero fill would hold
// its routine, and any stop of it, for the whole array.
constexpr std::size_t mapped_zeroed_bytes = std::size_t{1} << 20;

// Opens every storage: the length of its own mapping, 0 for storage from the
// heap, so that its release gives it back the way it was claimed. The
// elements follow it, aligned as the heap aligns.
struct alignas(std::max_align_t) storage_header {
    std::size_t mapped_bytes;
};

void* claim_block(std::size_t bytes, bool zeroed, std::size_t& mapped_bytes) noexcept {
    mapped_bytes = 0;
    if (!zeroed || bytes < mapped_zeroed_bytes) return zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    mapped_bytes = bytes;
    return block;
}

}  // namespace

void set_engine_allocation_failure_hook(engine_allocation_failure_hook hook) {
    failure_hook = hook;
}

namespace engine_array_detail {

bool checked_byte_size(const std::int32_t* extents, int rank, std::size_t element_size,
                       std::size_t& bytes) noexcept {
    // Extents are below 2^31, so the product is formed in unsigned 64 bits
    // and any step that would leave the signed range counts as overflow.
    constexpr std::uint64_t limit = std::uint64_t(std::numeric_limits<std::ptrdiff_t>::max());
    std::uint64_t product = element_size;
    for (int d = 0; d < rank; ++d) {
        const std::uint64_t extent = std::uint64_t(extents[d]);
        if (extent != 0 && product > limit / extent) return false;
        product *= extent;
    }
    bytes = static_cast<std::size_t>(product);
    return true;
}

// One byte at least, so that an empty array still has storage of its own.
void* allocate_storage(std::size_t bytes, std::string_view name, bool zeroed) noexcept {
    if (failure_hook != nullptr && failure_hook(name)) return nullptr;
    constexpr std::size_t header_bytes = sizeof(storage_header);
    if (bytes > std::numeric_limits<std::size_t>::max() - header_bytes) return nullptr;
    std::size_t mapped_bytes = 0;
    void* block = claim_block(header_bytes + std::max<std::size_t>(bytes, 1), zeroed, mapped_bytes);
    if (block == nullptr) return nullptr;
    auto* header = static_cast<storage_header*>(block);
    header->mapped_bytes = mapped_bytes;
    return header + 1;
}

void release_storage(void* storage) noexcept {
    if (storage == nullptr) return;
    storage_header* header = static_cast<storage_header*>(storage) - 1;
    if (header->mapped_bytes != 0) munmap(header, header->mapped_bytes);
    else std::free(header);
}

void index_out_of_bounds(std::string_view name, int dim, std::int64_t index, std::int64_t lower,
                         std::int64_t extent) noexcept {
    std::fprintf(stderr,
                 "engine array '%.*s': index %lld of dimension %d is outside %lld..%lld\n",
                 int(name.size()), name.data(), static_cast<long long>(index), dim,
                 static_cast<long long>(lower), static_cast<long long>(lower + extent - 1));
    std::abort();
}

void access_failure(std::string_view name, const char* what) noexcept {
    std::fprintf(stderr, "engine array '%.*s': %s\n", int(name.size()), name.data(), what);
    std::abort();
}

}  // namespace engine_array_detail

bool engine_text_array::allocate(std::string_view name, std::int32_t length, std::int32_t count) {
    release();
    name_.assign(name);
    const std::int32_t shape[2] = {std::max(length, 0), std::max(count, 0)};
    std::size_t bytes = 0;
    if (!engine_array_detail::checked_byte_size(shape, 2, 1, bytes)) return false;
    void* storage = engine_array_detail::allocate_storage(bytes, name_);
    if (storage == nullptr) return false;
    chars_ = static_cast<char*>(storage);
    length_ = shape[0];
    count_ = shape[1];
    allocated_ = true;
    return true;
}

void engine_text_array::release() noexcept {
    if (!allocated_) return;
    engine_array_detail::release_storage(chars_);
    chars_ = nullptr;
    allocated_ = false;
    length_ = 0;
    count_ = 0;
}

void engine_text_array::fill(std::string_view text) {
    for (std::int32_t i = 1; i <= count_; ++i) assign(i, text);
}

void engine_text_array::assign(std::int32_t i, std::string_view text) {
    char* target = element(i);
    const std::size_t kept = std::min(text.size(), std::size_t(length_));
    if (kept > 0) std::memcpy(target, text.data(), kept);
    std::memset(target + kept, ' ', std::size_t(length_) - kept);
}

#ifdef DIDEVOD_BOUNDS_CHECKS
void engine_text_array::check(std::int32_t i) const {
    if (!allocated_) engine_array_detail::access_failure(name_, "array is not allocated");
    if (i < 1 || i > count_) engine_array_detail::index_out_of_bounds(name_, 1, i, 1, count_);
}
#endif
