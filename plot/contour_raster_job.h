#pragma once

// The making of a contour plot's image (plot/contour_raster.h) on a thread
// of its own: what it is made of and for, and the stop its thread looks at
// every few thousand cells. Let go of, it stops the thread and waits for it,
// which the stop makes prompt: nothing the thread reads (the plot's region)
// may go or change while it runs.

#include "plot/contour_colour_job.h"
#include "plot/contour_raster.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

struct ContourRasterJob {
    std::uint64_t serial = 0;   // which of the plot's jobs, for the image it hands back
    int regionId = 0;
    ContourRasterFrame frame;
    std::uint64_t colours = 0;  // the version of the plot's colours it reads
    std::atomic<bool> stop{false};
    std::optional<std::thread> thread;

    ContourRasterJob(std::uint64_t serialNumber, int region, const ContourRasterFrame& made, std::uint64_t version)
        : serial(serialNumber), regionId(region), frame(made), colours(version)
    {
    }
    ~ContourRasterJob()
    {
        stop = true;
        if (thread && thread->joinable()) {
            thread->join();
        }
    }
    ContourRasterJob(const ContourRasterJob&) = delete;
    ContourRasterJob& operator=(const ContourRasterJob&) = delete;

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
// window that shows it, whose square has other pixels; and the job making
// its colours again, whose colours the images are to be made of.
struct ContourRasterSlots {
    ContourRasterSlot own;
    ContourRasterSlot lineout;
    std::unique_ptr<ContourColourJob> colouring;

    // Stops the images' jobs: their threads read the plot's colours.
    void StopImages()
    {
        own.job.reset();
        lineout.job.reset();
    }
    // Stops every job: their threads read the plot's regions and colours.
    void StopJobs()
    {
        StopImages();
        colouring.reset();
    }
};
