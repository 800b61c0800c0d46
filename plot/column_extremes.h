#pragma once

// The smallest, the smallest positive and the greatest of a column's first
// values that are not missing, kept as points of the column are replaced:
// the new values are compared with them, and the column is gone through
// again only when a point that held one of them gave way to another value.
// An edit of one value of a curve of millions compares that value, not
// every one.

#include "plot/missing_value.h"

#include <cstdint>

class DoubleArray;

class ColumnExtremes {
public:
    // Goes through the first count values.
    void Scan(const DoubleArray& values, int count);
    // Points first ... first + removed - 1 gave way to `inserted` ones,
    // now first ... first + inserted - 1 of the first count values; goes
    // through them all again when that does not add up to the count known.
    void Replace(const DoubleArray& values, int count, int first, int removed, int inserted);

    // The largest double, or for Max its negative, when no value counts.
    double Min() const { return min_.value; }
    double MinPositive() const { return minPositive_.value; }
    double Max() const { return max_.value; }
    // The values compared so far, by scans and replacements alike.
    std::int64_t ValuesRead() const { return valuesRead_; }

private:
    // A value and the point that holds it; -1 for none.
    struct Extreme {
        double value;
        int point = -1;
    };

    void Clear();
    // Compares points first ... last - 1, all within the values.
    void CompareRange(const DoubleArray& values, int first, int last);
    // The extreme's point after the replacement; false when it was replaced
    // by another value.
    bool Follow(Extreme& extreme, const DoubleArray& values, int first, int removed, int inserted);

    Extreme min_{kMissingValue};
    Extreme minPositive_{kMissingValue};
    Extreme max_{-kMissingValue};
    int count_ = 0;
    std::int64_t valuesRead_ = 0;
};
