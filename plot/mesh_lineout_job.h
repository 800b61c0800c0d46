#pragma once

// The curves of a line-out window's mesh regions, made on a thread of their
// own from the cells its picks met (plot/lineout_extraction.h), which grow
// with the mesh's side and cost the cube of it at worst. Let go of, it stops
// the thread and waits for it, which the stop, looked at every few hundred
// cells tested, makes prompt; the thread reads only the job's own hits.

#include "plot/lineout_extraction.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

// The cells one line of one region met, and the curves made of them.
struct MeshLineoutLine {
    int regionIndex = 0;
    bool horizontal = true;
    std::vector<MeshLineoutHit> hits;
    std::vector<LineoutCurve> curves;
};

struct MeshLineoutJob {
    std::uint64_t serial = 0;  // which of the window's jobs, for the curves it hands back
    std::vector<MeshLineoutLine> lines;
    std::atomic<bool> stop{false};
    std::optional<std::thread> thread;

    MeshLineoutJob(std::uint64_t serialNumber, std::vector<MeshLineoutLine> lineHits)
        : serial(serialNumber), lines(std::move(lineHits))
    {
    }
    ~MeshLineoutJob()
    {
        stop = true;
        if (thread && thread->joinable()) {
            thread->join();
        }
    }
    MeshLineoutJob(const MeshLineoutJob&) = delete;
    MeshLineoutJob& operator=(const MeshLineoutJob&) = delete;
};
