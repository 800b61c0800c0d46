#include "plot/graph_layer.h"

#include "engine/state/numeric_helpers.h"
#include "plot/axis.h"
#include "plot/cascade.h"
#include "plot/contour_draw_cache.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/plot_data_base.h"

#include <algorithm>
#include <cmath>

namespace {

// Ends of a range closer than this, relative to the maximum (the minimum
// when the maximum is 0), make a degenerate range. A range one millionth
// wide is still a range.
constexpr double kDegenerateTolerance = 1e-7;
// The decade a logarithmic axis without a usable range shows.
constexpr double kLogDefaultMin = 0.1;
constexpr double kLogDefaultMax = 1.0;
// A logarithmic axis with one positive value shows it from a tenth of it
// to half as much again.
constexpr double kLogLowFactor = 0.1;
constexpr double kLogHighFactor = 1.5;

}  // namespace

void VGraphLayer::ResetDataRange()
{
    dataMin_.Set(kMissingValue, kMissingValue, kMissingValue);
    dataMinPositive_.Set(kMissingValue, kMissingValue, kMissingValue);
    dataMax_.Set(-kMissingValue, -kMissingValue, -kMissingValue);
}

void VGraphLayer::MergePlotRange(PlotDataBase* plot)
{
    const VVector3D& min = plot->GetRangeMin();
    const VVector3D& minPositive = plot->GetRangeMinPositive();
    const VVector3D& max = plot->GetRangeMax();
    dataMin_.Set(std::min(dataMin_.x(), min.x()), std::min(dataMin_.y(), min.y()), std::min(dataMin_.z(), min.z()));
    dataMinPositive_.Set(std::min(dataMinPositive_.x(), minPositive.x()),
                         std::min(dataMinPositive_.y(), minPositive.y()),
                         std::min(dataMinPositive_.z(), minPositive.z()));
    dataMax_.Set(std::max(dataMax_.x(), max.x()), std::max(dataMax_.y(), max.y()), std::max(dataMax_.z(), max.z()));
}

void VGraphLayer::ZeroEmptyDirections()
{
    double min[3];
    double max[3];
    for (int i = 0; i < 3; ++i) {
        const bool empty = dataMin_.Component(i) > dataMax_.Component(i);
        min[i] = empty ? 0.0 : dataMin_.Component(i);
        max[i] = empty ? 0.0 : dataMax_.Component(i);
    }
    dataMin_.Set(min[0], min[1], min[2]);
    dataMax_.Set(max[0], max[1], max[2]);
}

void VGraphLayer::ComputeDataRange(bool allPlots)
{
    if (IsEmpty()) {
        dataMin_.Set(0, 0, 0);
        dataMax_.Set(0, 0, 0);
    } else {
        ResetDataRange();
        for (int id : plotIds_) {
            PlotDataBase* plot = graph_->FindPlot(id);
            if (plot != nullptr && (allPlots || plot->IsVisible())) {
                MergePlotRange(plot);
            }
        }
        // Hidden plots, or plots without values, leave the range empty: the
        // layer is then treated like one without plots.
        ZeroEmptyDirections();
    }
    AutoScaleAxes();
}

void VGraphLayer::UpdateDataRange()
{
    ComputeDataRange(false);
}

void VGraphLayer::AutoScaleAxes()
{
    AutoScaleAxis(xAxis_.get());
    AutoScaleAxis(yAxis_.get());
    if (zAxis_ != nullptr) {
        AutoScaleAxis(zAxis_.get());
    }
}

// A degenerate range (ends relatively equal) becomes a usable one: around
// zero -1 to 1 (a decade on a logarithmic axis); around any other value v,
// v -/+ |v|/2 (a tenth of v to 1.5 v on a logarithmic axis).
void VGraphLayer::AutoScaleAxis(VAxis* axis)
{
    if (axis == nullptr) {
        return;
    }
    AxisData& data = axis->GetAxisData();
    const double min = data.GetMin();
    const double max = data.GetMax();
    if (!AreRelativelyEqual(max, min, kDegenerateTolerance)) {
        return;
    }
    const bool logarithmic = data.IsLogarithmic();
    if (min == 0) {
        data.SetMin(logarithmic ? kLogDefaultMin : -1.0);
        data.SetMax(logarithmic ? kLogDefaultMax : 1.0);
    } else if (logarithmic) {
        data.SetMin(min * kLogLowFactor);
        data.SetMax(max * kLogHighFactor);
    } else {
        data.SetMin(min - std::abs(min) * 0.5);
        data.SetMax(max + std::abs(max) * 0.5);
    }
}

void VGraphLayer::ResetAxis(VAxis* axis, int index)
{
    if (axis == nullptr) {
        return;
    }
    AxisData& data = axis->GetAxisData();
    data.SetFixedTickSpacing(false);
    data.SetMinFixed(false);
    data.SetMaxFixed(false);
    data.SetMin(dataMin_.Component(index));
    data.SetMax(dataMax_.Component(index));
    // Data that no longer suit a logarithmic scale turn it linear without a
    // message, and data that suit it again turn it back: a rescale follows
    // data changes the user did not ask for.
    axis->FollowDataScale();
    axis->SetDefaultTicks();
    graph_->SetCrowdedWarning(true);
}

void VGraphLayer::FollowAxisData(VAxis* axis, int index)
{
    if (axis == nullptr) {
        return;
    }
    AxisData& data = axis->GetAxisData();
    const bool minFixed = data.IsMinFixed();
    const bool maxFixed = data.IsMaxFixed();
    if (minFixed && maxFixed) {
        return;
    }
    const double dataMin = dataMin_.Component(index);
    const double dataMax = dataMax_.Component(index);
    // A fixed end that the data lie wholly beyond would invert the axis (or
    // leave it without width): it is released for this fit, which then
    // follows the data at both ends, and holds again for data that reach
    // past it.
    data.SetMinFixed(minFixed && data.GetFixedMin() < dataMax);
    data.SetMaxFixed(maxFixed && data.GetFixedMax() > dataMin);
    data.SetMin(data.IsMinFixed() ? data.GetFixedMin() : dataMin);
    data.SetMax(data.IsMaxFixed() ? data.GetFixedMax() : dataMax);
    axis->FollowDataScale();
    if (data.IsFixedTickSpacing()) {
        axis->SetMajorTickSpacing(data.GetRequestedTickSpacing());
    } else {
        axis->SetDefaultTicks();
    }
    data.SetMinFixed(minFixed);
    data.SetMaxFixed(maxFixed);
}

VGraphLayer* VGraphLayer::LinkLayerOf(int index) const
{
    return index == 0 ? xLinkLayer_.data() : index == 1 ? yLinkLayer_.data() : zLinkLayer_.data();
}

bool VGraphLayer::IsLinkedWithinGraph(int index) const
{
    const VGraphLayer* link = LinkLayerOf(index);
    return link != nullptr && link->GetGraph() == graph_;
}

void VGraphLayer::Rescale(bool allPlots, bool x, bool y, bool z, bool updateAll)
{
    emit AboutToChangeAxisData();
    if (cascade_ != nullptr) {
        cascade_->ResetRange(x, y);
    } else {
        ComputeDataRange(allPlots);
        const bool requested[3] = {x, y, z};
        for (int index = 0; index < 3; ++index) {
            // The layer that owns shared axis data resets it for both.
            if (requested[index] && !IsLinkedWithinGraph(index)) {
                ResetAxis(GetAxis(index), index);
            }
        }
        ClearZoomHistory();
    }
    if (updateAll) {
        VGLGraphWidget::UpdateAllVisibleGraphs();
    }
    UpdateTextBoxes();
    if (x) {
        UpdateTools();
    }
    emit AxisDataChanged();
}

void VGraphLayer::RescaleAxes(bool x, bool y, bool z)
{
    Rescale(false, x, y, z, true);
}

void VGraphLayer::RescaleAll(bool allPlots)
{
    Rescale(allPlots, true, true, zAxis_ != nullptr, true);
}

void VGraphLayer::RescaleVisible()
{
    RescaleAll(false);
}

void VGraphLayer::FollowData(bool x, bool y, bool z)
{
    if (cascade_ != nullptr) {
        return;  // a cascade spaces its plots over ranges of its own
    }
    emit AboutToChangeAxisData();
    ComputeDataRange(false);
    const bool requested[3] = {x, y, z};
    for (int index = 0; index < 3; ++index) {
        // The layer that owns shared axis data follows for both.
        if (requested[index] && !IsLinkedWithinGraph(index)) {
            FollowAxisData(GetAxis(index), index);
        }
    }
    UpdateTextBoxes();
    if (x) {
        UpdateTools();
    }
    emit AxisDataChanged();
    VGLGraphWidget::UpdateAllVisibleGraphs();
}

FollowingAxes VGraphLayer::FollowingAxesOf() const
{
    FollowingAxes following;
    const auto endsOf = [](const VAxis* axis, FollowingAxes::End& min, FollowingAxes::End& max, bool& log) {
        if (axis == nullptr) {
            return;
        }
        const AxisData& data = axis->GetAxisData();
        min = {data.IsMinFixed(), data.GetFixedMin()};
        max = {data.IsMaxFixed(), data.GetFixedMax()};
        log = data.IsLogarithmic();
    };
    endsOf(GetAxis(0), following.xMin, following.xMax, following.xLog);
    endsOf(GetAxis(1), following.yMin, following.yMax, following.yLog);
    return following;
}

void VGraphLayer::ClearZoomHistory()
{
    for (VAxis* axis : {xAxis_.get(), yAxis_.get()}) {
        if (axis != nullptr) {
            axis->ClearZoomHistory();
        }
    }
}

void VGraphLayer::SetXLinkLayer(VGraphLayer* other, int otherIndex)
{
    if (other != xLinkLayer_) {
        LinkAxis(0, other, otherIndex);
        xLinkLayer_ = other;
    }
}

void VGraphLayer::SetYLinkLayer(VGraphLayer* other, int otherIndex)
{
    if (other != yLinkLayer_) {
        LinkAxis(1, other, otherIndex);
        yLinkLayer_ = other;
    }
}

void VGraphLayer::LinkAxis(int index, VGraphLayer* other, int otherIndex)
{
    VAxis* axis = GetAxis(index);
    if (axis == nullptr) {
        return;
    }
    if (other != nullptr) {
        if (const VAxis* otherAxis = other->GetAxis(otherIndex)) {
            axis->SetAxisData(otherAxis->GetAxisData());
        }
        return;
    }
    AxisData own = axis->GetAxisData();
    own.Detach();
    axis->SetAxisData(own);
}

void VGraphLayer::ClearLinkLayers()
{
    xLinkLayer_ = nullptr;
    yLinkLayer_ = nullptr;
    zLinkLayer_ = nullptr;
}
