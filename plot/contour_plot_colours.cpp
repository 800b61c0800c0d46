// A contour plot's colours made again with its settings: on the window's
// thread for a few values, on a thread of their own for many, the plot's
// colours kept until they come (plot/contour_colour_job.h).

#include "plot/contour_plot.h"

#include "plot/color_bar.h"
#include "plot/contour_colour_job.h"
#include "plot/contour_data_set.h"
#include "plot/contour_draw_cache.h"
#include "plot/contour_raster_job.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"
#include "plot/thread_handover.h"

#include <memory>

void VContourPlot::AssignColors(bool nodes, bool cells)
{
    if (GetContourDataSet() == nullptr) {
        return;
    }
    // Colours still being made are made now with these settings, unless
    // they are being made with them.
    if (const ContourColourJob* pending = rasters_->colouring.get()) {
        const bool pendingNodes = !pending->regions.nodes.isEmpty();
        const bool pendingCells = !pending->regions.cells.isEmpty();
        if (pending->colouring == Colouring() && (pendingNodes || !nodes) && (pendingCells || !cells)) {
            return;
        }
        nodes = nodes || pendingNodes;
        cells = cells || pendingCells;
    }
    // The images being made and the colours still being made are of the
    // settings before; their threads are left to end.
    rasters_->SupersedeImages();
    rasters_->superseded.Supersede(std::move(rasters_->colouring));
    ColouredRegions regions = RegionsToColour(nodes, cells);
    const ContourColouring colouring = Colouring();
    if (regions.ValueCount() > kMostValuesColouredOnWindowThread && regions.HaveColours() &&
        StartColouring(regions, colouring)) {
        return;
    }
    const std::atomic<bool> never{false};
    std::optional<ContourColours> made = MakeContourColours(regions, *GetColorBar(colorMapId_), colouring, never);
    PutColours(regions, colouring, *made);
}

ColouredRegions VContourPlot::RegionsToColour(bool nodes, bool cells) const
{
    const ContourDataSet* set = GetContourDataSet();
    ColouredRegions regions;
    if (nodes) {
        regions.nodes = set->GetRegions();
    }
    if (cells) {
        regions.cells = splitRegions_ ? set->GetCellRegions() : set->GetRegions();
    }
    return regions;
}

bool VContourPlot::StartColouring(ColouredRegions regions, const ContourColouring& colouring)
{
    auto job = std::make_unique<ContourColourJob>(++rasterJobs_, std::move(regions), colouring);
    ContourColourJob* running = job.get();
    // The library's colour maps stay while it runs.
    const auto make = [this, running, map = GetColorBar(colorMapId_)] {
        std::optional<ContourColours> made =
            MakeContourColours(running->regions, *map, running->colouring, running->stop);
        if (made) {
            auto colours = std::make_shared<ContourColours>(std::move(*made));
            QueueHandedOver(this, [this, serial = running->serial, colours] { TakeColours(serial, *colours); });
        }
    };
    if (!StartBackgroundJob(*job, this, make, [this] { rasters_->superseded.JoinEnded(); })) {
        return false;
    }
    rasters_->colouring = std::move(job);
    return true;
}

void VContourPlot::TakeColours(std::uint64_t serial, ContourColours& made)
{
    ContourColourJob* job = rasters_->colouring.get();
    if (job == nullptr || job->serial != serial) {
        return;
    }
    const ColouredRegions regions = job->regions;
    const ContourColouring colouring = job->colouring;
    // Its thread has handed the colours over and is ending; the images
    // being made are of the colours before.
    rasters_->superseded.Supersede(std::move(rasters_->colouring));
    rasters_->SupersedeImages();
    PutColours(regions, colouring, made);
    for (const VGraphLayer* shown : {GetLayer(), lineoutLayer_}) {
        if (shown != nullptr) {
            shown->GetGraph()->update();
        }
    }
}

void VContourPlot::PutColours(const ColouredRegions& regions, const ContourColouring& colouring,
                              ContourColours& made)
{
    ++coloursVersion_;
    for (qsizetype i = 0; i < regions.nodes.size(); ++i) {
        regions.nodes[i]->SetNodeColors(std::move(made.nodes[static_cast<std::size_t>(i)]));
    }
    for (qsizetype i = 0; i < regions.cells.size(); ++i) {
        regions.cells[i]->SetCellColors(std::move(made.cells[static_cast<std::size_t>(i)]));
    }
    drawCache_->ColoursChanged();
    bool withNodes = false, withCells = false;
    GetValueAvailability(withNodes, withCells);
    const bool whole = (!regions.nodes.isEmpty() || !withNodes) && (!regions.cells.isEmpty() || !withCells);
    colouredWith_ = whole ? std::optional<ContourColouring>(colouring) : std::nullopt;
}
