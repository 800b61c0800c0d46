#pragma once
// 1-based access to a plain array given by its element 1, so routines that
// take pointers keep the indices of their algorithms. Internal to the
// engine's numeric routines; no bounds checks (the callers pass counts).

#include <cstddef>

template <class T>
class one_based {
public:
    explicit one_based(T* first) : first_(first) {}
    T& operator()(std::ptrdiff_t i) const { return first_[i - 1]; }

private:
    T* first_;
};

// Column-major table: element (i, j) of a table with `rows` rows.
template <class T>
class one_based_table {
public:
    one_based_table(T* first, std::ptrdiff_t rows) : first_(first), rows_(rows) {}
    T& operator()(std::ptrdiff_t i, std::ptrdiff_t j) const { return first_[(i - 1) + (j - 1) * rows_]; }

private:
    T* first_;
    std::ptrdiff_t rows_;
};
