#pragma once

// A scatter's image covers most of its pixels after a few thousand of its
// ten million segments; following every later segment through every pixel
// it crosses (four thousand million steps) is then most of the making and
// changes nothing. The image is cut into square blocks of kBlockSide
// pixels, and a block is known covered once a painter's image covers every
// one of its pixels. A segment goes on at once past the blocks known
// covered ahead of it, and is stepped through its pixels elsewhere alone:
// the image is the same, fewer steps made. The painters of one image share
// the blocks known covered: a block one painter covers, another need not,
// as the images are put together.
//
// How far a segment may go on at once depends on which way it goes: one
// crossing a covered middle from one uncovered edge to another goes on in
// one go, where the nearest uncovered block, which may lie behind it, would
// let it on a few blocks a look. A segment's steps go one pixel a step
// along the axis it spans more of, and at most one on the other, so that
// its blocks on from any one lie within a wedge that widens by a block a
// block on. Each block is told, for each of the four ways a segment steps
// (as its painter takes its ends: across always rightwards), how many
// lines of blocks of its wedge that way are all known covered.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct CurveImage;

// The side of a block, in pixels.
inline constexpr int kBlockShift = 3;
inline constexpr std::int64_t kBlockSide = std::int64_t(1) << kBlockShift;

// A box of the image's pixels, columns and rows both inclusive.
struct PixelBox {
    std::int64_t leastColumn = 0;
    std::int64_t mostColumn = 0;
    std::int64_t leastRow = 0;
    std::int64_t mostRow = 0;
};

// The blocks of an image known covered, shared by its painters.
class CoveredBlocks {
public:
    CoveredBlocks(int columns, int rows);

    std::int64_t Columns() const { return columns_; }
    std::int64_t Rows() const { return rows_; }
    bool Covered(std::int64_t blockColumn, std::int64_t blockRow) const
    {
        return covered_[std::size_t(blockRow * columns_ + blockColumn)].load(std::memory_order_relaxed);
    }
    // The block is covered.
    void Cover(std::int64_t blockColumn, std::int64_t blockRow);
    // The blocks known covered, which only grows.
    std::int64_t Count() const { return count_.load(std::memory_order_relaxed); }
    // Whether every pixel of the image is covered, which no segment more
    // changes.
    bool All() const { return Count() == columns_ * rows_; }

private:
    std::int64_t columns_;
    std::int64_t rows_;
    std::unique_ptr<std::atomic<bool>[]> covered_;
    std::atomic<std::int64_t> count_ = 0;
};

// The four ways a segment's steps go, by the axis it spans more of and the
// way the other goes: across rightwards, up or down; up or down, rightwards.
enum class StepWay : int { kAcrossUp, kAcrossDown, kUpRight, kDownRight };
inline constexpr int kStepWays = 4;

// A painter's view of the blocks: how many blocks on each way the blocks
// ahead stay known covered, from the shared blocks as they were when it
// last looked (which only understates it), and its looks at its own image:
// a block it has painted a block's worth of pixels in since it last looked
// is looked at again, every pixel of it, and told to the shared blocks
// once covered.
class BlockLooks {
public:
    BlockLooks(const CurveImage& image, CoveredBlocks& blocks);

    // A point followed: the wedges are taken again every so many points if
    // more blocks are known covered since, as often as their taking costs
    // a few steps a point at most.
    void PointFollowed()
    {
        if (++followedSinceRefresh_ < refreshEvery_)
            return;
        followedSinceRefresh_ = 0;
        Refresh();
    }
    // The lines of blocks (columns of blocks for a segment stepping across,
    // rows for one stepping up or down), that of the pixel's block first,
    // within which a segment stepping `way` from that pixel crosses only
    // blocks known covered: 0 where it may cross one not.
    int CoveredAhead(StepWay way, std::int64_t column, std::int64_t row) const;
    // `pixels` were painted, all within the box.
    void Painted(const PixelBox& box, std::int64_t pixels);

private:
    void Refresh();
    void RefreshWedges(StepWay way);
    int Wedge(StepWay way, std::int64_t blockColumn, std::int64_t blockRow) const;
    bool Covers(std::int64_t blockColumn, std::int64_t blockRow) const;

    const CurveImage& image_;
    CoveredBlocks& blocks_;
    std::vector<std::int64_t> paintedSinceLook_;
    // For each way and block, the most blocks' lines on from it whose
    // blocks in its wedge are all known covered.
    std::vector<std::uint8_t> wedges_[kStepWays];
    std::int64_t coveredWhenRefreshed_ = 0;
    std::int64_t refreshEvery_;
    std::int64_t followedSinceRefresh_ = 0;
};
