/*
 * Builds, resizes and copies the vector that a DoubleArray holds by shared pointer; each
 * constructor here makes a vector of its own, even for no values.
 */
#include "plot/double_array.h"

#include <QtGlobal>

#include <utility>

DoubleArray::DoubleArray() : values_(std::make_shared<std::vector<double>>()) {}

DoubleArray::DoubleArray(int size, double value)
    : values_(std::make_shared<std::vector<double>>(static_cast<std::size_t>(qMax(size, 0)), value))
{
}

DoubleArray::DoubleArray(std::initializer_list<double> values)
    : values_(std::make_shared<std::vector<double>>(values))
{
}

DoubleArray::DoubleArray(std::vector<double> values)
    : values_(std::make_shared<std::vector<double>>(std::move(values)))
{
}

void DoubleArray::resize(int size)
{
    // A negative size counts as 0; cast unclamped, -1 would become an enormous length.
    values_->resize(static_cast<std::size_t>(qMax(size, 0)), 0.0);
}

void DoubleArray::squeeze()
{
    values_->shrink_to_fit();
}

DoubleArray DoubleArray::Copy() const
{
    // Passing the vector itself duplicates its values into new storage.
    return DoubleArray(*values_);
}

std::size_t DoubleArray::CheckedIndex(int i) const
{
    if (i < 0 || i >= size()) {
        qFatal("DoubleArray: index %d outside an array of %d values", i, size());
    }
    return static_cast<std::size_t>(i);
}
