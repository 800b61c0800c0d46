#include "plot/disk_image_pieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Straight pieces a whole turn of a ring's arc is drawn with, at least.
constexpr int kArcSegmentsPerTurn = 96;
// Screen pixels the arc a group of sectors spans at least at its band's
// outer boundary.
constexpr double kLeastGroupPixels = 2.0;
// A group of sectors spans at most a quarter turn.
constexpr int kLeastGroupsPerTurn = 4;
// The most a chord of a lattice step departs from its arc, in pixels.
constexpr double kMostChordDeparture = 0.5;
// Halvings of the lattice step beyond which no screen needs more.
constexpr int kMostRefinements = 24;

long long SegmentsPerSector(int angles)
{
    return std::max(1, (kArcSegmentsPerTurn + angles - 1) / angles);
}

double BoundaryRadius(const DetectorImageGrid& grid, int boundary)
{
    return (boundary + 0.5) * grid.spacing1;
}

// How far a chord across `steps` of a lattice of that many points a turn
// lies inside the arc of that radius.
double ChordDeparture(double radius, long long lattice, long long steps)
{
    const double half = std::numbers::pi * static_cast<double>(steps) / static_cast<double>(lattice);
    return 2 * radius * std::sin(half / 2) * std::sin(half / 2);
}

// The nearest and the farthest distance of the window from the centre.
std::pair<double, double> DistancesOf(const ImagePlaneBounds& window)
{
    const double dx = std::max({0.0, window.xLeast, -window.xMost});
    const double dy = std::max({0.0, window.yLeast, -window.yMost});
    const double fx = std::max(std::abs(window.xLeast), std::abs(window.xMost));
    const double fy = std::max(std::abs(window.yLeast), std::abs(window.yMost));
    return {std::hypot(dx, dy), std::hypot(fx, fy)};
}

// The window widened by a pixel each way, so that rounding loses no piece
// at its edges.
ImagePlaneBounds Widened(const ImagePlaneBounds& window, double pixel)
{
    return {window.xLeast - pixel, window.xMost + pixel, window.yLeast - pixel, window.yMost + pixel};
}

// The angles under which the window, which does not hold the centre, is
// seen from it: least .. most, less than half a turn apart.
std::pair<double, double> AnglesOf(const ImagePlaneBounds& window)
{
    const double middle = std::atan2((window.yLeast + window.yMost) / 2, (window.xLeast + window.xMost) / 2);
    double least = 0.0;
    double most = 0.0;
    for (const double x : {window.xLeast, window.xMost})
        for (const double y : {window.yLeast, window.yMost}) {
            const double turn = std::remainder(std::atan2(y, x) - middle, kTwoPi);
            least = std::min(least, turn);
            most = std::max(most, turn);
        }
    return {middle + least, middle + most};
}

// The sectors a piece of a band spans: groups as many as keep their arc at
// the band's outer boundary two pixels long, a power of two that leaves
// four groups a turn at least.
int SectorsPerPiece(const DetectorImageGrid& grid, int outer, double pixel)
{
    const double arc = kTwoPi * BoundaryRadius(grid, outer) / grid.count2;
    int sectors = 1;
    while (2 * sectors <= grid.count2 / kLeastGroupsPerTurn && sectors * arc < kLeastGroupPixels * pixel)
        sectors *= 2;
    return sectors;
}

// The angles in view: every angle when the window reaches the central disc,
// which is drawn whole.
void PlanAngles(const ImagePlaneBounds& window, double nearest, double centreRadius, DiskPlan& plan)
{
    plan.centreInView = nearest <= centreRadius;
    plan.wholeTurn = plan.centreInView;
    if (plan.wholeTurn)
        return;
    const auto [least, most] = AnglesOf(window);
    const double lattice = static_cast<double>(plan.lattice);
    const double first = std::fmod((least - plan.firstAngle) / kTwoPi * lattice, lattice);
    plan.viewFirst = first < 0.0 ? first + lattice : first;
    plan.viewLast = plan.viewFirst + (most - least) / kTwoPi * lattice;
}

}  // namespace

DiskPlan PlanDiskPieces(const DetectorImageGrid& grid, const ImageView& view)
{
    DiskPlan plan;
    const bool atResolution = view.AtResolution();
    const double pixel = view.PixelLength();
    const ImagePlaneBounds window = Widened(view.window, pixel);
    const auto [nearest, farthest] = DistancesOf(window);
    // The lattice of full detail, made finer for the farthest arc in view.
    long long stepsPerSector = SegmentsPerSector(grid.count2);
    const double farthestArc = std::min(farthest, BoundaryRadius(grid, grid.count1 - 1));
    for (int halvings = 0; atResolution && halvings < kMostRefinements &&
         ChordDeparture(farthestArc, grid.count2 * stepsPerSector, 1) > kMostChordDeparture * pixel;
         ++halvings)
        stepsPerSector *= 2;
    plan.stepsPerSector = stepsPerSector;
    plan.lattice = grid.count2 * stepsPerSector;
    plan.firstAngle = std::numbers::pi / 2 - std::numbers::pi / grid.count2;
    if (atResolution)
        PlanAngles(window, nearest, BoundaryRadius(grid, 0), plan);
    const int ringsPerBand = PixelsDrawnAsOne(atResolution ? pixel : 0.0, grid.spacing1, grid.count1);
    for (int inner = 0; inner < grid.count1 - 1; inner += ringsPerBand) {
        const int outer = std::min(inner + ringsPerBand, grid.count1 - 1);
        if (atResolution && (BoundaryRadius(grid, outer) < nearest || BoundaryRadius(grid, inner) > farthest))
            continue;
        DiskBand band;
        band.inner = inner;
        band.outer = outer;
        // A centre narrower than a pixel is drawn with the rings round it.
        band.firstRing = inner == 0 && ringsPerBand > 1 ? 0 : inner + 1;
        band.sectors = atResolution ? SectorsPerPiece(grid, outer, pixel) : 1;
        band.step = band.sectors > 1 ? band.sectors * stepsPerSector : 1;
        band.perTurn = (plan.lattice + band.step - 1) / band.step;
        plan.bands.push_back(band);
    }
    return plan;
}

std::pair<long long, long long> PiecesInView(const DiskPlan& plan, const DiskBand& band)
{
    if (plan.wholeTurn)
        return {0, band.perTurn};
    const double lattice = static_cast<double>(plan.lattice);
    const auto pieceAt = [&](double position) {
        const double turns = std::floor(position / lattice);
        const double within = std::floor((position - turns * lattice) / static_cast<double>(band.step));
        return static_cast<long long>(turns) * band.perTurn +
            std::min(static_cast<long long>(within), band.perTurn - 1);
    };
    const long long first = pieceAt(plan.viewFirst);
    return {first, std::min(pieceAt(plan.viewLast) + 1, first + band.perTurn)};
}

long long PieceStart(const DiskPlan& plan, long long step, long long piece)
{
    const long long perTurn = (plan.lattice + step - 1) / step;
    return piece / perTurn * plan.lattice + piece % perTurn * step;
}

long long PieceCount(const DiskPlan& plan)
{
    long long pieces = plan.centreInView ? 1 : 0;
    for (const DiskBand& band : plan.bands) {
        const auto [first, last] = PiecesInView(plan, band);
        pieces += last - first;
    }
    return pieces;
}

long long FullDetailPieceCount(const DetectorImageGrid& grid)
{
    return 1 + (grid.count1 - 1LL) * grid.count2 * SegmentsPerSector(grid.count2);
}
