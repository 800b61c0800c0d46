#pragma once

// The curves of a line-out window's two line-outs, made on a thread of their
// own from the regions' geometry (plot/region_lineouts.h): finding the cells
// along the lines and chaining a mesh's grow with the regions, which the
// window's thread is not to wait for. Let go of, it stops the thread and
// waits for it, which the stop, looked at every few hundred cells, makes
// prompt: nothing the thread reads (the plot's regions and their indexes)
// may go or change while it runs, so its owner lets go of it first.

#include "plot/region_lineouts.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

struct LineoutJob {
    std::uint64_t serial = 0;  // which of the window's jobs, for the curves it hands back
    std::vector<RegionLineoutSource> sources;
    LineoutStrips strips;
    std::atomic<bool> stop{false};
    std::optional<std::thread> thread;

    LineoutJob(std::uint64_t serialNumber, std::vector<RegionLineoutSource> regions, const LineoutStrips& lines)
        : serial(serialNumber), sources(std::move(regions)), strips(lines)
    {
    }
    ~LineoutJob()
    {
        stop = true;
        if (thread && thread->joinable()) {
            thread->join();
        }
    }
    LineoutJob(const LineoutJob&) = delete;
    LineoutJob& operator=(const LineoutJob&) = delete;
};

// What a job's curves are handed to on the receiver's thread: the job's
// serial, the curves, and the thread that made them.
using TakeLineouts = std::function<void(std::uint64_t serial, std::vector<RegionLineout>& curves,
                                        std::thread::id madeOn)>;

// Starts the job's thread, which hands its curves over to `take` on the
// receiver's thread unless stopped first; false when no thread could be
// started.
bool StartLineoutJob(LineoutJob& job, QObject* receiver, TakeLineouts take);
