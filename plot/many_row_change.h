#pragma once

// A change of a data table that rewrites many values of its data set (a
// column set by a formula, a sort, rows or columns inserted, rows deleted,
// a block of rows or columns cut, copied or pasted) makes what it stores
// on a thread of its own, with the progress dialog and Cancel of
// work_with_progress.h: the new columns are made from the columns as they
// stand, which nothing changes while the dialog is up, and the window's
// thread then only swaps them in. A change of few values is made at once,
// where it is as quick as a look at the work would be. A change is whole or
// none: one cancelled, or that no thread could be started for, stores
// nothing, and a message says so.

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

// The values a change may make on the window's thread: a few milliseconds'
// work.
inline constexpr std::int64_t kValuesChangedAtOnce = 16384;

// Whether the change was asked to stop; the work looks at it every few
// thousand values.
class ChangeStop {
public:
    bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }
    void Stop() { stopped_.store(true, std::memory_order_relaxed); }

private:
    std::atomic<bool> stopped_{false};
};

// Runs `make`, which handles `values` values, at once or off the window's
// thread as above, then `store` on the window's thread once `make` ran to
// its end: `make` changes nothing that the table shows, `store` all of it.
// What the dialog says is `label`. True when stored; false, with nothing
// stored and a message saying so, when the change was cancelled or no
// thread could be started for it.
bool MakeChange(QWidget* parent, const QString& label, std::int64_t values,
                const std::function<void(const ChangeStop& stop)>& make, const std::function<void()>& store);

// The values from `first` to `last` copied to `to`, a block at a time, as
// long as the change is not stopped.
void CopyValues(const double* first, const double* last, double* to, const ChangeStop& stop);

// A copy of the values with `count` values `fill` in place of those from
// `at` on (`replaced` of them), as long as the change is not stopped.
std::vector<double> SplicedValues(const std::vector<double>& values, std::size_t at, std::size_t replaced,
                                  std::size_t count, double fill, const ChangeStop& stop);

// `count` columns of `rows` missing values each, as long as the change is
// not stopped.
std::vector<std::vector<double>> MissingValueColumns(int count, std::size_t rows, const ChangeStop& stop);

// The values given back to the system on a thread of their own: the pages
// of a column of millions take the window's thread tens of milliseconds.
// Few values, or values no thread could be started for, are let go at once.
void LetGoOffWindowThread(std::vector<std::vector<double>> values);
