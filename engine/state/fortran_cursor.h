/*
 * Two cursors flatten a list of items into a stream of single values: one hands out output values
 * by copy, the other hands out addresses to store input at. Each keeps an item index and an
 * element index, and between calls the position rests on an item with at least one element or at
 * the end of the list. Callers must see done() return false before next() or peek(), since neither
 * checks the bounds. The cursors hold only spans, so the items must outlive them.
 */
#pragma once

// Walks the items of a transfer one scalar at a time, arrays element by
// element. Internal to the I/O facility.

#include <cmath>
#include <span>

#include "engine/state/fortran_items.h"

namespace didevod::fortran::detail {

// The kind tells which member holds the value. Both integer widths share Integer, while reals keep
// their width in the kind because a float is widened to double here. The text is a view, so its
// characters must outlive the scalar.
struct OutScalar {
    enum class Kind { Integer, Real32, Real64, Text } kind = Kind::Integer;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text;
};

class OutCursor {
public:
    // Skipping at once keeps next() from reading element 0 of a leading zero-length array.
    explicit OutCursor(std::span<const OutItem> items) : items_(items) { skip_empty(); }

    bool done() const { return item_ >= items_.size(); }

    OutScalar next() {
        const OutItem& source = items_[item_];
        OutScalar scalar;
        switch (source.kind()) {
        case OutItem::Kind::Int32:
        case OutItem::Kind::Int64: scalar.integer = source.integer(); break;
        case OutItem::Kind::Real32: scalar.kind = OutScalar::Kind::Real32, scalar.real = source.real(); break;
        case OutItem::Kind::Real64: scalar.kind = OutScalar::Kind::Real64, scalar.real = source.real(); break;
        case OutItem::Kind::Text: scalar.kind = OutScalar::Kind::Text, scalar.text = source.text(); break;
        case OutItem::Kind::Int32Array: scalar.integer = static_cast<const std::int32_t*>(source.data())[element_]; break;
        case OutItem::Kind::Real32Array:
            scalar.kind = OutScalar::Kind::Real32;
            scalar.real = static_cast<const float*>(source.data())[element_];
            break;
        case OutItem::Kind::Real64Array:
            scalar.kind = OutScalar::Kind::Real64;
            scalar.real = static_cast<const double*>(source.data())[element_];
            break;
        }
        // With counts 2, 0, 1 the second call ends item 0, resets the element index and skips item
        // 1, so the third call reads item 2.
        if (++element_ >= source.count()) {
            element_ = 0;
            ++item_;
            skip_empty();
        }
        return scalar;
    }

private:
    void skip_empty() {
        while (item_ < items_.size() && items_[item_].count() == 0) ++item_;
    }

    std::span<const OutItem> items_;
    std::size_t item_ = 0;
    std::size_t element_ = 0;
};

// Whether any real among the items is not a finite number.
inline bool holds_non_finite(std::span<const OutItem> items) {
    // The scan uses its own cursor and stops at the first infinity or NaN; an empty list gives
    // false.
    for (OutCursor cursor(items); !cursor.done();) {
        const OutScalar value = cursor.next();
        const bool real = value.kind == OutScalar::Kind::Real32 || value.kind == OutScalar::Kind::Real64;
        if (real && !std::isfinite(value.real)) return true;
    }
    return false;
}

// One variable to read into: a scalar of an item or an element of an array.
struct InTarget {
    // The kind fixes the type that the untyped target must be cast to before storing.
    enum class Kind { Int32, Real32, Real64, FixedText, String } kind;
    void* target;
    std::size_t length = 0;  // fixed text length
};

class InCursor {
public:
    explicit InCursor(std::span<const InItem> items) : items_(items) { skip_empty(); }

    bool done() const { return item_ >= items_.size(); }

    // The variable next() returns, without moving past it.
    InTarget peek() const {
        const InItem& item = items_[item_];
        // These defaults already describe an Int32 scalar, so each case changes only what differs.
        InTarget target{InTarget::Kind::Int32, item.target(), 0};
        switch (item.kind()) {
        case InItem::Kind::Int32: break;
        case InItem::Kind::Real32: target.kind = InTarget::Kind::Real32; break;
        case InItem::Kind::Real64: target.kind = InTarget::Kind::Real64; break;
        case InItem::Kind::FixedText: target = {InTarget::Kind::FixedText, item.target(), item.size()}; break;
        case InItem::Kind::String: target.kind = InTarget::Kind::String; break;
        // The cast comes before the addition so that the offset counts elements, not bytes:
        // element 2 lies 8 bytes in.
        case InItem::Kind::Int32Array: target.target = static_cast<std::int32_t*>(item.target()) + element_; break;
        case InItem::Kind::Real32Array:
            target = {InTarget::Kind::Real32, static_cast<float*>(item.target()) + element_, 0};
            break;
        case InItem::Kind::Real64Array:
            target = {InTarget::Kind::Real64, static_cast<double*>(item.target()) + element_, 0};
            break;
        }
        return target;
    }

    InTarget next() {
        // The target is taken before the position moves, since peek() computes it from both
        // indices.
        const InTarget target = peek();
        if (++element_ >= items_[item_].count()) {
            element_ = 0;
            ++item_;
            skip_empty();
        }
        return target;
    }

private:
    void skip_empty() {
        while (item_ < items_.size() && items_[item_].count() == 0) ++item_;
    }

    std::span<const InItem> items_;
    std::size_t item_ = 0;
    std::size_t element_ = 0;
};

}  // namespace didevod::fortran::detail
