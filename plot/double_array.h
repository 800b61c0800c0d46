#pragma once

// An array of doubles whose copies share one storage, the way data columns
// and plots share the arrays they are given: a change through any copy, a
// resize included, is seen by every copy. Copy() makes an independent array.
//
// Element access is checked: an index outside the array is a programming
// error and ends the process with a message naming the index and the size.

#include <initializer_list>
#include <memory>
#include <vector>

class DoubleArray {
public:
    DoubleArray();
    explicit DoubleArray(int size, double value = 0.0);
    DoubleArray(std::initializer_list<double> values);
    explicit DoubleArray(std::vector<double> values);

    int size() const { return static_cast<int>(values_->size()); }
    bool isEmpty() const { return values_->empty(); }

    double operator[](int i) const { return (*values_)[CheckedIndex(i)]; }
    double& operator[](int i) { return (*values_)[CheckedIndex(i)]; }

    // Resizes the shared storage; new values are 0.
    void resize(int size);
    // Frees unused capacity of the shared storage.
    void squeeze();

    DoubleArray Copy() const;
    bool SharesWith(const DoubleArray& other) const { return values_ == other.values_; }

    const std::vector<double>& Values() const { return *values_; }
    std::vector<double>& Values() { return *values_; }

private:
    std::size_t CheckedIndex(int i) const;

    std::shared_ptr<std::vector<double>> values_;
};
