#pragma once

// What a drawn cell that stands for several pixels of an image shows, so
// that a feature narrower than the cell stays in sight: of the pixels'
// values, the least or the greatest, whichever lies farther from their
// mean; when both lie as far (half the pixels one value, half another),
// the one farther from a reference, the mean of the whole image. One ring
// hotter than all the others of its band shows in the band, and so does
// one colder than a hot image; a band of smoothly varying values shows one
// of its own values, so a smooth image keeps its order. Values that are
// not finite are left out; a cell of none but those shows NaN. The values
// are taken one at a time, in any order, so that an image may fill its
// cells as its pixels arrive.

#include <limits>

class StandOutValue {
public:
    void Add(double value);
    // NaN while no finite value was added.
    double Value(double reference) const;
    // The mean of the finite values; NaN while there is none.
    double Mean() const;

private:
    long long count_ = 0;
    double mean_ = 0.0;
    double least_ = std::numeric_limits<double>::infinity();
    double greatest_ = -std::numeric_limits<double>::infinity();
};
