#pragma once

// The x-range selection tool of a layer: the span of x values the user marks
// by dragging across the graph in the x-range mode (cursor mode 5). Until a
// span is marked the tool holds none, and the layer's whole x range stands
// for it. The span is kept in data values, so that zooming and rescaling
// move its markers with the data; it is held within the axis range whenever
// the layer brings its tools up to date with the axes.
class XRangeSelection {
public:
    bool IsSet() const { return set_; }
    // The lower and upper end; meaningful only when set.
    double GetLow() const { return low_; }
    double GetHigh() const { return high_; }

    // The span between the two values, in either order. Equal values mark
    // no span: the tool keeps what it had.
    void Set(double first, double second);
    void Clear() { set_ = false; }
    // Each end is held within [min, max]; a span wholly outside that range
    // is cleared.
    void FitTo(double min, double max);

private:
    bool set_ = false;
    double low_ = 0.0;
    double high_ = 0.0;
};
