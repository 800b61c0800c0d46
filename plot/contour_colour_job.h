#pragma once

// The colours of a contour plot's regions made again (another colour map,
// other limits, log values) on a thread of their own where they are too
// many to make on the window's thread: which regions' node and cell values
// it colours, with which settings, and the stop its thread looks at every
// few ten thousand values (plot/background_job.h). The plot's regions,
// which its thread reads, may not go or change while it runs.

#include "plot/background_job.h"
#include "plot/contour_colouring.h"

#include <QList>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

class RegionData;

// Above so many values, colours made again are made off the window's
// thread: a fraction of the 0.2 s the window may be held, made there. A
// region's first colours are made at once: it cannot be drawn without.
inline constexpr std::int64_t kMostValuesColouredOnWindowThread = std::int64_t{1} << 18;

// The regions whose node values, and those whose cell values, are coloured.
struct ColouredRegions {
    QList<RegionData*> nodes;
    QList<RegionData*> cells;

    std::int64_t ValueCount() const;
    // Whether each region has a colour for each value it colours: colours
    // it can be drawn with until new ones come.
    bool HaveColours() const;
};

// Their colours, an entry a region in the same order.
struct ContourColours {
    std::vector<std::vector<std::vector<float>>> nodes;
    std::vector<std::vector<std::vector<float>>> cells;
};

// The colours of the regions with the map and settings; nothing once `stop`
// is set (RegionColours reads it).
std::optional<ContourColours> MakeContourColours(const ColouredRegions& regions, const VColorBar& map,
                                                 const ContourColouring& colouring, const std::atomic<bool>& stop);

struct ContourColourJob : BackgroundJob {
    std::uint64_t serial = 0;  // which of the plot's jobs, for the colours it hands back
    ColouredRegions regions;
    ContourColouring colouring;

    ContourColourJob(std::uint64_t serialNumber, ColouredRegions coloured, const ContourColouring& with)
        : serial(serialNumber), regions(std::move(coloured)), colouring(with)
    {
    }
};
