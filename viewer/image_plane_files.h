#pragma once

// The image-plane files of a time step: the detector images (.dti) and the
// optical-depth iso-surfaces (.ods). Both start with "#" header lines (the
// grid of the image plane, then what each pixel's record holds) and then
// hold one record per pixel (line of sight) in line-of-sight order: the
// pixel's image-plane position (cm), further leading fields, its index and
// a list of values that continues on lines of its own when it is long.
// Every field stands at the columns the run writes it to: a pixel index of
// eight digits touches the value before it. A field that does not fill its
// columns, or that is no finite number, marks its record damaged, and the
// message names its line (viewer/fixed_fields.h).
//
// Pixels of a rectangle are numbered column by column, the vertical index
// running fastest; a disk's pixels are its centre, then ring after ring,
// each ring starting at the top and turning anticlockwise.

#include "viewer/result_text.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

struct ImagePlaneGrid {
    bool disk = false;
    int count1 = 0;         // horizontal pixels, or radial pixels of a disk
    int count2 = 0;         // vertical pixels, or angular pixels of a disk (1: one value per ring)
    double spacing1 = 0.0;  // cm: horizontal or radial spacing
    double spacing2 = 0.0;  // cm: vertical spacing (0 for a disk)
    double length1 = 0.0;   // cm: width, or radius of a disk
    double length2 = 0.0;   // cm: height

    // The pixels the grid has; 0 for counts that make no image.
    int PixelCount() const;
};

// One of the values every pixel carries.
struct ImageQuantity {
    QString name;  // "Areal density", "Optical depth at 1500 eV", ...
    QString unit;  // "g/cm^2"; empty for a pure number
};

struct ImagePlaneFile {
    ImagePlaneGrid grid;
    std::vector<ImageQuantity> quantities;
    // Per pixel in line-of-sight order, the image-plane position (cm) as
    // the file gives it.
    std::vector<double> x;
    std::vector<double> y;
    // Per quantity, every pixel's value in line-of-sight order; empty for a
    // quantity that was not read.
    std::vector<std::vector<double>> values;
    // Where the pixels' records stand in the file, for a message about a
    // pixel: every record takes the same number of lines.
    QString path;
    qsizetype firstRecordLine = 0;
    qsizetype linesPerRecord = 1;

    std::size_t PixelCount() const { return x.size(); }
    // "<file>: line 23, the record of pixel 5, <what>", for pixel `pixel`
    // (from 0); "pixel 5 <what>" for an image made of no file.
    QString PixelProblem(std::size_t pixel, const QString& what) const;
};

// The pixels an image view holds at most: more than the set-up pages let a
// detector have (10000 x 10000), and their positions and the values of one
// quantity (24 bytes a pixel) fit a workstation's memory.
constexpr std::int64_t kMostImagePixels = std::int64_t{1} << 27;

enum class ImagePlaneKind {
    // The image-point value (window-integrated intensity), the framing-camera
    // and X-ray diode channels, the areal density, then per plot photon
    // energy the log10 of the emergent intensity and the optical depth, and
    // the schlieren and shadowgraphy values when present.
    DetectorImage,  // .dti
    // Per plot photon energy and iso-surface (the iso-surface running
    // fastest), where along the pixel's line of sight, as a fraction of its
    // length from the detector side, the optical depth seen from the
    // detector reaches the iso-surface's value; -1 where it never does.
    IsoSurfaces,  // .ods
};

// The file's header and every value of its pixels, read line by line as
// they come; none are read from the header. Pixels are kept only when every
// pixel of the grid was read. Of HeaderLines, the header is read only as far
// as its first mebibyte, enough for any header a run writes: the grid and
// quantities when it gives them, a message when it does not; what lies
// beyond is checked when the file is read whole.
FileRead<ImagePlaneFile> ReadDetectorImageFile(const QString& path, ResultPart part = ResultPart::WholeFile);
FileRead<ImagePlaneFile> ReadIsoSurfaceFile(const QString& path, ResultPart part = ResultPart::WholeFile);

// The same for a view of one quantity: the values of that quantity only
// (when the file holds it), ended early when `stop` is set: nullopt then.
std::optional<FileRead<ImagePlaneFile>> ReadImageQuantity(const QString& path, ImagePlaneKind kind,
                                                          std::size_t quantity, const std::atomic<bool>& stop);
