// The layer's tools: the x-range selection and how it follows the axes.

#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"

namespace {

// The x-range mode of the graph's cursor.
constexpr int kXRangeMode = 5;

}  // namespace

void VGraphLayer::GetRangeSelection(double* x1, double* x2) const
{
    if (rangeSelection_.IsSet()) {
        *x1 = rangeSelection_.GetLow();
        *x2 = rangeSelection_.GetHigh();
    } else if (xAxis_ != nullptr) {
        *x1 = xAxis_->GetAxisData().GetMin();
        *x2 = xAxis_->GetAxisData().GetMax();
    } else {
        *x1 = 0.0;
        *x2 = 0.0;
    }
}

void VGraphLayer::SetRangeSelection(double x1, double x2)
{
    rangeSelection_.Set(x1, x2);
    UpdateTools();
}

void VGraphLayer::ClearRangeSelection()
{
    rangeSelection_.Clear();
    UpdateTools();
}

void VGraphLayer::UpdateTools()
{
    if (xAxis_ != nullptr) {
        const AxisData& x = xAxis_->GetAxisData();
        rangeSelection_.FitTo(x.GetMin(), x.GetMax());
    }
    VToolBarLayer* toolBar = graph_ != nullptr ? graph_->GetToolBarLayer() : nullptr;
    if (toolBar != nullptr && graph_->GetActiveLayer() == this && graph_->GetCursorMode() == kXRangeMode) {
        double x1 = 0.0;
        double x2 = 0.0;
        GetRangeSelection(&x1, &x2);
        toolBar->ShowXRange(x1, x2);
    }
}
