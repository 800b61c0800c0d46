/*
 * Runs a change of table values in two steps: a make step that prepares the results, behind a
 * progress dialog when there are many values, and a store step that runs only after make has
 * finished. The helpers build such results and look at the shared ChangeStop between blocks, so a
 * stopped one returns early with incomplete values that must not be stored. Arrays no longer
 * needed can be handed over for release on another thread.
 */
#include "plot/many_row_change.h"

#include "plot/missing_value.h"
#include "plot/off_thread_release.h"
#include "plot/plot_message.h"
#include "plot/work_with_progress.h"

#include <algorithm>

namespace {

// Values copied between two looks at the stop.
constexpr std::ptrdiff_t kValuesABlock = 1 << 18;

// "Sorting was cancelled: the table is as it was."
QString ChangeCancelledText(const QString& label)
{
    return label + QStringLiteral(" was cancelled: the table is as it was.");
}

}  // namespace

bool MakeChange(QWidget* parent, const QString& label, std::int64_t values,
                const std::function<void(const ChangeStop& stop)>& make, const std::function<void()>& store)
{
    ChangeStop stop;
    // Nothing can set the stop on this path, as it is local and make gets it const, so store may
    // follow without a test.
    if (values <= kValuesChangedAtOnce) {
        make(stop);
        store();
        return true;
    }
    WorkWithProgress work;
    work.label = label;
    work.work = [&] { make(stop); };
    work.cancel = [&] { stop.Stop(); };
    switch (RunWithProgress(parent, work)) {
    case WorkOutcome::Finished:
        store();
        return true;
    case WorkOutcome::Cancelled:
        // Not waited for: a quit of the application may be what cancelled it.
        ShowPlotMessageLater(ChangeCancelledText(label), parent);
        return false;
    case WorkOutcome::NotStarted:
        // The runner said so.
        return false;
    }
    return false;
}

void CopyValues(const double* first, const double* last, double* to, const ChangeStop& stop)
{
    while (first != last && !stop.Stopped()) {
        // The last block is cut to what remains, so first lands exactly on last: 600000 values go
        // as 262144, 262144 and 75712.
        const std::ptrdiff_t block = std::min(kValuesABlock, last - first);
        to = std::copy(first, first + block, to);
        first += block;
    }
}

std::vector<double> SplicedValues(const std::vector<double>& values, std::size_t at, std::size_t replaced,
                                  std::size_t count, double fill, const ChangeStop& stop)
{
    at = std::min(at, values.size());
    // Must follow the clamp of at, or the unsigned subtraction could wrap. With {1,2,3,4}, at 1,
    // replaced 2, count 3 and fill 0 the result is {1,0,0,0,4}; an at past the end appends the
    // fill.
    replaced = std::min(replaced, values.size() - at);
    // Each value written once, a block at a time.
    std::vector<double> spliced;
    spliced.reserve(values.size() - replaced + count);
    const auto append = [&](const double* first, const double* last) {
        for (; first != last && !stop.Stopped(); first += std::min(kValuesABlock, last - first)) {
            spliced.insert(spliced.end(), first, first + std::min(kValuesABlock, last - first));
        }
    };
    append(values.data(), values.data() + at);
    spliced.insert(spliced.end(), count, fill);
    append(values.data() + at + replaced, values.data() + values.size());
    return spliced;
}

std::vector<std::vector<double>> MissingValueColumns(int count, std::size_t rows, const ChangeStop& stop)
{
    std::vector<std::vector<double>> columns(std::size_t(std::max(count, 0)));
    const auto block = static_cast<std::size_t>(kValuesABlock);
    // After a stop the columns not yet reached still exist, but empty.
    for (std::vector<double>& column : columns) {
        column.reserve(rows);
        while (column.size() < rows && !stop.Stopped())
            column.resize(std::min(rows, column.size() + block), kMissingValue);
    }
    return columns;
}

void LetGoOffWindowThread(std::vector<std::vector<double>> values)
{
    std::int64_t count = 0;
    for (const std::vector<double>& array : values) {
        // Capacity, not size, because a shortened vector still holds all its memory.
        count += std::int64_t(array.capacity());
    }
    constexpr auto kBytesOfAValue = std::int64_t(sizeof(double));
    LetGoOffThread(std::move(values), count * kBytesOfAValue, kValuesChangedAtOnce * kBytesOfAValue);
}
