#pragma once

// Items of a transfer: what a write takes its values from (OutItem) and what a
// read stores into (InItem). Both are small, cheap to copy and built implicitly
// from the value or the variable, so a call reads
//
//   write_formatted(6, line_format, {temperature, zone, "label"});
//   read_formatted(record, header_format, {ndatte, temin, dlogte});
//
// Integers: any integral type other than bool and the character types. Every
// signed type of at most 32 bits (and unsigned types below 32 bits) is
// written as a 4-byte integer by unformatted writes; other integer types are
// formatted the same way but written as 8 bytes.
// Reals: float and double keep their width in unformatted records.
// Texts: written with their full length. On input a std::span<char> is a
// fixed-length, blank-padded text; a std::string is read with the length it
// already has (a formatted A field without width or an unformatted read;
// when it is empty an A field takes the rest of the record), or with the field
// width of an Aw field.
// Arrays (spans, vectors) stand for their elements in order.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace didevod::fortran {

template <typename T>
concept IntegerValue = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                       !std::same_as<T, signed char> && !std::same_as<T, unsigned char> &&
                       !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
                       !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

class OutItem {
public:
    enum class Kind : std::uint8_t { Int32, Int64, Real32, Real64, Text, Int32Array, Real32Array, Real64Array };

    template <IntegerValue T>
    OutItem(T value) : kind_(sizeof(T) <= 4 && (std::is_signed_v<T> || sizeof(T) < 4) ? Kind::Int32 : Kind::Int64) {
        integer_ = static_cast<std::int64_t>(value);
    }
    OutItem(float value) : kind_(Kind::Real32) { real_ = value; }
    OutItem(double value) : kind_(Kind::Real64) { real_ = value; }
    OutItem(const char* text) : OutItem(std::string_view(text)) {}
    OutItem(const std::string& text) : OutItem(std::string_view(text)) {}
    OutItem(std::string_view text) : kind_(Kind::Text), size_(text.size()) { pointer_ = text.data(); }
    OutItem(std::span<const std::int32_t> values) : kind_(Kind::Int32Array), size_(values.size()) {
        pointer_ = values.data();
    }
    OutItem(std::span<const float> values) : kind_(Kind::Real32Array), size_(values.size()) {
        pointer_ = values.data();
    }
    OutItem(std::span<const double> values) : kind_(Kind::Real64Array), size_(values.size()) {
        pointer_ = values.data();
    }
    OutItem(const std::vector<std::int32_t>& values) : OutItem(std::span<const std::int32_t>(values)) {}
    OutItem(const std::vector<float>& values) : OutItem(std::span<const float>(values)) {}
    OutItem(const std::vector<double>& values) : OutItem(std::span<const double>(values)) {}

    Kind kind() const { return kind_; }
    bool is_array() const { return kind_ >= Kind::Int32Array; }
    // Number of scalar values: the element count for arrays, 1 otherwise.
    std::size_t count() const { return is_array() ? size_ : 1; }
    std::int64_t integer() const { return integer_; }
    double real() const { return real_; }
    std::string_view text() const { return {static_cast<const char*>(pointer_), size_}; }
    const void* data() const { return pointer_; }

private:
    Kind kind_;
    std::size_t size_ = 0;
    union {
        std::int64_t integer_;
        double real_;
        const void* pointer_;
    };
};

class InItem {
public:
    enum class Kind : std::uint8_t { Int32, Real32, Real64, FixedText, String, Int32Array, Real32Array, Real64Array };

    InItem(std::int32_t& value) : kind_(Kind::Int32), target_(&value) {}
    InItem(float& value) : kind_(Kind::Real32), target_(&value) {}
    InItem(double& value) : kind_(Kind::Real64), target_(&value) {}
    InItem(std::span<char> text) : kind_(Kind::FixedText), size_(text.size()), target_(text.data()) {}
    template <std::size_t N>
    InItem(char (&text)[N]) : InItem(std::span<char>(text, N)) {}
    InItem(std::string& text) : kind_(Kind::String), target_(&text) {}
    InItem(std::span<std::int32_t> values) : kind_(Kind::Int32Array), size_(values.size()), target_(values.data()) {}
    InItem(std::span<float> values) : kind_(Kind::Real32Array), size_(values.size()), target_(values.data()) {}
    InItem(std::span<double> values) : kind_(Kind::Real64Array), size_(values.size()), target_(values.data()) {}
    InItem(std::vector<std::int32_t>& values) : InItem(std::span<std::int32_t>(values)) {}
    InItem(std::vector<float>& values) : InItem(std::span<float>(values)) {}
    InItem(std::vector<double>& values) : InItem(std::span<double>(values)) {}

    Kind kind() const { return kind_; }
    bool is_array() const { return kind_ >= Kind::Int32Array; }
    std::size_t count() const { return is_array() ? size_ : 1; }
    std::size_t size() const { return size_; }
    void* target() const { return target_; }

private:
    Kind kind_;
    std::size_t size_ = 0;
    void* target_;
};

}  // namespace didevod::fortran
