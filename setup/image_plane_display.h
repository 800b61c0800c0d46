#pragma once

// The detector image of the progress monitor as the monitor drives it: a
// graph widget that builds the image of a run pixel by pixel. The image-plane
// plot implements it (its graph-widget operations of the same names serve);
// without one (no OpenGL, or no plot built) the monitor shows no image.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

class QWidget;
class VVector3D;

// The detector as a run describes it, set at the start of every run.
struct DetectorImageDescription {
    int shape = 0;        // 0 rectangular, 1 circular
    int portionCode = 0;  // circular: which part of the disc
    int pixelCount1 = 0;
    int pixelCount2 = 0;
    double pixelSpacing1 = 0.0;  // detector units
    double pixelSpacing2 = 0.0;
};

// One line of sight of the image as the engine reports it (four words).
using LosDisplayWords = std::array<std::int32_t, 4>;

// The lines of sight of a run's pixels as its maker holds them, unchanged
// from then on: `count` records, the words of record k (0 .. count - 1)
// given by `words(k)`, on any thread, for as long as a copy of `words` lives.
struct LosDisplayRecords {
    std::size_t count = 0;
    std::function<LosDisplayWords(std::size_t)> words;
};

class ImagePlaneDisplay {
public:
    virtual ~ImagePlaneDisplay() = default;

    // The graph widget, a child of the frame it was made in.
    virtual QWidget* Widget() = 0;
    // The graph's place and size inside the widget, in percent of the widget.
    virtual void SetGraphOffset(const VVector3D& offset) = 0;
    virtual void SetGraphSize(const VVector3D& size) = 0;

    // A new run: the detector; clears the drawing counters and forgets the
    // line-of-sight records taken.
    virtual void SetDetector(const DetectorImageDescription& detector) = 0;
    // The number of pixels of the run's image.
    virtual void SetNumPixels(int count) = 0;
    // The lines of sight of the run's pixels, once per run; the display
    // reads them where it will, off the caller's thread too. True from then
    // until the next SetDetector.
    virtual void TakeRecords(LosDisplayRecords records) = 0;
    virtual bool RecordsTaken() const = 0;
    // A new time index: empty pixel buffers, the colour legend hidden.
    virtual void NewImage() = 0;
    // Pixel `index` (1 .. the number of pixels) has the intensity `value`;
    // the repaint is scheduled, never done at once.
    virtual void ShowPixel(int index, double value) = 0;
    // Refreshes every layer and schedules a repaint.
    virtual void UpdateAll() = 0;
};
