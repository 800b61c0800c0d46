/*
 * Counts, checks and makes the colours of a plot's regions, the node-value list and the cell-value
 * list each handled in turn. ValueCount gives the size of the work, HaveColours tells whether the
 * present colours fit the values, and MakeContourColours builds new ones without writing to the
 * regions, so that the caller decides when they are handed over.
 */
#include "plot/contour_colour_job.h"

#include "plot/region_data.h"

std::int64_t ColouredRegions::ValueCount() const
{
    std::int64_t count = 0;
    for (const RegionData* region : nodes) {
        count += RegionValueCount(*region, true);
    }
    for (const RegionData* region : cells) {
        count += RegionValueCount(*region, false);
    }
    return count;
}

namespace {

bool HasColoursOf(const std::vector<std::vector<float>>& colours, const RegionData::Arrays& values)
{
    if (colours.size() != values.size()) {
        return false;
    }
    for (std::size_t strip = 0; strip < values.size(); ++strip) {
        // Four floats a value, matched exactly: a strip of 100 values needs 400 floats, and 396 or
        // 404 count as no colours.
        if (colours[strip].size() != 4 * static_cast<std::size_t>(values[strip].size())) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ColouredRegions::HaveColours() const
{
    for (const RegionData* region : nodes) {
        if (!HasColoursOf(region->GetNodeColors(), region->GetNodeValues())) {
            return false;
        }
    }
    for (const RegionData* region : cells) {
        if (!HasColoursOf(region->GetCellColors(), region->GetCellValues())) {
            return false;
        }
    }
    return true;
}

std::optional<ContourColours> MakeContourColours(const ColouredRegions& regions, const VColorBar& map,
                                                 const ContourColouring& colouring, const std::atomic<bool>& stop)
{
    ContourColours made;
    for (const bool nodes : {true, false}) {
        auto& colours = nodes ? made.nodes : made.cells;
        for (const RegionData* region : nodes ? regions.nodes : regions.cells) {
            std::optional<std::vector<std::vector<float>>> made = RegionColours(*region, map, colouring, nodes, &stop);
            // All or nothing: a stop in a late region also drops the colours already made for
            // earlier ones, so no caller sees a list shorter than its regions.
            if (!made) {
                return std::nullopt;
            }
            colours.push_back(std::move(*made));
        }
    }
    return made;
}
