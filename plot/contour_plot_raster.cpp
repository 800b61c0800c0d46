// A contour plot's region of more cells than its layer's square has pixels,
// drawn from an image made off the window's thread (plot/contour_raster.h).

#include "plot/contour_plot.h"

#include "plot/contour_draw_cache.h"
#include "plot/contour_raster.h"
#include "plot/contour_raster_job.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"
#include "plot/started_thread.h"
#include "plot/thread_handover.h"

bool VContourPlot::DrawCellsFromRaster(const RegionData& region, const VGraphLayer& layer)
{
    // One image a plot, for the layer it is shown in: a line-out's graph
    // of another size would have it made again at every paint of either.
    if (&layer != GetLayer() || DrawnRegions().size() != 1) {
        return false;
    }
    const ContourRasterTarget target = ContourRasterTargetOf(layer, shadeModel_ == kSmooth);
    if (!ContourCellsOutnumberPixels(ContourCellCount(region), target)) {
        return false;
    }
    const ContourAxesKey shown = ContourAxesKey::Of(layer);
    const ContourRasterFrame wanted = target.On(shown);
    const bool held = raster_ != nullptr && rasterRegion_ == region.GetRegionId();
    const bool current = held && raster_->frame == wanted && rasterColours_ == coloursVersion_;
    if (!current && !StartRaster(region, wanted) && !held) {
        return false;
    }
    if (held) {
        DrawContourRaster(*raster_, shown);
    }
    return true;
}

bool VContourPlot::StartRaster(const RegionData& region, const ContourRasterFrame& frame)
{
    if (rasterJob_ != nullptr && rasterJob_->Makes(region.GetRegionId(), frame, coloursVersion_)) {
        return true;
    }
    rasterJob_.reset();
    auto job = std::make_unique<ContourRasterJob>(++rasterJobs_, region.GetRegionId(), frame, coloursVersion_);
    ContourRasterJob* running = job.get();
    job->thread = StartThread([this, running, source = &region] {
        const ContourWorkStop stop = [running](std::int64_t) { return running->stop.load(); };
        std::optional<ContourRaster> made = RasterizeRegion(*source, running->frame, stop);
        if (made) {
            auto raster = std::make_shared<const ContourRaster>(std::move(*made));
            QueueHandedOver(this, [this, serial = running->serial, raster] { TakeRaster(serial, raster); });
        }
    });
    if (!job->thread) {
        return false;
    }
    rasterJob_ = std::move(job);
    return true;
}

void VContourPlot::TakeRaster(std::uint64_t serial, std::shared_ptr<const ContourRaster> raster)
{
    if (rasterJob_ == nullptr || rasterJob_->serial != serial) {
        return;
    }
    raster_ = std::move(raster);
    rasterRegion_ = rasterJob_->regionId;
    rasterColours_ = rasterJob_->colours;
    // Its thread has handed the image over and is ending.
    rasterJob_.reset();
    if (VGraphLayer* layer = GetLayer()) {
        layer->GetGraph()->update();
    }
}
