#pragma once

// The cells of a detector image: one polygon per pixel of a rectangular
// detector, or the central polygon and the ring cells of a disk, with their
// vertices normalised to the square [-0.5, 0.5]^2 in which the image-plane
// graph draws.

#include <span>
#include <vector>

// The detector as a run describes it.
struct ImagePlaneDetector {
    int count1 = 0;         // horizontal pixels, or radial pixels of a disk
    int count2 = 0;         // vertical pixels, or angular pixels of a disk
    double spacing1 = 0.0;  // pixel width, or radial spacing
    double spacing2 = 0.0;  // pixel height, or angular spacing
    int shape = 0;          // 0 rectangle, 1 disk
    int symmetric = 0;      // disk: 1 when one value stands for a whole ring

    bool IsDisk() const { return shape == 1; }
    bool IsSymmetricDisk() const { return shape == 1 && symmetric == 1; }
};

// A pixel's position on the image plane, as the graph shows it.
struct ImagePlanePoint {
    double x = 0.0;
    double y = 0.0;
};

class ImagePlaneCells {
public:
    // No cells.
    ImagePlaneCells() = default;

    // The cells of the detector for the pixel positions; none (with a
    // warning naming the numbers) when the counts, the spacings or the
    // positions give no extent to draw in.
    static ImagePlaneCells Build(const ImagePlaneDetector& detector, std::span<const ImagePlanePoint> positions);

    int CellCount() const { return cellCount_; }
    bool IsEmpty() const { return cellCount_ == 0; }
    // x, y, z per vertex.
    const std::vector<double>& Vertices() const { return vertices_; }
    const std::vector<unsigned>& Indices() const { return indices_; }
    // The vertex indices of cell k's polygon, counter-clockwise.
    std::span<const unsigned> Polygon(int cell) const;
    // The area of cell k in normalised units.
    double Area(int cell) const;

private:
    void BuildRectangle(const ImagePlaneDetector& detector, std::span<const ImagePlanePoint> positions);
    void BuildDisk(const ImagePlaneDetector& detector, double ringSpacing);
    void BuildBands(int radii, double ringSpacing);
    void AddVertex(double x, double y);

    std::vector<double> vertices_;
    std::vector<unsigned> indices_;
    int cellCount_ = 0;
    // Corners of cell 0: the central polygon of a disk, else 4.
    int firstCellCorners_ = 4;
};
