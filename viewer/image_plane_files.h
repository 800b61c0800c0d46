#pragma once

// The image-plane files of a time step: the detector images (.dti) and the
// optical-depth iso-surfaces (.ods). Both start with "#" header lines (the
// grid of the image plane, then what each pixel's record holds) and then
// hold one record per pixel (line of sight) in line-of-sight order: the
// pixel's image-plane position (cm), further leading fields, its index and
// a list of values that continues on lines of its own when it is long.
//
// Pixels of a rectangle are numbered column by column, the vertical index
// running fastest; a disk's pixels are its centre, then ring after ring,
// each ring starting at the top and turning anticlockwise.

#include "viewer/result_text.h"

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

struct ImagePixel {
    double x = 0.0;              // cm, as the file gives the image-plane position
    double y = 0.0;              // cm
    std::vector<double> values;  // one per quantity of the file
};

struct ImagePlaneFile {
    ImagePlaneGrid grid;
    std::vector<ImageQuantity> quantities;
    std::vector<ImagePixel> pixels;  // in line-of-sight order

    // Every pixel's value of quantity q, in line-of-sight order.
    std::vector<double> Values(std::size_t q) const;
};

// The image-point value (window-integrated intensity), the framing-camera
// and X-ray diode channels, the areal density, then per plot photon energy
// the log10 of the emergent intensity and the optical depth, and the
// schlieren and shadowgraphy values when present. Pixels are kept only
// when every pixel of the grid was read; none are read from the header.
FileRead<ImagePlaneFile> ReadDetectorImageFile(const QString& path, ResultPart part = ResultPart::WholeFile);

// Per plot photon energy and iso-surface (the iso-surface running fastest),
// where along the pixel's line of sight, as a fraction of its length from
// the detector side, the optical depth seen from the detector reaches the
// iso-surface's value; -1 where it never does.
FileRead<ImagePlaneFile> ReadIsoSurfaceFile(const QString& path, ResultPart part = ResultPart::WholeFile);
