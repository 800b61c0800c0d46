#pragma once

// The making of a contour plot's image (plot/contour_raster.h) on a thread
// of its own (plot/background_job.h): what it is made of and for, and the
// stop its thread looks at every few thousand cells. It reads the colours
// it was started with, held for it, so the plot's colours may change while
// it runs; the plot's region may not.

#include "plot/background_job.h"
#include "plot/contour_colour_job.h"
#include "plot/contour_raster.h"

#include <cstdint>
#include <memory>

struct ContourRasterJob : BackgroundJob {
    std::uint64_t serial = 0;   // which of the plot's jobs, for the image it hands back
    int regionId = 0;
    ContourRasterFrame frame;
    std::uint64_t colours = 0;  // the version of the plot's colours it reads

    ContourRasterJob(std::uint64_t serialNumber, int region, const ContourRasterFrame& made, std::uint64_t version)
        : serial(serialNumber), regionId(region), frame(made), colours(version)
    {
    }

    bool Makes(int region, const ContourRasterFrame& made, std::uint64_t version) const
    {
        return regionId == region && frame == made && colours == version;
    }
};

// The image a plot is drawn from in one layer that shows it, and the job
// making the next.
struct ContourRasterSlot {
    std::shared_ptr<const ContourRaster> raster;
    int region = 0;              // the region the image shows
    std::uint64_t colours = 0;   // the version of the colours it shows
    std::unique_ptr<ContourRasterJob> job;
};

// A plot's images: of its own layer, and of the layer of the line-out
// window that shows it, whose square has other pixels; the job making its
// colours again, whose colours the images are to be made of; and the jobs
// superseded, still ending.
struct ContourRasterSlots {
    ContourRasterSlot own;
    ContourRasterSlot lineout;
    std::unique_ptr<ContourColourJob> colouring;
    SupersededJobs superseded;

    ~ContourRasterSlots() { StopJobs(); }

    // The images being made are of no more use; their threads are left to
    // end.
    void SupersedeImages()
    {
        superseded.Supersede(std::move(own.job));
        superseded.Supersede(std::move(lineout.job));
    }
    // Stops every job and waits for their threads, which read the plot's
    // regions, before the regions change or go.
    void StopJobs()
    {
        SupersedeImages();
        superseded.Supersede(std::move(colouring));
        superseded.JoinAll();
    }
};
