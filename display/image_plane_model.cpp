/*
 * Turns pixel values that arrive one at a time into cell values, cell colours and one shared value
 * range. AwaitCells empties the buffers and makes AddPixelValue queue what comes; SetCells sizes
 * the buffers for the new cells and gives the queue back for the caller to feed in again. From
 * then on a value passes through FillCells and TakeIntoRange, then either colours its own cells or
 * marks all colours stale until Colors() is next called. SetDetector must come before
 * SetPixelCount, because it sets the count back to 0.
 */
#include "display/image_plane_model.h"

#include "plot/color_bar.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// The colour bars are set up before the lookup by name; a negative id becomes 0.
int DefaultColorMapId()
{
    InitColorBars();
    return std::max(GetColorBarId(QStringLiteral("Default")), 0);
}

}  // namespace

ImagePlaneModel::ImagePlaneModel() : colorMapId_(DefaultColorMapId())
{
    ResetRange();
}

// least_ above greatest_ is the mark of an empty range, which TakeIntoRange tests for.
void ImagePlaneModel::ResetRange()
{
    least_ = kLargest;
    greatest_ = -kLargest;
}

void ImagePlaneModel::SetDetector(const ImagePlaneDetector& detector)
{
    detector_ = detector;
    pixelCount_ = 0;
    cells_ = ImagePlaneCells();
    positionsSet_ = false;
    cellsAwaited_ = false;
    // Runs after cells_ is emptied, since Reset() takes the buffer sizes from it.
    Reset();
}

void ImagePlaneModel::SetPixelCount(int count)
{
    // With a count of 0 AddPixelValue refuses every index.
    pixelCount_ = std::max(count, 0);
}

void ImagePlaneModel::AwaitCells()
{
    cells_ = ImagePlaneCells();
    positionsSet_ = true;
    cellsAwaited_ = true;
    Reset();
}

std::vector<PixelValue> ImagePlaneModel::SetCells(ImagePlaneCells cells)
{
    cells_ = std::move(cells);
    if (cells_.PixelCount() < pixelCount_) {
        qWarning("Image plane: cells for %d pixels do not cover the %d pixels; the others are not drawn",
                 cells_.PixelCount(), pixelCount_);
    }
    cellsAwaited_ = false;
    // Taken out before Reset(), which clears waiting_. cellsAwaited_ is already false, so the
    // values do not queue again when they are fed back.
    std::vector<PixelValue> waiting = std::exchange(waiting_, {});
    Reset();
    return waiting;
}

// Leaves positionsSet_ and cellsAwaited_ alone: after a reset during a build, new values go on
// waiting for the same cells.
void ImagePlaneModel::Reset()
{
    waiting_.clear();
    received_ = 0;
    complete_ = false;
    colorsStale_ = false;
    ResetRange();
    AllocateBuffers();
}

void ImagePlaneModel::AllocateBuffers()
{
    const std::size_t cells = static_cast<std::size_t>(cells_.CellCount());
    standOut_.assign(cells, StandOutValue());
    image_ = StandOutValue();
    values_.assign(cells, 0.0);
    colors_.assign(4 * cells, 0.0f);
    filled_.assign(cells, 0);
}

ImagePlaneFill ImagePlaneModel::CellsOfPixel(int index) const
{
    // Pixels count from 1 here and from 0 in ImagePlaneCells, so pixel 1 asks for 0.
    const auto [first, last] = cells_.CellsOfPixel(index - 1);
    ImagePlaneFill fill;
    fill.first = first;
    fill.last = last;
    return fill;
}

ImagePlaneFill ImagePlaneModel::AddPixelValue(int index, double value)
{
    if (!positionsSet_) {
        qWarning("Image plane: value of pixel %d arrived before the pixel positions; ignored", index);
        return {};
    }
    if (index < 1 || index > pixelCount_) {
        qWarning("Image plane: pixel index %d is outside 1 .. %d; ignored", index, pixelCount_);
        return {};
    }
    if (cellsAwaited_) {
        waiting_.push_back({index, value});
        return {};
    }
    if (index > cells_.PixelCount()) {
        qWarning("Image plane: pixel %d has no cell among the %d built; ignored", index, cells_.CellCount());
        return {};
    }
    ImagePlaneFill fill = CellsOfPixel(index);
    const bool finite = std::isfinite(value);
    FillCells(fill, value);
    if (!fill.IsEmpty())
        received_ = std::max(received_, fill.last);
    // The range is settled before any colouring, since ColorCells normalises against it. If it did
    // not widen and no recolouring is due, this value's cells alone are coloured.
    fill.rescaled = finite && TakeIntoRange(value);
    if (fill.rescaled) {
        colorsStale_ = true;
    } else if (!colorsStale_ && !fill.IsEmpty()) {
        ColorCells(fill.first, fill.last);
    }
    if (index == pixelCount_) {
        complete_ = true;
    }
    if (repaintHook_) {
        repaintHook_();
    }
    return fill;
}

void ImagePlaneModel::FillCells(const ImagePlaneFill& fill, double value)
{
    // Counted before the cells are worked out, so the mean they are compared with includes this
    // value. Cells filled earlier are not revisited.
    image_.Add(value);
    for (int cell = fill.first; cell < fill.last; ++cell) {
        const std::size_t c = static_cast<std::size_t>(cell);
        standOut_[c].Add(value);
        values_[c] = standOut_[c].Value(image_.Mean());
        filled_[c] = 1;
    }
}

bool ImagePlaneModel::TakeIntoRange(double value)
{
    if (least_ > greatest_) {
        // A first value opens a narrow range around itself, in the right
        // order whatever its sign; 0 gives [0, 0].
        const double below = (1.0 - kFirstRangeWidth) * value;
        const double above = (1.0 + kFirstRangeWidth) * value;
        // For -100, below is -99.9999 and above is -100.0001, so min and max put them in order.
        // The result is false because no earlier finite value was coloured against another range.
        least_ = std::min(below, above);
        greatest_ = std::max(below, above);
        return false;
    }
    bool widened = false;
    if (value < least_) {
        least_ = value;
        widened = true;
    }
    if (value > greatest_) {
        greatest_ = value;
        widened = true;
    }
    return widened;
}

void ImagePlaneModel::SetValues(const std::vector<double>& values)
{
    if (static_cast<int>(values.size()) != cells_.PixelCount() || values.empty()) {
        qWarning("Image plane: %zu values for %d pixels; ignored", values.size(), cells_.PixelCount());
        return;
    }
    // The range, the cells' state and the image's mean start anew, so that values from before do
    // not count among the new ones.
    ResetRange();
    standOut_.assign(standOut_.size(), StandOutValue());
    image_ = StandOutValue();
    for (std::size_t pixel = 0; pixel < values.size(); ++pixel) {
        const double value = values[pixel];
        if (std::isfinite(value)) {
            TakeIntoRange(value);
        }
        FillCells(CellsOfPixel(static_cast<int>(pixel) + 1), value);
    }
    std::fill(filled_.begin(), filled_.end(), 1);
    received_ = cells_.CellCount();
    colorsStale_ = true;
    if (repaintHook_) {
        repaintHook_();
    }
}

void ImagePlaneModel::GetValueRange(double& least, double& greatest) const
{
    least = least_;
    greatest = greatest_;
}

void ImagePlaneModel::SetColorMapId(int id)
{
    colorMapId_ = id;
    colorsStale_ = true;
    if (repaintHook_) {
        repaintHook_();
    }
}

bool ImagePlaneModel::IsFilled(int cell) const
{
    return cell >= 0 && cell < static_cast<int>(filled_.size()) && filled_[static_cast<std::size_t>(cell)] != 0;
}

const std::vector<float>& ImagePlaneModel::Colors()
{
    if (colorsStale_) {
        RecolorAll();
    }
    return colors_;
}

void ImagePlaneModel::ColorCells(int first, int last)
{
    // Non-finite values (NaN) take the lowest colour.
    const VColorBar* map = GetColorBar(colorMapId_);
    // The colours hold four floats a cell, so cell 3 starts at float 12. The element at first is
    // addressed directly, so first must be an existing cell.
    const std::vector<double> t =
        map->NormalizeValues(&values_[static_cast<std::size_t>(first)], last - first, greatest_, least_, false);
    map->MapValues(t.data(), last - first, &colors_[4 * static_cast<std::size_t>(first)], false);
}

void ImagePlaneModel::RecolorAll()
{
    const VColorBar* map = GetColorBar(colorMapId_);
    const int cells = static_cast<int>(values_.size());
    const std::vector<double> t = map->NormalizeValues(values_.data(), cells, greatest_, least_, false);
    map->MapValues(t.data(), cells, colors_.data(), false);
    colorsStale_ = false;
}
