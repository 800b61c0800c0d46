#pragma once

// A stop looked at while work goes over the cells of a region: at every few
// hundred cells counted, so that a look (an atomic load behind a function)
// costs nothing beside the cells, and the cells done after a stop is asked
// for stay bounded however large the region.

#include <functional>

class CellWorkStop {
public:
    // Cells counted between two looks at the stop.
    static constexpr long kCellsBetweenLooks = 256;

    // No stop: the work never ends early.
    explicit CellWorkStop(const std::function<bool()>& stop) : stop_(stop) {}

    // Counts `cells` more cells done; true once a look, taken whenever
    // another kCellsBetweenLooks have been counted, found the stop set.
    bool Stopped(long cells = 1)
    {
        if (stopped_ || !stop_) {
            return stopped_;
        }
        sinceLook_ += cells;
        if (sinceLook_ >= kCellsBetweenLooks) {
            sinceLook_ = 0;
            stopped_ = stop_();
        }
        return stopped_;
    }

private:
    const std::function<bool()>& stop_;
    long sinceLook_ = 0;
    bool stopped_ = false;
};
