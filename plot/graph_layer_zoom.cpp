#include "plot/graph_layer.h"

#include "plot/axis.h"
#include "plot/graph_widget.h"

#include <algorithm>
#include <cmath>

namespace {

// Edges of the normalised square.
constexpr double kLow = -0.5;
constexpr double kHigh = 0.5;

double ClampToSquare(double normalized)
{
    return std::clamp(normalized, kLow, kHigh);
}

// The range shown and the fixed values both become min and max.
void FixRange(AxisData& data, double min, double max)
{
    data.SetMin(min);
    data.SetFixedMin(min);
    data.SetMax(max);
    data.SetFixedMax(max);
}

// Both ends at the same edge: the pixels lie beside the axes box.
bool BesideSquare(double first, double second)
{
    return (first == kLow && second == kLow) || (first == kHigh && second == kHigh);
}

}  // namespace

double VGraphLayer::PercentToNormalized(const VAxis* axis, double percent) const
{
    const int i = axis->GetAxisIndex();
    const double offset = graph_->GetGraphOffset().Component(i);
    const double size = graph_->GetGraphSize().Component(i);
    return (percent - offset - origin_.Component(i) * size * 0.01) / size - 0.5;
}

double VGraphLayer::NormalizedToPercent(const VAxis* axis, double normalized) const
{
    const int i = axis->GetAxisIndex();
    const double offset = graph_->GetGraphOffset().Component(i);
    const double size = graph_->GetGraphSize().Component(i);
    return origin_.Component(i) * size * 0.01 + offset + size * (normalized + 0.5);
}

double VGraphLayer::DataToNormalized(double value, double min, double max, bool log)
{
    if (log) {
        const double logMin = std::log10(min);
        return (std::log10(value) - logMin) / (std::log10(max) - logMin) - 0.5;
    }
    return (value - min) / (max - min) - 0.5;
}

double VGraphLayer::AxisDataToNormalized(const VAxis* axis, double value)
{
    const AxisData& data = axis->GetAxisData();
    return DataToNormalized(value, data.GetMin(), data.GetMax(), data.IsLogarithmic());
}

double VGraphLayer::AxisNormalizedToData(const VAxis* axis, double normalized)
{
    const AxisData& data = axis->GetAxisData();
    if (data.IsLogarithmic()) {
        const double logMin = std::log10(data.GetMin());
        return std::pow(10.0, logMin + (normalized + 0.5) * (std::log10(data.GetMax()) - logMin));
    }
    return data.GetMin() + (normalized + 0.5) * (data.GetMax() - data.GetMin());
}

bool VGraphLayer::PixelToNormalized(int px, int py, double* nx, double* ny) const
{
    const int width = graph_->width();
    const int height = graph_->height();
    if (width <= 0 || height <= 0 || xAxis_ == nullptr || yAxis_ == nullptr) {
        return false;
    }
    *nx = ClampToSquare(PercentToNormalized(xAxis_.get(), double(px) / width * 100.0));
    *ny = ClampToSquare(PercentToNormalized(yAxis_.get(), double(height - py) / height * 100.0));
    return true;
}

void VGraphLayer::PixelToData(int px, int py, double* x, double* y) const
{
    double nx = 0.0;
    double ny = 0.0;
    if (PixelToNormalized(px, py, &nx, &ny)) {
        *x = AxisNormalizedToData(xAxis_.get(), nx);
        *y = AxisNormalizedToData(yAxis_.get(), ny);
    }
}

void VGraphLayer::ZoomToRect(int x1, int y1, int x2, int y2)
{
    double nx1 = 0.0;
    double ny1 = 0.0;
    double nx2 = 0.0;
    double ny2 = 0.0;
    if (!PixelToNormalized(x1, y1, &nx1, &ny1) || !PixelToNormalized(x2, y2, &nx2, &ny2) ||
        BesideSquare(nx1, nx2) || BesideSquare(ny1, ny2)) {
        return;
    }
    emit AboutToChangeAxisData();
    ApplyZoom(xAxis_.get(), nx1, nx2);
    ApplyZoom(yAxis_.get(), ny1, ny2);
    UpdateTools();
    emit AxisDataChanged();
    graph_->SetCrowdedWarning(true);
}

void VGraphLayer::RemakeTicks(VAxis* axis)
{
    const AxisData& data = axis->GetAxisData();
    if (data.IsFixedTickSpacing()) {
        axis->SetMajorTickSpacing(data.GetRequestedTickSpacing());
    } else {
        axis->SetDefaultTicks();
    }
}

void VGraphLayer::ApplyZoom(VAxis* axis, double first, double second)
{
    if (axis == nullptr) {
        return;
    }
    const double a = AxisNormalizedToData(axis, first);
    const double b = AxisNormalizedToData(axis, second);
    AxisData& data = axis->GetAxisData();
    data.PushZoom(data.GetMin(), data.GetMax());
    FixRange(data, std::min(a, b), std::max(a, b));
    data.SetMinFixed(true);
    data.SetMaxFixed(true);
    RemakeTicks(axis);
    VGLGraphWidget::UpdateAllVisibleGraphs();
}

void VGraphLayer::UndoZoom(bool x, bool y)
{
    emit AboutToChangeAxisData();
    const bool requested[2] = {x, y};
    for (int index = 0; index < 2; ++index) {
        VAxis* axis = GetAxis(index);
        double min = 0.0;
        double max = 0.0;
        if (!requested[index] || axis == nullptr || !axis->GetAxisData().PopZoom(&min, &max)) {
            continue;
        }
        FixRange(axis->GetAxisData(), min, max);
        RemakeTicks(axis);
    }
    UpdateTools();
    emit AxisDataChanged();
    VGLGraphWidget::UpdateAllVisibleGraphs();
    graph_->SetCrowdedWarning(true);
}
