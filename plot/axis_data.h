#pragma once

// The settings block of an axis: its plotted range and how it got it (from
// the data, fixed by the user or by zooming), its scale, its ticks and its
// zoom history.
//
// Copies share one block, so two linked axes see every change either makes;
// Detach gives a copy a block of its own. Clone makes an independent block
// with the range, scale and tick settings only. The setters store their
// value and nothing else: the axis (axis.h) keeps range and ticks consistent.

#include <QList>

#include <memory>

class AxisData {
public:
    AxisData();

    // Shares the other's block.
    AxisData(const AxisData& other) = default;
    AxisData& operator=(const AxisData& other) = default;

    // Copies the block when it is shared.
    void Detach();
    bool SharesWith(const AxisData& other) const { return block_ == other.block_; }
    // A new block with this one's range, scale and tick settings; not the
    // configured axis type and not the zoom history.
    AxisData Clone() const;

    double GetMin() const { return block_->min; }
    void SetMin(double value) { block_->min = value; }
    double GetMax() const { return block_->max; }
    void SetMax(double value) { block_->max = value; }
    // The minimum (maximum) is held by the user or a zoom, not the data.
    bool IsMinFixed() const { return block_->minFixed; }
    void SetMinFixed(bool on) { block_->minFixed = on; }
    bool IsMaxFixed() const { return block_->maxFixed; }
    void SetMaxFixed(bool on) { block_->maxFixed = on; }
    // Read only while the matching flag is set.
    double GetFixedMin() const { return block_->fixedMin; }
    void SetFixedMin(double value) { block_->fixedMin = value; }
    double GetFixedMax() const { return block_->fixedMax; }
    void SetFixedMax(double value) { block_->fixedMax = value; }
    // 0 linear, 1 logarithmic. Setting a type forgets that the data made
    // the axis linear.
    int GetScaleType() const { return block_->scaleType; }
    void SetScaleType(int type)
    {
        block_->scaleType = type;
        block_->linearForTheData = false;
    }
    bool IsLogarithmic() const { return block_->scaleType == 1; }
    // Linear only while the data have no value a logarithmic scale can show:
    // logarithmic again once they have (VAxis::FollowDataScale).
    bool IsLinearForTheData() const { return block_->linearForTheData; }
    void SetLinearForTheData()
    {
        block_->scaleType = 0;
        block_->linearForTheData = true;
    }
    // The type the template or preferences gave when the axis was built.
    int GetAxisType() const { return block_->axisType; }
    void SetAxisType(int type) { block_->axisType = type; }
    // 0 inside the plot, 1 outside, 2 both.
    int GetTickType() const { return block_->tickType; }
    void SetTickType(int type) { block_->tickType = type; }
    bool TicksReachOutside() const { return block_->tickType == 1 || block_->tickType == 2; }
    // Distance between major ticks; 1.0 is a decade on a logarithmic axis.
    double GetMajorTickSpacing() const { return block_->majorStep; }
    void SetMajorTickSpacing(double step) { block_->majorStep = step; }
    // The user gave the major step.
    bool IsFixedTickSpacing() const { return block_->fixedStep; }
    void SetFixedTickSpacing(bool on) { block_->fixedStep = on; }
    double GetRequestedTickSpacing() const { return block_->requestedStep; }
    void SetRequestedTickSpacing(double step) { block_->requestedStep = step; }
    // At or below the minimum.
    double GetFirstTick() const { return block_->firstTick; }
    void SetFirstTick(double value) { block_->firstTick = value; }
    // 8 while the logarithmic tick rule is in effect, else 0.
    int GetLogMinorTicks() const { return block_->logMinorTicks; }
    void SetLogMinorTicks(int count) { block_->logMinorTicks = count; }
    // Minor ticks between two major ticks of a linear axis.
    int GetNumMinorTicks() const { return block_->minorTicks; }
    void SetNumMinorTicks(int count) { block_->minorTicks = count; }
    // Percent of the axis length.
    double GetMajorTickLength() const { return block_->majorTickLength; }
    void SetMajorTickLength(double length) { block_->majorTickLength = length; }
    double GetMinorTickLength() const { return block_->minorTickLength; }
    void SetMinorTickLength(double length) { block_->minorTickLength = length; }

    // The ranges saved before each zoom step, last on top.
    void PushZoom(double min, double max);
    // False, outputs unchanged, when the history is empty.
    bool PopZoom(double* min, double* max);
    int GetZoomDepth() const { return int(block_->zoomMinima.size()); }
    void ClearZoomHistory();

private:
    struct Block {
        Block();

        double min = 0.0;
        double max = 1.0;
        bool minFixed = false;
        bool maxFixed = false;
        double fixedMin = 0.0;
        double fixedMax = 0.0;
        int scaleType = 0;
        bool linearForTheData = false;
        int axisType = 0;
        int tickType = 0;
        double majorStep = 1.0;
        bool fixedStep = false;
        double requestedStep = 1.0;
        double firstTick = 0.0;
        int logMinorTicks = 0;
        int minorTicks = 0;
        double majorTickLength = 2.0;
        double minorTickLength = 1.0;
        QList<double> zoomMinima;
        QList<double> zoomMaxima;
    };
    std::shared_ptr<Block> block_;
};
