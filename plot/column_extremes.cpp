/*
 * Tracks a column's minimum, smallest positive value and maximum across edits. A scan sets all
 * three and the count they cover; a replacement moves their points past the edit and compares the
 * inserted values alone, or scans again when a held value was lost. The array handed to Replace
 * must already contain the edit.
 */
#include "plot/column_extremes.h"

#include "plot/double_array.h"

#include <algorithm>

void ColumnExtremes::Clear()
{
    min_ = {kMissingValue};
    minPositive_ = {kMissingValue};
    max_ = {-kMissingValue};
}

void ColumnExtremes::CompareRange(const DoubleArray& values, int first, int last)
{
    // Straight through the values: a column of millions in milliseconds.
    const double* value = values.Values().data();
    for (int point = first; point < last; ++point) {
        const double v = value[point];
        // A NaN fails these comparisons and is passed over; on a tie the extreme already held
        // keeps its point.
        if (v < min_.value) {
            min_ = {v, point};
        }
        // The missing value is the greatest double: it is no maximum.
        if (v > max_.value && !IsMissingValue(v)) {
            max_ = {v, point};
        }
        if (v > 0.0 && v < minPositive_.value) {
            minPositive_ = {v, point};
        }
    }
    valuesRead_ += std::max(last - first, 0);
}

void ColumnExtremes::Scan(const DoubleArray& values, int count)
{
    Clear();
    count_ = std::clamp(count, 0, values.size());
    CompareRange(values, 0, count_);
}

bool ColumnExtremes::Follow(Extreme& extreme, const DoubleArray& values, int first, int removed, int inserted)
{
    if (extreme.point < first) {
        return true;
    }
    // With first 2, removed 3 and inserted 1, a point at 7 moves to 5. A point of -1 has already
    // returned above.
    if (extreme.point >= first + removed) {
        extreme.point += inserted - removed;
        return true;
    }
    // A value rewritten in place, the same as before, still holds (the
    // column beside the one edited).
    return removed == inserted && values[extreme.point] == extreme.value;
}

void ColumnExtremes::Replace(const DoubleArray& values, int count, int first, int removed, int inserted)
{
    const bool addsUp = first >= 0 && removed >= 0 && inserted >= 0 && first + removed <= count_ &&
                        count_ - removed + inserted == count && count <= values.size();
    if (!addsUp) {
        Scan(values, count);
        return;
    }
    bool held = true;
    for (Extreme* extreme : {&min_, &minPositive_, &max_}) {
        held = Follow(*extreme, values, first, removed, inserted) && held;
    }
    if (!held) {
        Scan(values, count);
        return;
    }
    count_ = count;
    // Compared after the points have moved, so that old and new extremes share the new numbering.
    CompareRange(values, first, first + inserted);
}
