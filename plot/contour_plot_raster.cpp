// A contour plot's region of more cells than its layer's square has pixels,
// drawn from an image made off the window's thread (plot/contour_raster.h).

#include "plot/contour_plot.h"

#include "plot/contour_draw_cache.h"
#include "plot/contour_raster.h"
#include "plot/contour_raster_job.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"

#include <QColor>

// The pointer is borrowed from the slot and is null until a first image arrives. TakeRaster may
// replace that image, so fetch the pointer again for each use.
const ContourRaster* VContourPlot::GetContourRaster(bool inLineoutWindow) const
{
    return (inLineoutWindow ? rasters_->lineout : rasters_->own).raster.get();
}

std::optional<ContourRgba> VContourPlot::ImageMeshLines() const
{
    if (!meshShown_) {
        return std::nullopt;
    }
    const QColor line = MeshLineColour();
    return ContourRgba{ContourColourByte(float(line.redF())), ContourColourByte(float(line.greenF())),
                       ContourColourByte(float(line.blueF())), ContourColourByte(float(line.alphaF()))};
}

// Layers are matched by address, so a null lineoutLayer_ matches nothing. A null slot makes
// DrawCellsFromRaster decline the layer.
ContourRasterSlot* VContourPlot::RasterSlotOf(const VGraphLayer& layer) const
{
    if (&layer == GetLayer()) {
        return &rasters_->own;
    }
    return &layer == lineoutLayer_ ? &rasters_->lineout : nullptr;
}

// True means the image path has taken the cells on, even when nothing is drawn yet: on the first
// draw no image is held, StartRaster succeeds, and the cells appear once TakeRaster asks for a
// repaint.
bool VContourPlot::DrawCellsFromRaster(const RegionData& region, const VGraphLayer& layer)
{
    // One image for each layer the plot is shown in: a line-out's graph is
    // of another size.
    ContourRasterSlot* slot = RasterSlotOf(layer);
    if (slot == nullptr || DrawnRegions().size() != 1) {
        return false;
    }
    const ContourRasterTarget target = ContourRasterTargetOf(layer, shadeModel_ == kSmooth, ImageMeshLines());
    if (!ContourCellsOutnumberPixels(ContourCellCount(region), target)) {
        return false;
    }
    const ContourAxesKey shown = ContourAxesKey::Of(layer);
    const ContourRasterFrame wanted = target.On(shown);
    // An image of the same region counts as held even if its axes or colours are out of date. It
    // is drawn under the present axes until its successor arrives.
    const bool held = slot->raster != nullptr && slot->region == region.GetRegionId();
    const bool current = held && slot->raster->frame == wanted && slot->colours == coloursVersion_;
    // StartRaster runs only when the held image is not current. If it fails, a held image is still
    // drawn; without one the method gives up.
    if (!current && !StartRaster(*slot, region, wanted) && !held) {
        return false;
    }
    if (held) {
        DrawContourRaster(*slot->raster, shown);
    }
    return true;
}

bool VContourPlot::StartRaster(ContourRasterSlot& slot, const RegionData& region, const ContourRasterFrame& frame)
{
    // Repeated draws of the same view find their job already running and leave it alone instead of
    // starting over.
    if (slot.job != nullptr && slot.job->Makes(region.GetRegionId(), frame, coloursVersion_)) {
        return true;
    }
    rasters_->superseded.Supersede(std::move(slot.job));
    auto job = std::make_unique<ContourRasterJob>(++rasterJobs_, region.GetRegionId(), frame, coloursVersion_);
    ContourRasterJob* running = job.get();
    // The colours as they are now, held for the thread: new ones may come
    // while it runs.
    const auto make = [this, running, source = &region, colours = RasterColours(region, frame)] {
        const ContourWorkStop stop = [running](std::int64_t) { return running->stop.load(); };
        std::optional<ContourRaster> made = RasterizeRegion(*source, *colours, running->frame, stop);
        if (made) {
            auto raster = std::make_shared<const ContourRaster>(std::move(*made));
            // The serial is copied out because the job may have been superseded by the time the
            // queued call runs.
            QueueHandedOver(this, [this, serial = running->serial, raster] { TakeRaster(serial, raster); });
        }
    };
    if (!StartBackgroundJob(*job, this, make, [this] { rasters_->superseded.JoinEnded(); })) {
        return false;
    }
    slot.job = std::move(job);
    return true;
}

void VContourPlot::TakeRaster(std::uint64_t serial, std::shared_ptr<const ContourRaster> raster)
{
    // An image whose serial no slot holds is dropped. If job 5 was replaced by job 6 before
    // delivering, image 5 matches nothing and image 6 is kept.
    for (ContourRasterSlot* slot : {&rasters_->own, &rasters_->lineout}) {
        if (slot->job == nullptr || slot->job->serial != serial) {
            continue;
        }
        slot->raster = std::move(raster);
        // The region and colours are read from the job before it is moved away below. The next
        // draw compares them to decide whether the image is current.
        slot->region = slot->job->regionId;
        slot->colours = slot->job->colours;
        // Its thread has handed the image over and is ending.
        rasters_->superseded.Supersede(std::move(slot->job));
        const VGraphLayer* shown = slot == &rasters_->own ? GetLayer() : lineoutLayer_;
        if (shown != nullptr) {
            shown->GetGraph()->update();
        }
        return;
    }
}
