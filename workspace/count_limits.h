#pragma once

// The ranges in which the set-up pages let the user enter the counts and
// sizes a workspace holds. A workspace file is held to the same ranges when
// it is read and again before a run, wherever the run or a display window
// uses the count, so that no file asks either for more work than the pages
// allow. A count that nothing uses (the sectors of a geometry that repeats
// none, the spot points of a point backlighter) keeps what the file holds.

struct CountRange {
    int min;
    int max;
};

namespace count_limits {

inline constexpr CountRange kRepeatingSectors{1, 1000};
// A sector count the page stores: an empty field stores 0, which the run
// takes as one sector, as it takes any count below 2.
inline constexpr CountRange kStoredRepeatingSectors{0, 1000};
inline constexpr CountRange kDetectorPixels{1, 10000};
inline constexpr CountRange kContinuumPoints{2, 10000};
inline constexpr CountRange kPointsPerLine{1, 50};
inline constexpr CountRange kShortCharCells{1, 100000};
inline constexpr CountRange kSpotRadialPoints{2, 20};
inline constexpr CountRange kSpotAzimuthalPoints{2, 12};

}  // namespace count_limits
