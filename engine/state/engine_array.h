#pragma once
// The engine's owning array and its non-owning view.
//
//   engine_array<T, Rank>       owning array of rank 1 to 4, column-major
//                               (first index fastest), lower bound 1 unless
//                               given otherwise, allocated or not.
//   engine_array_view<T, Rank>  refers to one engine_array OBJECT (not to its
//                               storage) or to nothing; it therefore keeps
//                               following the array through reallocation.
//   engine_text_array           rank-1 array of blank-padded texts whose
//                               element length N is fixed per allocation.
//   engine_logical              4-byte logical element (false is 0).
//
// Element types the engine allocates: double, float, std::int32_t,
// std::int16_t, engine_logical and text (engine_text_array).
//
// Access is Fortran-like: a(i), a(i, j), a(i, j, k), a(i, j, k, l). Element
// (i1, .., ik) lies at (i1 - l1) + e1 * ((i2 - l2) + e2 * (...)) elements
// from the first. With DIDEVOD_BOUNDS_CHECKS defined, every access checks
// each index and that the array is allocated (and, through a view, that the
// view is associated); a violation prints the array name and the index to
// standard error and aborts. Without it access costs one multiply-add per
// dimension.
//
// allocate() only claims storage: it releases the old storage first, clamps
// negative counts to 0 and returns false, leaving the array not allocated,
// when the byte size overflows 64 bits or memory is exhausted.
// allocate_filled() also gives every element one value; a value whose bytes
// are all zero costs nothing at allocation (the storage comes zeroed from
// the system and is touched only where it is used), so large zero-filled
// arrays cost the memory their users reach, not their extents. The failure
// report belongs to the typed helpers of engine_allocation.h, which every
// engine routine uses (or mirrors, calling report_alloc_error).
//
// Arrays are neither copyable nor movable: views hold their address, and
// module arrays are single global instances. Views copy like pointers.
//
// Worker copies: while a parallel loop runs, an array its workers write
// can be given one private copy of its storage per worker
// (engine/state/worker_array_copies.h). Every access then reaches the copy
// of the calling thread's worker slot (slot 0, outside any such loop, is
// the array's own storage); the shape is shared and must not change
// meanwhile, so allocating or releasing such an array aborts.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// Storage and diagnostics shared by every instantiation (engine_array.cpp).
namespace engine_array_detail {

// Byte size of the given extents times element_size; false on overflow
// (of 64 bits or of the address space).
bool checked_byte_size(const std::int32_t* extents, int rank, std::size_t element_size,
                       std::size_t& bytes) noexcept;

// Raw storage for `bytes` bytes, or nullptr when memory is exhausted or the
// test-only failure hook (engine_allocation.h) refuses array `name`.
// `zeroed`: every byte of the storage reads as zero.
void* allocate_storage(std::size_t bytes, std::string_view name, bool zeroed = false) noexcept;
void release_storage(void* storage) noexcept;

template <class T>
bool all_bytes_zero(const T& value) noexcept {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes)
        if (b != 0) return false;
    return true;
}

[[noreturn]] void index_out_of_bounds(std::string_view name, int dim, std::int64_t index,
                                      std::int64_t lower, std::int64_t extent) noexcept;
[[noreturn]] void access_failure(std::string_view name, const char* what) noexcept;

// The worker slot of the calling thread: 0 outside a parallel loop with
// worker copies, 1.. for that loop's workers. Read on every access to an
// array with worker copies, so defined here to be inlined.
inline constinit thread_local std::int32_t calling_worker_slot = 0;
inline std::int32_t worker_slot() noexcept { return calling_worker_slot; }
inline void set_worker_slot(std::int32_t slot) noexcept { calling_worker_slot = slot; }

}  // namespace engine_array_detail

struct engine_logical {
    std::int32_t value = 0;

    constexpr engine_logical() = default;
    constexpr engine_logical(bool b) : value(b ? 1 : 0) {}
    constexpr operator bool() const { return value != 0; }
};
static_assert(sizeof(engine_logical) == 4);

template <class T, int Rank>
class engine_array {
    static_assert(Rank >= 1 && Rank <= 4, "engine arrays have rank 1 to 4");
    static_assert(std::is_trivially_copyable_v<T>, "engine elements are plain values");

public:
    using value_type = T;
    static constexpr int rank = Rank;

    constexpr engine_array() = default;
    explicit engine_array(std::string_view name) : name_(name) {}
    ~engine_array() { release(); }
    engine_array(const engine_array&) = delete;
    engine_array& operator=(const engine_array&) = delete;

    // Releases, then allocates with lower bound 1 in every dimension and
    // extent max(count, 0). Elements are NOT filled. False on failure.
    template <class... Count>
        requires(sizeof...(Count) == Rank && (std::is_integral_v<Count> && ...))
    [[nodiscard]] bool allocate(std::string_view name, Count... counts) {
        const std::int32_t lower[Rank] = {((void)counts, 1)...};
        const std::int32_t count[Rank] = {static_cast<std::int32_t>(counts)...};
        return allocate_bounds(name, lower, count);
    }

    // As allocate(), every element then holding `value`.
    template <class... Count>
        requires(sizeof...(Count) == Rank && (std::is_integral_v<Count> && ...))
    [[nodiscard]] bool allocate_filled(std::string_view name, const T& value, Count... counts) {
        const std::int32_t lower[Rank] = {((void)counts, 1)...};
        const std::int32_t count[Rank] = {static_cast<std::int32_t>(counts)...};
        const bool zero = engine_array_detail::all_bytes_zero(value);
        if (!claim(name, lower, count, zero)) return false;
        if (!zero) fill(value);
        return true;
    }

    // As allocate() with explicit lower bounds, for inline allocations
    // such as x(0:n).
    [[nodiscard]] bool allocate_bounds(std::string_view name, const std::int32_t (&lower)[Rank],
                                       const std::int32_t (&counts)[Rank]) {
        return claim(name, lower, counts, false);
    }

    // Frees the storage; harmless when not allocated.
    void release() noexcept {
        refuse_while_copied();
        if (!allocated_) return;
        engine_array_detail::release_storage(data_);
        data_ = nullptr;
        allocated_ = false;
        size_ = 0;
        for (int d = 0; d < Rank; ++d) extent_[d] = 0;
    }

    void fill(const T& value) {
        T* d = storage();
        for (std::int64_t n = 0; n < size_; ++n) d[n] = value;
    }

    bool allocated() const { return allocated_; }
    std::string_view name() const { return name_; }
    // dim counts from 1, as in the algorithms.
    std::int32_t extent(int dim) const { return extent_[dim - 1]; }
    std::int32_t lower_bound(int dim) const { return lower_[dim - 1]; }
    std::int32_t upper_bound(int dim) const { return lower_[dim - 1] + extent_[dim - 1] - 1; }
    std::int64_t size() const { return size_; }

    T* data() { return storage(); }
    const T* data() const { return storage(); }
    T* begin() { return storage(); }
    T* end() { return storage() + size_; }
    const T* begin() const { return storage(); }
    const T* end() const { return storage() + size_; }

    template <class... I>
        requires(sizeof...(I) == Rank && (std::is_integral_v<I> && ...))
    T& operator()(I... i) {
        return storage()[offset_of(i...)];
    }
    template <class... I>
        requires(sizeof...(I) == Rank && (std::is_integral_v<I> && ...))
    const T& operator()(I... i) const {
        return storage()[offset_of(i...)];
    }

    // The array's own storage, whatever the calling thread's worker slot.
    T* own_data() { return data_; }
    // Worker copies: per_slot[s] is the storage of worker slot s (per_slot[0]
    // the array's own), or nullptr for none. The table outlives its use.
    void use_worker_copies(T* const* per_slot) noexcept { worker_copies_ = per_slot; }
    bool has_worker_copies() const { return worker_copies_ != nullptr; }

    // Position of element (i...) counted in elements from the first.
    template <class... I>
        requires(sizeof...(I) == Rank && (std::is_integral_v<I> && ...))
    std::ptrdiff_t offset_of(I... i) const {
        const std::ptrdiff_t index[Rank] = {static_cast<std::ptrdiff_t>(i)...};
#ifdef DIDEVOD_BOUNDS_CHECKS
        check(index);
#endif
        std::ptrdiff_t offset = index[0];
        for (int d = 1; d < Rank; ++d) offset += index[d] * stride_[d];
        return offset - base_;
    }

private:
    bool claim(std::string_view name, const std::int32_t (&lower)[Rank], const std::int32_t (&counts)[Rank],
               bool zeroed) {
        refuse_while_copied();
        release();
        name_.assign(name);
        std::int32_t extent[Rank];
        for (int d = 0; d < Rank; ++d) extent[d] = counts[d] < 0 ? 0 : counts[d];
        std::size_t bytes = 0;
        if (!engine_array_detail::checked_byte_size(extent, Rank, sizeof(T), bytes)) return false;
        void* storage = engine_array_detail::allocate_storage(bytes, name_, zeroed);
        if (storage == nullptr) return false;
        data_ = static_cast<T*>(storage);
        set_shape(lower, extent);
        return true;
    }

    T* storage() const {
        if (worker_copies_ == nullptr) [[likely]]
            return data_;
        return worker_copies_[engine_array_detail::worker_slot()];
    }

    void refuse_while_copied() const noexcept {
        if (worker_copies_ != nullptr)
            engine_array_detail::access_failure(name_, "array is reshaped while workers hold copies");
    }

    void set_shape(const std::int32_t (&lower)[Rank], const std::int32_t (&extent)[Rank]) {
        std::ptrdiff_t stride = 1;
        base_ = 0;
        for (int d = 0; d < Rank; ++d) {
            lower_[d] = lower[d];
            extent_[d] = extent[d];
            stride_[d] = stride;
            base_ += static_cast<std::ptrdiff_t>(lower[d]) * stride;
            stride *= extent[d];
        }
        size_ = stride;
        allocated_ = true;
    }

#ifdef DIDEVOD_BOUNDS_CHECKS
    void check(const std::ptrdiff_t (&index)[Rank]) const {
        if (!allocated_) engine_array_detail::access_failure(name_, "array is not allocated");
        for (int d = 0; d < Rank; ++d) {
            if (index[d] < lower_[d] || index[d] >= std::ptrdiff_t(lower_[d]) + extent_[d])
                engine_array_detail::index_out_of_bounds(name_, d + 1, index[d], lower_[d],
                                                         extent_[d]);
        }
    }
#endif

    T* data_ = nullptr;
    T* const* worker_copies_ = nullptr;
    bool allocated_ = false;
    std::int64_t size_ = 0;
    std::ptrdiff_t base_ = 0;
    std::int32_t lower_[Rank] = {};
    std::int32_t extent_[Rank] = {};
    std::ptrdiff_t stride_[Rank] = {};
    std::string name_;
};

// Refers to an engine_array object or to nothing. Nullifying never releases.
// Element access goes through the target, so a view sees the target's
// current storage and extents after every reallocation.
template <class T, int Rank>
class engine_array_view {
public:
    using array_type = engine_array<T, Rank>;

    constexpr engine_array_view() = default;
    // The name appears in the diagnostic of a null access.
    constexpr explicit engine_array_view(const char* name) : name_(name) {}

    void associate(array_type& target) { target_ = &target; }
    // Takes the target of another view (null when that one is null).
    void associate(const engine_array_view& other) { target_ = other.target_; }
    void nullify() { target_ = nullptr; }
    bool associated() const { return target_ != nullptr; }
    bool is_associated_with(const array_type& target) const { return target_ == &target; }
    array_type* target() const { return target_; }
    const char* name() const { return name_; }

    // The target's state; a null view reads as not allocated and empty.
    bool allocated() const { return target_ != nullptr && target_->allocated(); }
    std::int32_t extent(int dim) const { return checked_target().extent(dim); }
    std::int32_t lower_bound(int dim) const { return checked_target().lower_bound(dim); }
    std::int32_t upper_bound(int dim) const { return checked_target().upper_bound(dim); }
    std::int64_t size() const { return target_ != nullptr ? target_->size() : 0; }
    T* data() const { return checked_target().data(); }

    template <class... I>
        requires(sizeof...(I) == Rank && (std::is_integral_v<I> && ...))
    T& operator()(I... i) const {
        return checked_target()(i...);
    }

private:
    array_type& checked_target() const {
#ifdef DIDEVOD_BOUNDS_CHECKS
        if (target_ == nullptr) engine_array_detail::access_failure(name_, "view is null");
#endif
        return *target_;
    }

    array_type* target_ = nullptr;
    const char* name_ = "unnamed view";
};

// Rank-1 array of fixed-length, blank-padded texts without terminator.
class engine_text_array {
public:
    constexpr engine_text_array() = default;
    explicit engine_text_array(std::string_view name) : name_(name) {}
    ~engine_text_array() { release(); }
    engine_text_array(const engine_text_array&) = delete;
    engine_text_array& operator=(const engine_text_array&) = delete;

    // Releases, then allocates max(count, 0) elements of max(length, 0)
    // characters each, lower bound 1. Elements are NOT filled.
    [[nodiscard]] bool allocate(std::string_view name, std::int32_t length, std::int32_t count);
    void release() noexcept;
    // Every element := text, blank-padded or cut to the element length.
    void fill(std::string_view text);

    bool allocated() const { return allocated_; }
    std::string_view name() const { return name_; }
    std::int32_t element_length() const { return length_; }
    std::int32_t extent(int /*dim*/ = 1) const { return count_; }
    std::int64_t size() const { return count_; }

    // Element i as its N characters (trailing blanks included).
    std::string_view operator()(std::int32_t i) const { return {element(i), std::size_t(length_)}; }
    // Element i := text, blank-padded or cut to N characters.
    void assign(std::int32_t i, std::string_view text);
    // The N writable characters of element i.
    char* element(std::int32_t i) {
        return const_cast<char*>(static_cast<const engine_text_array&>(*this).element(i));
    }
    const char* element(std::int32_t i) const {
#ifdef DIDEVOD_BOUNDS_CHECKS
        check(i);
#endif
        return chars_ + std::ptrdiff_t(i - 1) * length_;
    }

private:
#ifdef DIDEVOD_BOUNDS_CHECKS
    void check(std::int32_t i) const;
#endif

    char* chars_ = nullptr;
    bool allocated_ = false;
    std::int32_t length_ = 0;
    std::int32_t count_ = 0;
    std::string name_;
};
