#include "plot/graph_layer.h"

#include "plot/axis.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/plot_data_base.h"

#include <algorithm>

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
    }
    AutoScaleAxes();
}

void VGraphLayer::UpdateDataRange()
{
    ComputeDataRange(false);
}

void VGraphLayer::AutoScaleAxes() {}

void VGraphLayer::AutoScaleAxis(VAxis*) {}

void VGraphLayer::ResetAxis(VAxis*, int) {}

void VGraphLayer::Rescale(bool, bool, bool, bool, bool) {}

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

void VGraphLayer::ClearZoomHistory()
{
    for (VAxis* axis : {xAxis_.get(), yAxis_.get()}) {
        if (axis != nullptr) {
            axis->ClearZoomHistory();
        }
    }
}
