#pragma once

// The cells in which the viewer hands an image or a space-resolved spectrum
// to the plotting library's contour plot: one cell per value, centred on
// the value's position, so that a line-out through the plot reads the file's
// own values.
//
// Images are shown as the run's progress monitor shows them, seen from the
// front of the detector: the horizontal image-plane coordinate of the files
// is mirrored. The horizontal space-resolved spectrum takes the same
// mirrored position, so that its strips line up with the image.

#include "viewer/image_plane_files.h"
#include "viewer/spectrum_files.h"

#include <QString>

#include <optional>
#include <vector>

// A rectilinear grid of cells: the cell edges in each direction, ascending,
// and one value per cell, the x index running fastest.
struct CellGrid {
    std::vector<double> xEdges;
    std::vector<double> yEdges;
    std::vector<double> values;

    std::size_t Columns() const { return xEdges.size() - 1; }
    std::size_t Rows() const { return yEdges.size() - 1; }
    // The mean of the cells around each node (x fastest), for the library's
    // smooth shading.
    std::vector<double> NodeMeans() const;
};

// A rectangular detector's image of one quantity; nullopt, with a message,
// when the pixel positions do not form the grid that the header gives.
std::optional<CellGrid> RectangleImageCells(const ImagePlaneFile& image, std::size_t quantity, QString* problem);

// A disk detector's image of one quantity as the plotting library's polar
// profile: the ring radii (cm) from the centre out, and the values per angle
// (the centre first, then per angle from the top the values of ring 1, 2,
// ...), with the number of angles (1 when one value stands for a ring).
struct DiskProfile {
    std::vector<double> radii;
    std::vector<double> values;
    int angles = 1;
    // The angle (radians) of the first angle's pixels on the shown image.
    static constexpr double kFirstAngle = 1.5707963268;
};
std::optional<DiskProfile> DiskImageProfile(const ImagePlaneFile& image, std::size_t quantity, QString* problem);

// Photon energy (x) against position (y); the positions of horizontal
// strips are mirrored as the image's are.
std::optional<CellGrid> ResolvedSpectrumCells(const ResolvedSpectrum& spectrum, bool mirrored, QString* problem);
