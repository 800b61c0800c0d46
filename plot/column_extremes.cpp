#include "plot/column_extremes.h"

#include "plot/double_array.h"

#include <algorithm>

void ColumnExtremes::Clear()
{
    min_ = {kMissingValue};
    minPositive_ = {kMissingValue};
    max_ = {-kMissingValue};
}

void ColumnExtremes::Compare(double value, int point)
{
    ++valuesRead_;
    if (IsMissingValue(value)) {
        return;
    }
    if (value < min_.value) {
        min_ = {value, point};
    }
    if (value > max_.value) {
        max_ = {value, point};
    }
    if (value > 0.0 && value < minPositive_.value) {
        minPositive_ = {value, point};
    }
}

void ColumnExtremes::Scan(const DoubleArray& values, int count)
{
    Clear();
    count_ = std::clamp(count, 0, values.size());
    for (int point = 0; point < count_; ++point) {
        Compare(values[point], point);
    }
}

bool ColumnExtremes::Follow(Extreme& extreme, const DoubleArray& values, int first, int removed, int inserted)
{
    if (extreme.point < first) {
        return true;
    }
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
    for (int point = first; point < first + inserted; ++point) {
        Compare(values[point], point);
    }
}
