#pragma once
// Views and record arrays of the engine modules, beside those of
// engine_array.h:
//
//   engine_text_view     refers to one engine_text_array OBJECT or to
//                        nothing (the text views of the active model).
//   engine_count_view    refers to one 4-byte integer count or to nothing;
//                        reads and writes go through to the count
//                        (`num_levels`, `num_trans`).
//   engine_record_array  owning 1-based rank-1 array of records that are
//                        not plain values (records holding views), with
//                        the same overflow-checked storage and failure
//                        hook as every engine array.
//   view_of<Array>       the view type of an array type.
//
// With DIDEVOD_BOUNDS_CHECKS defined, using a null view or an index outside
// a record array prints the name and aborts, as engine arrays do.

#include "engine/state/engine_array.h"

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

class engine_text_view {
public:
    constexpr engine_text_view() = default;
    constexpr explicit engine_text_view(const char* name) : name_(name) {}
    engine_text_view(const engine_text_view&) = delete;
    engine_text_view& operator=(const engine_text_view&) = delete;

    void associate(engine_text_array& target) { target_ = &target; }
    void nullify() { target_ = nullptr; }
    bool associated() const { return target_ != nullptr; }
    engine_text_array* target() const { return target_; }
    const char* name() const { return name_; }

    bool allocated() const { return target_ != nullptr && target_->allocated(); }
    std::int32_t extent(int dim = 1) const { return checked_target().extent(dim); }
    std::int32_t element_length() const { return checked_target().element_length(); }
    std::int64_t size() const { return target_ != nullptr ? target_->size() : 0; }

    std::string_view operator()(std::int32_t i) const { return checked_target()(i); }
    void assign(std::int32_t i, std::string_view text) const { checked_target().assign(i, text); }
    char* element(std::int32_t i) const { return checked_target().element(i); }

private:
    engine_text_array& checked_target() const {
#ifdef DIDEVOD_BOUNDS_CHECKS
        if (target_ == nullptr) engine_array_detail::access_failure(name_, "view is null");
#endif
        return *target_;
    }

    engine_text_array* target_ = nullptr;
    const char* name_ = "unnamed view";
};

class engine_count_view {
public:
    constexpr engine_count_view() = default;
    constexpr explicit engine_count_view(const char* name) : name_(name) {}
    engine_count_view(const engine_count_view&) = delete;
    engine_count_view& operator=(const engine_count_view&) = delete;

    void associate(std::int32_t& target) { target_ = &target; }
    void nullify() { target_ = nullptr; }
    bool associated() const { return target_ != nullptr; }
    bool is_associated_with(const std::int32_t& target) const { return target_ == &target; }
    std::int32_t* target() const { return target_; }
    const char* name() const { return name_; }

    operator std::int32_t&() const { return checked_target(); }
    // Stores through the view into the count it refers to.
    engine_count_view& operator=(std::int32_t value) {
        checked_target() = value;
        return *this;
    }

private:
    std::int32_t& checked_target() const {
#ifdef DIDEVOD_BOUNDS_CHECKS
        if (target_ == nullptr) engine_array_detail::access_failure(name_, "count view is null");
#endif
        return *target_;
    }

    std::int32_t* target_ = nullptr;
    const char* name_ = "unnamed count view";
};

template <class Record>
class engine_record_array {
public:
    constexpr engine_record_array() = default;
    explicit engine_record_array(std::string_view name) : name_(name) {}
    ~engine_record_array() { release(); }
    engine_record_array(const engine_record_array&) = delete;
    engine_record_array& operator=(const engine_record_array&) = delete;

    // Releases, then allocates max(count, 0) default records, lower bound 1.
    // False, with the array not allocated, on size overflow or exhaustion.
    [[nodiscard]] bool allocate(std::string_view name, std::int32_t count) {
        release();
        name_.assign(name);
        const std::int32_t extent = count < 0 ? 0 : count;
        std::size_t bytes = 0;
        if (!engine_array_detail::checked_byte_size(&extent, 1, sizeof(Record), bytes)) return false;
        void* storage = engine_array_detail::allocate_storage(bytes, name_);
        if (storage == nullptr) return false;
        records_ = static_cast<Record*>(storage);
        for (std::int32_t i = 0; i < extent; ++i) new (records_ + i) Record();
        count_ = extent;
        allocated_ = true;
        return true;
    }

    void release() noexcept {
        if (!allocated_) return;
        for (std::int32_t i = 0; i < count_; ++i) records_[i].~Record();
        engine_array_detail::release_storage(records_);
        records_ = nullptr;
        count_ = 0;
        allocated_ = false;
    }

    // Every record back to its default state.
    void reset_records() {
        for (std::int32_t i = 0; i < count_; ++i) {
            records_[i].~Record();
            new (records_ + i) Record();
        }
    }

    bool allocated() const { return allocated_; }
    std::string_view name() const { return name_; }
    std::int32_t extent(int /*dim*/ = 1) const { return count_; }
    std::int64_t size() const { return count_; }

    Record& operator()(std::int32_t i) const {
#ifdef DIDEVOD_BOUNDS_CHECKS
        if (!allocated_) engine_array_detail::access_failure(name_, "array is not allocated");
        if (i < 1 || i > count_) engine_array_detail::index_out_of_bounds(name_, 1, i, 1, count_);
#endif
        return records_[i - 1];
    }

private:
    Record* records_ = nullptr;
    std::int32_t count_ = 0;
    bool allocated_ = false;
    std::string name_;
};

namespace module_views_detail {
template <class Array>
struct view_for;
template <class T, int Rank>
struct view_for<engine_array<T, Rank>> {
    using type = engine_array_view<T, Rank>;
};
template <>
struct view_for<engine_text_array> {
    using type = engine_text_view;
};
}  // namespace module_views_detail

template <class Array>
using view_of = typename module_views_detail::view_for<Array>::type;
