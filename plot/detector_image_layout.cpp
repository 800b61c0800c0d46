#include "plot/detector_image_layout.h"

#include "plot/disk_image_pieces.h"
#include "plot/position_blocks.h"
#include "plot/stand_out_value.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

namespace {

// The most pixels an image may have: as many as an image view holds the
// values of, more than the set-up pages let a detector have (10000 x
// 10000). What a drawing costs is bounded by its cells, not by its pixels;
// a larger count is a corrupt description.
constexpr long long kMostPixels = 1LL << 27;
// More rectangle cells than a drawing holds in reasonable memory; an image
// that needs more is refused rather than drawn.
constexpr long long kMostPolygons = 1LL << 22;
// What a drawing of a disk may take: an eighth of the 700 MB a gigabyte
// leaves beside the results viewer's own 300, for the eight views it keeps.
// What a cell takes, as measured there (the costliest drawing of an
// image): what a view adds for it, shown and painted (800 to 870 bytes in
// views of 10,000 to 144,000 cells). The pixels' values are the reader's,
// held once whatever is drawn.
constexpr long long kMostDiskDrawingBytes = 88LL << 20;
constexpr long long kDiskDrawingBytesPerCell = 870;
// A view whose cells would take more is cut as a screen of half as many
// pixels across would show it, at most this many times.
constexpr int kMostCoarsenings = 16;
// A disk pixel may lie this share of the distance to its nearest neighbour
// away from its place in the pixel order ...
constexpr double kDiskPositionTolerance = 0.1;
// ... and further by the rounding of positions printed to five significant
// digits (half a unit of the fifth digit is 5e-5 of the value; each of the
// two coordinates may be off by that much).
constexpr double kPrintedRelativePrecision = 1e-4;

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A disk's raster may hold this many cells for each polygon (and a few
// thousand whatever the polygons): a view of a band of coarse pieces beside
// one of fine ones spans many slices that few polygons fill.
constexpr long long kRasterCellsPerPolygon = 16;
constexpr long long kRasterCellsAnyway = 1LL << 16;

bool IsPositiveLength(double length)
{
    return length > 0.0 && std::isfinite(length);
}

// False too once `stop` is set.
bool AllFinite(std::span<const ImagePlanePoint> positions, const std::atomic<bool>* stop)
{
    return GoThroughPositions(0, positions.size(), stop, [positions](std::size_t k) {
        return std::isfinite(positions[k].x) && std::isfinite(positions[k].y);
    });
}

ImagePlanePoint Polar(double radius, double angle)
{
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// The distance from a pixel of the ring to its nearest neighbour in the
// order: the next ring, or the next pixel of its own ring.
double NearestNeighbourDistance(const DetectorImageGrid& grid, int ring)
{
    if (grid.count2 < 2 || ring == 0)
        return grid.spacing1;
    return std::min(grid.spacing1, 2 * ring * grid.spacing1 * std::sin(std::numbers::pi / grid.count2));
}

// Whether a drawing holds that many rectangle cells; if not, says so.
bool FitsInDrawing(long long polygons, QString* problem)
{
    if (polygons <= kMostPolygons)
        return true;
    *problem = QStringLiteral("The image needs %1 cells to draw, more than the %2 a drawing holds.")
                   .arg(polygons)
                   .arg(kMostPolygons);
    return false;
}

QString ByteSize(long long bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

bool DiskFitsInDrawing(long long cells)
{
    return cells * kDiskDrawingBytesPerCell <= kMostDiskDrawingBytes;
}

// Says how much a drawing of a disk of that many cells would take.
void RefuseDiskDrawing(long long cells, QString* problem)
{
    *problem = QStringLiteral("The image needs %1 cells to draw, about %2, more than the %3 a drawing may take.")
                   .arg(cells)
                   .arg(ByteSize(cells * kDiskDrawingBytesPerCell), ByteSize(kMostDiskDrawingBytes));
}

// The same view as a screen of half as many pixels across shows it.
ImageView Coarser(const ImageView& view)
{
    return {2 * view.pixelWidth, 2 * view.pixelHeight, view.window};
}

bool Overlap(const ImagePlaneBounds& a, const ImagePlaneBounds& b)
{
    return a.xLeast <= b.xMost && b.xLeast <= a.xMost && a.yLeast <= b.yMost && b.yLeast <= a.yMost;
}

int RingOf(const DetectorImageGrid& grid, std::size_t index)
{
    return index == 0 ? 0 : 1 + static_cast<int>((index - 1) / static_cast<std::size_t>(grid.count2));
}

// The ring spacing the positions give: the least-squares fit of each
// pixel's distance from the centre to its ring number. Positions printed to
// a few digits give it more exactly than a printed spacing does; a disk of
// the centre alone keeps the grid's spacing.
// Not a number once `stop` is set.
double FittedRingSpacing(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                         const std::atomic<bool>* stop)
{
    if (grid.count1 < 2)
        return grid.spacing1;
    double ringTimesRadius = 0.0;
    double ringSquared = 0.0;
    const bool whole = GoThroughPositions(1, positions.size(), stop, [&](std::size_t k) {
        const double ring = RingOf(grid, k);
        ringTimesRadius += ring * std::hypot(positions[k].x, positions[k].y);
        ringSquared += ring * ring;
        return true;
    });
    return whole ? ringTimesRadius / ringSquared : std::numeric_limits<double>::quiet_NaN();
}

// Whether every position is that of its pixel in the disk's order, within
// the tolerance above; false too once `stop` is set.
bool FollowsDiskOrder(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                      const std::atomic<bool>* stop)
{
    return GoThroughPositions(0, positions.size(), stop, [&](std::size_t k) {
        const int ring = RingOf(grid, k);
        const ImagePlanePoint nominal = NominalPixelCentre(grid, static_cast<int>(k));
        const double tolerance = kDiskPositionTolerance * NearestNeighbourDistance(grid, ring) +
            kPrintedRelativePrecision * ring * grid.spacing1;
        return std::hypot(positions[k].x - nominal.x, positions[k].y - nominal.y) <= tolerance;
    });
}

}  // namespace

long long DetectorImageGrid::PixelCount() const
{
    if (count1 < 1 || count2 < 1)
        return 0;
    const long long pixels = disk ? 1 + (count1 - 1LL) * count2 : 1LL * count1 * count2;
    return pixels > kMostPixels ? 0 : pixels;
}

RectanglePlace RectanglePlaceOf(const DetectorImageGrid& grid, int index)
{
    const int rows = std::max(grid.count2, 1);
    return {index / rows, index % rows};
}

ImagePlanePoint NominalPixelCentre(const DetectorImageGrid& grid, int index)
{
    if (!grid.disk) {
        const RectanglePlace place = RectanglePlaceOf(grid, index);
        return {((grid.count1 - 1) / 2.0 - place.column) * grid.spacing1,
                (place.row - (grid.count2 - 1) / 2.0) * grid.spacing2};
    }
    if (index == 0 || grid.count2 < 1)
        return {0.0, 0.0};
    const int ring = 1 + (index - 1) / grid.count2;
    const int angle = (index - 1) % grid.count2;
    return Polar(ring * grid.spacing1, std::numbers::pi / 2 + kTwoPi * angle / grid.count2);
}

double DrawnAspectRatio(double width, double height)
{
    if (!IsPositiveLength(width) || !IsPositiveLength(height))
        return 1.0;
    return std::clamp(width / height, kThinnestImageShare, 1.0 / kThinnestImageShare);
}

ImagePlaneBounds NominalExtent(const DetectorImageGrid& grid)
{
    if (grid.disk) {
        const double radius = (grid.count1 - 0.5) * grid.spacing1;
        return {-radius, radius, -radius, radius};
    }
    const double halfWidth = grid.count1 * grid.spacing1 / 2;
    const double halfHeight = grid.count2 * grid.spacing2 / 2;
    return {-halfWidth, halfWidth, -halfHeight, halfHeight};
}

ImageView ViewOfWhole(const ImagePlaneBounds& extent, double pixels)
{
    const double shape = DrawnAspectRatio(extent.Width(), extent.Height());
    const double across = shape >= 1.0 ? pixels : pixels * shape;
    const double up = shape >= 1.0 ? pixels / shape : pixels;
    if (!IsPositiveLength(extent.Width()) || !IsPositiveLength(extent.Height()))
        return {0.0, 0.0, extent};
    return {extent.Width() / across, extent.Height() / up, extent};
}

int PixelsDrawnAsOne(double pixel, double spacing, int count)
{
    if (!(pixel > 0.0) || !IsPositiveLength(spacing) || count < 1)
        return 1;
    return static_cast<int>(std::clamp(std::ceil(pixel / spacing), 1.0, static_cast<double>(count)));
}

DetectorImageCells DetectorImageCells::Build(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                                             QString* problem)
{
    return Build(grid, positions, ImageView{}, problem);
}

DetectorImageCells DetectorImageCells::Build(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                                             const ImageView& view, QString* problem,
                                             const std::atomic<bool>* stop)
{
    if (positions.empty() || static_cast<long long>(positions.size()) > kMostPixels) {
        *problem = QStringLiteral("The image has %1 pixel positions.").arg(positions.size());
        return DetectorImageCells();
    }
    if (!AllFinite(positions, stop)) {
        if (!IsBuildStopped(stop))
            *problem = QStringLiteral("Some pixel positions of the image are not numbers.");
        return DetectorImageCells();
    }
    if (grid.disk) {
        const std::optional<DetectorImageGrid> fitted = FittedDiskGrid(grid, positions, problem, stop);
        return fitted ? BuildDisk(*fitted, view, problem) : DetectorImageCells();
    }
    DetectorImageCells cells;
    if (!cells.BuildRectangle(grid, positions, view, problem, stop))
        return DetectorImageCells();
    cells.FindBounds();
    return cells;
}

std::span<const unsigned> DetectorImageCells::Polygon(int p) const
{
    if (p < 0 || p >= PolygonCount())
        return {};
    const std::size_t first = polygonStarts_[static_cast<std::size_t>(p)];
    const std::size_t last = polygonStarts_[static_cast<std::size_t>(p) + 1];
    return std::span<const unsigned>(corners_).subspan(first, last - first);
}

PixelBlock DetectorImageCells::PlaceOf(int pixel) const
{
    if (!grid_.disk) {
        const RectanglePlace place = RectanglePlaceOf(grid_, pixel);
        return {place.column, 1, place.row, 1};
    }
    if (pixel == 0)
        return {0, 1, 0, 1};
    return {1 + (pixel - 1) / grid_.count2, 1, (pixel - 1) % grid_.count2, 1};
}

// The polygons come in the order of the blocks they stand for: band after
// band of rings (or columns), and within a band by sector (or row), so that
// those of one pixel lie together. The centre of a disk is in every block
// of ring 0: the central disc's and those of a band of rings drawn with it,
// which come first.
std::pair<int, int> DetectorImageCells::PolygonsOf(int pixel) const
{
    if (pixel < 0 || pixel >= PixelCount())
        return {0, 0};
    const PixelBlock at = PlaceOf(pixel);
    const auto begin = blocks_.begin();
    if (grid_.disk && pixel == 0) {
        const auto last = std::partition_point(begin, blocks_.end(), [](const PixelBlock& b) { return b.major == 0; });
        return {0, static_cast<int>(last - begin)};
    }
    const auto first = std::partition_point(begin, blocks_.end(), [&](const PixelBlock& b) {
        return b.major + b.majors <= at.major || (b.major <= at.major && b.minor + b.minors <= at.minor);
    });
    const auto last = std::partition_point(first, blocks_.end(), [&](const PixelBlock& b) {
        return b.major <= at.major && b.minor <= at.minor;
    });
    return {static_cast<int>(first - begin), static_cast<int>(last - begin)};
}

std::vector<double> DetectorImageCells::PolygonValues(std::span<const double> pixelValues) const
{
    const auto valueOf = [&](long long pixel, StandOutValue& value) {
        if (pixel < static_cast<long long>(pixelValues.size()))
            value.Add(pixelValues[static_cast<std::size_t>(pixel)]);
    };
    StandOutValue whole;
    for (const double value : pixelValues)
        whole.Add(value);
    std::vector<double> values;
    values.reserve(blocks_.size());
    for (std::size_t p = 0; p < blocks_.size(); ++p) {
        // The pieces of one sector stand for the same pixels.
        if (p > 0 && blocks_[p] == blocks_[p - 1]) {
            values.push_back(values.back());
            continue;
        }
        const PixelBlock& b = blocks_[p];
        StandOutValue value;
        for (long long major = b.major; major < b.major + b.majors; ++major) {
            if (grid_.disk && major == 0) {
                valueOf(0, value);
                continue;
            }
            const long long first = grid_.disk ? 1 + (major - 1) * grid_.count2 : major * grid_.count2;
            for (long long minor = b.minor; minor < b.minor + b.minors; ++minor)
                valueOf(first + minor, value);
        }
        values.push_back(value.Value(whole.Mean()));
    }
    return values;
}

void DetectorImageCells::AddBox(const ImagePlaneBounds& box, const PixelBlock& members)
{
    for (const ImagePlanePoint& corner : {ImagePlanePoint{box.xLeast, box.yLeast}, ImagePlanePoint{box.xMost, box.yLeast},
                                          ImagePlanePoint{box.xMost, box.yMost}, ImagePlanePoint{box.xLeast, box.yMost}}) {
        corners_.push_back(static_cast<unsigned>(vertices_.size()));
        vertices_.push_back(corner);
    }
    EndPolygon(members);
}

void DetectorImageCells::EndPolygon(const PixelBlock& members)
{
    polygonStarts_.push_back(static_cast<unsigned>(corners_.size()));
    blocks_.push_back(members);
}

bool DetectorImageCells::BuildRectangle(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                                        const ImageView& view, QString* problem, const std::atomic<bool>* stop)
{
    if (static_cast<long long>(positions.size()) > grid.PixelCount()) {
        *problem = QStringLiteral("The image has %1 pixel positions for a grid of %2 x %3 pixels.")
                       .arg(positions.size())
                       .arg(grid.count1)
                       .arg(grid.count2);
        return false;
    }
    if (!IsPositiveLength(grid.spacing1) || !IsPositiveLength(grid.spacing2)) {
        *problem = QStringLiteral("The image's pixel spacings %1 x %2 cm give its pixels no size.")
                       .arg(grid.spacing1)
                       .arg(grid.spacing2);
        return false;
    }
    grid_ = grid;
    pixelCount_ = static_cast<int>(positions.size());
    const int columnsAsOne = PixelsDrawnAsOne(view.pixelWidth, grid.spacing1, grid.count1);
    const int rowsAsOne = PixelsDrawnAsOne(view.pixelHeight, grid.spacing2, grid.count2);
    const long long columns = (grid.count1 + columnsAsOne - 1) / columnsAsOne;
    const long long rows = (grid.count2 + rowsAsOne - 1) / rowsAsOne;
    if (!FitsInDrawing(std::min(columns * rows, static_cast<long long>(positions.size())), problem))
        return false;
    const double w = grid.spacing1 / 2;
    const double h = grid.spacing2 / 2;
    for (int column = 0; column < grid.count1; column += columnsAsOne)
        for (int row = 0; row < grid.count2; row += rowsAsOne) {
            // A block may stand for many pixels: the stop is looked at, and
            // the block's positions metered, before each.
            if (IsBuildStopped(stop))
                return false;
            const PixelBlock members{column, std::min(columnsAsOne, grid.count1 - column), row,
                                     std::min(rowsAsOne, grid.count2 - row)};
            MeterPositionBlock(static_cast<std::size_t>(members.majors) * static_cast<std::size_t>(members.minors),
                               stop);
            // The boxes round the positions of the block's pixels that the
            // image has.
            ImagePlaneBounds box{kInfinity, -kInfinity, kInfinity, -kInfinity};
            for (int c = members.major; c < members.major + members.majors; ++c)
                for (int r = members.minor; r < members.minor + members.minors; ++r) {
                    const std::size_t k = static_cast<std::size_t>(c) * static_cast<std::size_t>(grid.count2) +
                        static_cast<std::size_t>(r);
                    if (k >= positions.size())
                        continue;
                    box = {std::min(box.xLeast, positions[k].x - w), std::max(box.xMost, positions[k].x + w),
                           std::min(box.yLeast, positions[k].y - h), std::max(box.yMost, positions[k].y + h)};
                }
            if (box.xLeast <= box.xMost && (!view.AtResolution() || Overlap(box, view.window)))
                AddBox(box, members);
        }
    return true;
}

std::optional<DetectorImageGrid> FittedDiskGrid(const DetectorImageGrid& grid,
                                                std::span<const ImagePlanePoint> positions, QString* problem,
                                                const std::atomic<bool>* stop)
{
    DetectorImageGrid fitted = grid;
    if (grid.PixelCount() == static_cast<long long>(positions.size())) {
        fitted.spacing1 = FittedRingSpacing(grid, positions, stop);
        if (IsPositiveLength(fitted.spacing1) && FollowsDiskOrder(fitted, positions, stop))
            return fitted;
    }
    if (IsBuildStopped(stop))
        return std::nullopt;
    *problem = QStringLiteral("The pixel positions do not form the rings of a disk image of %1 radii.").arg(grid.count1);
    return std::nullopt;
}

int DiskPixelAt(const DetectorImageGrid& fitted, const ImagePlanePoint& point)
{
    if (fitted.count1 < 1 || fitted.count2 < 1 || !IsPositiveLength(fitted.spacing1))
        return -1;
    const double ring = std::round(std::hypot(point.x, point.y) / fitted.spacing1);
    if (!(ring < fitted.count1))
        return -1;
    if (ring == 0.0)
        return 0;
    // Sector m is centred on the angle pi/2 + 2 pi m / A.
    const double turns = (std::atan2(point.y, point.x) - std::numbers::pi / 2) / kTwoPi;
    const long long sector = std::llround((turns - std::floor(turns)) * fitted.count2) % fitted.count2;
    return 1 + (static_cast<int>(ring) - 1) * fitted.count2 + static_cast<int>(sector);
}

// Builds the pieces of a plan into the cells: the points of each drawn
// boundary once, then the central disc and band after band, each piece
// standing for the pixels of its band's rings in its sector or group.
class DetectorImageCells::DiskPieceBuilder {
public:
    DiskPieceBuilder(DetectorImageCells& cells, const DetectorImageGrid& grid, const DiskPlan& plan)
        : cells_(cells), grid_(grid), plan_(plan)
    {
    }

    void Build()
    {
        const long long pieces = PieceCount(plan_);
        cells_.polygonStarts_.reserve(static_cast<std::size_t>(pieces) + 1);
        cells_.blocks_.reserve(static_cast<std::size_t>(pieces));
        cells_.corners_.reserve(4 * static_cast<std::size_t>(pieces));
        cells_.vertices_.reserve(static_cast<std::size_t>(pieces) + 1);
        placed_.reserve(static_cast<std::size_t>(pieces));
        const long long centreStep = plan_.bands.empty() ? 1 : plan_.bands.front().step;
        if (!plan_.bands.empty())
            MakeBoundary(plan_.bands.front().inner, plan_.bands.front(), centreStep);
        else if (plan_.centreInView)
            MakeBoundary(0, DiskBand{}, centreStep);
        if (plan_.centreInView)
            AddCentre();
        for (std::size_t b = 0; b < plan_.bands.size(); ++b) {
            const DiskBand& band = plan_.bands[b];
            MakeBoundary(band.outer, band, b + 1 < plan_.bands.size() ? plan_.bands[b + 1].step : band.step);
            AddBand(band, boundaries_[b], boundaries_[b + 1], static_cast<int>(b) + (plan_.centreInView ? 1 : 0));
        }
    }

    // The pieces built as a raster: the centre's row, then a row a band;
    // columns as wide as every piece's ends and the turn's allow, over the
    // positions the pieces span (a turn's last piece may be the shorter).
    std::shared_ptr<const DiskCellRaster> Raster() const
    {
        auto raster = std::make_shared<DiskCellRaster>();
        if (plan_.centreInView)
            raster->radii.push_back(0.0);
        const int firstBoundary = plan_.bands.empty() ? 0 : plan_.bands.front().inner;
        raster->radii.push_back((firstBoundary + 0.5) * grid_.spacing1);
        // A centre alone is drawn a lattice step a slice, as its polygon is.
        long long step = plan_.bands.empty() ? 1 : plan_.lattice;
        int boundary = firstBoundary;
        for (const DiskBand& band : plan_.bands) {
            if (band.inner != boundary)
                return nullptr;
            boundary = band.outer;
            raster->radii.push_back((boundary + 0.5) * grid_.spacing1);
            step = std::gcd(step, band.step);
        }
        long long from = plan_.wholeTurn ? 0 : std::numeric_limits<long long>::max();
        long long to = plan_.wholeTurn ? plan_.lattice : 0;
        for (const PlacedPiece& piece : placed_) {
            from = std::min(from, piece.from);
            to = std::max(to, piece.to);
        }
        const long long columns = (to - from) / step;
        const long long cells = columns * raster->Rows();
        if (columns <= 0 || cells > std::max(kRasterCellsAnyway, kRasterCellsPerPolygon * cells_.PolygonCount()))
            return nullptr;
        raster->columns = static_cast<int>(columns);
        raster->firstAngle = plan_.firstAngle + kTwoPi * static_cast<double>(from) / static_cast<double>(plan_.lattice);
        raster->sliceAngle = kTwoPi * static_cast<double>(step) / static_cast<double>(plan_.lattice);
        raster->pieces.assign(static_cast<std::size_t>(cells), DiskCellRaster::kNoPiece);
        if (plan_.centreInView)
            std::fill_n(raster->pieces.begin(), columns, 0);
        for (const PlacedPiece& piece : placed_) {
            const auto row = raster->pieces.begin() + piece.row * columns;
            std::fill(row + (piece.from - from) / step, row + (piece.to - from) / step, piece.polygon);
        }
        return raster;
    }

private:
    // Where a band's piece lies: its raster row and lattice positions.
    struct PlacedPiece {
        int polygon = 0;
        long long row = 0;
        long long from = 0;
        long long to = 0;
    };

    // The points of a drawn boundary: every lattice position a multiple of
    // step a turn (perTurn of them), those from point `first` on (counted
    // as pieces are) when not the whole turn.
    struct Boundary {
        long long step = 1;
        long long perTurn = 1;
        long long first = 0;
        unsigned base = 0;
    };

    long long PointOf(const Boundary& boundary, long long position) const
    {
        return position / plan_.lattice * boundary.perTurn + position % plan_.lattice / boundary.step;
    }

    unsigned Vertex(const Boundary& boundary, long long position) const
    {
        const long long point = PointOf(boundary, position);
        const long long offset = plan_.wholeTurn ? point % boundary.perTurn : point - boundary.first;
        return boundary.base + static_cast<unsigned>(offset);
    }

    // The points of boundary b of that step that the pieces of `band`, the
    // coarser of the bands beside it, reach.
    void MakeBoundary(int b, const DiskBand& band, long long step)
    {
        Boundary boundary;
        boundary.step = step;
        boundary.perTurn = (plan_.lattice + step - 1) / step;
        boundary.base = static_cast<unsigned>(cells_.vertices_.size());
        long long last = boundary.perTurn - 1;
        if (!plan_.wholeTurn) {
            const auto [firstPiece, lastPiece] = PiecesInView(plan_, band);
            boundary.first = PointOf(boundary, PieceStart(plan_, band.step, firstPiece));
            last = PointOf(boundary, PieceStart(plan_, band.step, lastPiece));
        }
        const double radius = (b + 0.5) * grid_.spacing1;
        for (long long point = boundary.first; point <= last; ++point) {
            const long long position = point % boundary.perTurn * step;
            cells_.vertices_.push_back(Polar(radius, plan_.firstAngle + kTwoPi * static_cast<double>(position) /
                                                         static_cast<double>(plan_.lattice)));
        }
        boundaries_.push_back(boundary);
    }

    // One polygon on the innermost boundary, where the first ring's pieces
    // have their inner corners, so that the two meet without gaps.
    void AddCentre()
    {
        const Boundary& boundary = boundaries_.front();
        for (long long point = 0; point < boundary.perTurn; ++point)
            cells_.corners_.push_back(boundary.base + static_cast<unsigned>(point));
        cells_.EndPolygon(PixelBlock{});
    }

    // The band's pieces in view, in the order of their sectors: those past
    // the end of the turn are its first.
    void AddBand(const DiskBand& band, const Boundary& inner, const Boundary& outer, int row)
    {
        const auto [first, last] = PiecesInView(plan_, band);
        for (long long piece = band.perTurn; piece < last; ++piece)
            AddPiece(band, inner, outer, piece, row);
        for (long long piece = first; piece < std::min(last, band.perTurn); ++piece)
            AddPiece(band, inner, outer, piece, row);
    }

    // A chord on the inner boundary, the outer boundary's points along it.
    void AddPiece(const DiskBand& band, const Boundary& inner, const Boundary& outer, long long piece, int row)
    {
        const long long from = PieceStart(plan_, band.step, piece);
        const long long to = PieceStart(plan_, band.step, piece + 1);
        placed_.push_back({cells_.PolygonCount(), row, from, to});
        cells_.corners_.push_back(Vertex(inner, from));
        for (long long position = from; position < to; position += outer.step)
            cells_.corners_.push_back(Vertex(outer, position));
        cells_.corners_.push_back(Vertex(outer, to));
        cells_.corners_.push_back(Vertex(inner, to));
        cells_.EndPolygon(MembersOf(band, from % plan_.lattice));
    }

    // The pixels of the band's rings in the sector, or the group of
    // sectors, that starts at that lattice position.
    PixelBlock MembersOf(const DiskBand& band, long long start) const
    {
        const int first = static_cast<int>(start / plan_.stepsPerSector);
        return {band.firstRing, band.outer - band.firstRing + 1, first, std::min(band.sectors, grid_.count2 - first)};
    }

    DetectorImageCells& cells_;
    const DetectorImageGrid& grid_;
    const DiskPlan& plan_;
    std::vector<Boundary> boundaries_;  // inside the first band, then outside each
    std::vector<PlacedPiece> placed_;
};

DetectorImageCells DetectorImageCells::BuildDisk(const DetectorImageGrid& fitted, const ImageView& view,
                                                 QString* problem)
{
    if (!view.AtResolution() && !DiskFitsInDrawing(FullDetailPieceCount(fitted))) {
        RefuseDiskDrawing(FullDetailPieceCount(fitted), problem);
        return DetectorImageCells();
    }
    ImageView seen = view;
    DiskPlan plan = PlanDiskPieces(fitted, seen);
    for (int coarsened = 0; seen.AtResolution() && coarsened < kMostCoarsenings && !DiskFitsInDrawing(PieceCount(plan));
         ++coarsened) {
        seen = Coarser(seen);
        plan = PlanDiskPieces(fitted, seen);
    }
    if (!DiskFitsInDrawing(PieceCount(plan))) {
        RefuseDiskDrawing(PieceCount(plan), problem);
        return DetectorImageCells();
    }
    DetectorImageCells cells;
    cells.grid_ = fitted;
    cells.pixelCount_ = static_cast<int>(fitted.PixelCount());
    DiskPieceBuilder builder(cells, fitted, plan);
    builder.Build();
    cells.raster_ = builder.Raster();
    cells.FindBounds();
    return cells;
}

void DetectorImageCells::FindBounds()
{
    if (vertices_.empty())
        return;
    const auto [xLeast, xMost] = std::minmax_element(vertices_.begin(), vertices_.end(),
                                                     [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [yLeast, yMost] = std::minmax_element(vertices_.begin(), vertices_.end(),
                                                     [](const auto& a, const auto& b) { return a.y < b.y; });
    bounds_ = {xLeast->x, xMost->x, yLeast->y, yMost->y};
}
