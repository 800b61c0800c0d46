#pragma once

// What the image-plane plot shows, without drawing it: the detector, its
// cells, one value and one colour per cell, the value range and the
// drawing counters. A run feeds it one pixel value at a time; the plot
// draws the cells each value fills. A cell that stands for several pixels
// shows the one that stands out among those that have arrived, against the
// mean of all so far (plot/stand_out_value.h).
//
// Cost: a value that widens the range only marks the colours stale; they
// are recomputed once, when the plot next asks for them, so feeding N
// values costs O(N) however often the range widens.
//
// Cells come after the positions: they are built elsewhere (on a thread of
// their own for a large detector), and a value that arrives while they are
// awaited waits for them, to be added once they are set.
//
// Checks: indices, counts and positions come from the run. An index outside
// 1 .. N or outside the cells built, and a value before the positions, are
// ignored with a warning; a non-finite value takes the lowest colour and
// leaves the range alone.

#include "display/image_plane_cells.h"
#include "plot/stand_out_value.h"

#include <functional>
#include <vector>

// The cells one value filled (those that stand for its pixel): first ..
// last - 1; empty when the value was ignored.
struct ImagePlaneFill {
    int first = 0;
    int last = 0;
    // The value widened the range: every filled cell changes colour.
    bool rescaled = false;

    bool IsEmpty() const { return last <= first; }
};

// A pixel's value as a run reports it.
struct PixelValue {
    int index = 0;
    double value = 0.0;
};

class ImagePlaneModel {
public:
    // The range a first value x opens: x (1 -+ kFirstRangeWidth).
    static constexpr double kFirstRangeWidth = 1e-6;

    ImagePlaneModel();

    // A new run: the detector; forgets the cells, positions and values.
    void SetDetector(const ImagePlaneDetector& detector);
    const ImagePlaneDetector& GetDetector() const { return detector_; }
    // N, the number of pixels of the run.
    void SetPixelCount(int count);
    int GetPixelCount() const { return pixelCount_; }
    // The pixels' image-plane coordinates are given and their cells being
    // built (ImagePlaneCells::Build): no cells until SetCells.
    void AwaitCells();
    bool ArePositionsSet() const { return positionsSet_; }
    bool AreCellsAwaited() const { return cellsAwaited_; }
    // The cells built for the positions given, with empty buffers; gives the
    // values that waited for them, in the order they came, to be added.
    std::vector<PixelValue> SetCells(ImagePlaneCells cells);
    // A new image on the same cells: no values, the range reset.
    void Reset();

    // Pixel index (1 .. N) has the value; the repaint hook runs when a cell
    // changed. While the cells are awaited the value waits for them and
    // fills nothing yet.
    ImagePlaneFill AddPixelValue(int index, double value);
    // Replaces the values of all pixels (one per pixel, in pixel order);
    // refused with a warning when the count differs. Every cell counts as
    // filled.
    void SetValues(const std::vector<double>& values);
    void SetRepaintHook(std::function<void()> hook) { repaintHook_ = std::move(hook); }

    // The range; least above greatest while no finite value has arrived.
    void GetValueRange(double& least, double& greatest) const;
    int GetColorMapId() const { return colorMapId_; }
    void SetColorMapId(int id);

    const ImagePlaneCells& Cells() const { return cells_; }
    // Cells filled so far: the highest filled cell plus one.
    int Received() const { return received_; }
    bool IsFilled(int cell) const;
    // The pixel with index N has arrived.
    bool IsComplete() const { return complete_; }
    const std::vector<double>& Values() const { return values_; }
    // r, g, b, alpha per cell; recomputed first when the range widened.
    const std::vector<float>& Colors();
    // Whether the colours wait for a recolouring since the range widened.
    bool AreColorsStale() const { return colorsStale_; }

private:
    void ResetRange();
    void AllocateBuffers();
    // The cells of pixel `index`; empty when it has none.
    ImagePlaneFill CellsOfPixel(int index) const;
    // Widens the range to the value; true when it was widened.
    bool TakeIntoRange(double value);
    // The value counts in each cell of the fill.
    void FillCells(const ImagePlaneFill& fill, double value);
    void ColorCells(int first, int last);
    void RecolorAll();

    ImagePlaneDetector detector_;
    int pixelCount_ = 0;
    ImagePlaneCells cells_;
    std::vector<PixelValue> waiting_;
    std::vector<StandOutValue> standOut_;  // per cell, of the values of its pixels so far
    StandOutValue image_;                  // of every value so far
    std::vector<double> values_;
    std::vector<float> colors_;
    std::vector<char> filled_;
    double least_ = 0.0;
    double greatest_ = 0.0;
    bool rangeSet_ = false;
    int colorMapId_ = 0;
    int received_ = 0;
    bool complete_ = false;
    bool positionsSet_ = false;
    bool cellsAwaited_ = false;
    bool colorsStale_ = false;
    std::function<void()> repaintHook_;
};
