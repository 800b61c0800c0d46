// A curve of many points drawn from an image of its segments picks and
// draws its symbols through the grid of where its points lie among the
// pixels: the same pick as the select pass through every point, reading
// only the points about the pointer, and the same picture of symbols as
// every point's symbol at its pixel's middle.

#include "plot/axis.h"
#include "plot/curve_image.h"
#include "plot/curve_point_grid.h"
#include "plot/curve_resolution.h"
#include "plot/symbol_geometry.h"
#include "plot/selected_item.h"
#include "tests/plot/render/line_graph_fixture.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace didevod::test;

// Both axes run from kLeast to kMost over the fixture's axes box of 280
// pixels (x 60 to 340, y 320 to 40 from the top); the grid has kCells
// cells across and up.
constexpr double kLeast = 1.0;
constexpr double kMost = 257.0;
constexpr int kCells = 256;
constexpr int kBoxLeft = 60;
constexpr int kBoxBottom = 320;
constexpr int kBoxPixels = 280;
// Axes from kLeast to here: a unit a pixel of the box.
constexpr double kFrameMost = kLeast + kBoxPixels;

struct Points {
    std::vector<double> x;
    std::vector<double> y;

    void Add(double px, double py)
    {
        x.push_back(px);
        y.push_back(py);
    }
    void Break() { Add(kMissingValue, kMissingValue); }
};

// A scatter over the left half of the box, then, each alone between
// breaks: a lone point, a segment of two, three points on one spot, and a
// point just beyond the axes' greatest x.
Points PickedCurve()
{
    Points points;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> across(kLeast, 129.0);
    std::uniform_real_distribution<double> up(kLeast, kMost);
    for (int i = 0; i < 60'000; ++i)
        points.Add(across(random), up(random));
    points.Break();
    points.Add(180.25, 60.25);
    points.Break();
    points.Add(200.5, 200.5);
    points.Add(250.5, 200.5);
    for (int i = 0; i < 3; ++i) {
        points.Break();
        points.Add(150.5, 150.5);
    }
    points.Break();
    points.Add(kMost + 0.4, 100.5);
    return points;
}

// One look of the symbols: kinds 0 to 3 filled, 4 to 7 their outlines, 8
// and 9 of lines; the outlines and lines in the curve's width.
struct SymbolCase {
    int kind;
    int size;
    float width;
    QColor colour;
};

CurveResolution GridResolution(bool logarithmic)
{
    return CurveResolution{kCells, kLeast, kMost, logarithmic, kCells, kLeast, kMost, logarithmic};
}

class CurvePointGridGraph : public LineGraphFixture {
protected:
    void ShowOnly(VPlotData* plot, bool logarithmic, double most = kMost)
    {
        up->SetVisible(false, false);
        down->SetVisible(false, false);
        Layer()->AddLinePlot(plot, Qt::black, false, false, false, false);
        plot->SetVisible(true, false);
        for (int axis = 0; axis < 2; ++axis) {
            Layer()->GetAxis(axis)->SetScaleType(logarithmic ? 1 : 0, false);
            Layer()->GetAxis(axis)->GetAxisData().SetMin(kLeast);
            Layer()->GetAxis(axis)->GetAxisData().SetMax(most);
        }
        graph->UpdateAll();
    }

    // The pixel of a value along the box, as an axis of that kind places it.
    static int PixelAlong(double value, bool logarithmic)
    {
        const auto position = [logarithmic](double v) { return logarithmic ? std::log10(v) : v; };
        return int(std::lround((position(value) - position(kLeast)) / (position(kMost) - position(kLeast)) *
                               kBoxPixels));
    }
    static QPoint PixelOf(double x, double y, bool logarithmic)
    {
        return QPoint(kBoxLeft + PixelAlong(x, logarithmic), kBoxBottom - PixelAlong(y, logarithmic));
    }

    // The plot's symbols in the look, drawn alone: by the grid once their
    // stamping (started by the first paint of a new look, off the window's
    // thread) has handed them over, or through every point.
    QImage SymbolsAlone(VPlotData* plot, const SymbolCase& look)
    {
        plot->SetSymbolsShown(true, false);
        plot->SetSymbolKind(look.kind);
        plot->SetSymbolSize(float(look.size), false);
        plot->SetWidth(look.width, false);
        ShowOnly(plot, false, kFrameMost);
        plot->SetColor(look.colour, false);
        static_cast<void>(Grab());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !plot->StampingSymbols(); }, 60'000));
        const QImage picture = Grab();
        plot->SetVisible(false, false);
        return picture;
    }

    // The symbols of `cut`, a curve cut to `cutVertices` points with the
    // grid of its points, are made on the window's thread as one symbol and
    // stamped from the grid, reading the line's points alone, and are the
    // picture of those of `everyPoint` (at least `leastInked` pixels).
    void ExpectCutSymbolsAsEveryPointsSymbols(VPlotData* cut, VPlotData* everyPoint, const SymbolCase& look,
                                              int cutVertices, int leastInked);

    // What a press there picks (the graph's record of it is shared by its
    // copies, so the values are taken).
    struct Pick {
        int kind;
        int a;
        int b;
        int GetKind() const { return kind; }
        int GetA() const { return a; }
        int GetB() const { return b; }
    };
    Pick PickAt(const QPoint& at)
    {
        PressAt(graph.get(), at);
        ReleaseAt(graph.get(), at);
        const SelectedItem& item = graph->GetSelectedItem();
        return {item.GetKind(), item.GetA(), item.GetB()};
    }
};

TEST_F(CurvePointGridGraph, AGridPickNamesThePointThePassThroughEveryPointNames)
{
    const Points points = PickedCurve();
    const int count = int(points.x.size());
    for (const bool logarithmic : {false, true}) {
        SCOPED_TRACE(logarithmic ? "logarithmic axes" : "linear axes");
        PointsDrawn<int> drawn = DrawnPointsAtResolution(points.x, points.y, GridResolution(logarithmic));
        ASSERT_NE(drawn.image, nullptr) << "the scatter is drawn from its image";
        ASSERT_NE(drawn.grid, nullptr);
        auto* plot = new VPlotData("scatter", DoubleArray(points.x), DoubleArray(points.y), graph.get());
        ShowOnly(plot, logarithmic);
        const QPoint lone = PixelOf(180.25, 60.25, logarithmic);
        const QPoint segmentStart = PixelOf(200.5, 200.5, logarithmic);
        const QPoint segmentEnd = PixelOf(250.5, 200.5, logarithmic);
        std::vector<QPoint> clicks = {
            lone,
            lone + QPoint(1, -1),                    // near misses, onto the window's edges and past them
            lone + QPoint(2, 0),
            lone + QPoint(0, 2),
            lone + QPoint(-2, -2),
            lone + QPoint(3, 0),
            (segmentStart + segmentEnd) / 2,          // between two points, on their segment
            PixelOf(150.5, 150.5, logarithmic),       // three points on one spot
            PixelOf(240.0, 240.0, logarithmic),       // nothing
            PixelOf(kMost, 100.5, logarithmic),       // the point beyond the axis, at the box's edge
            PixelOf(kMost, 100.5, logarithmic) + QPoint(2, 0),
            QPoint(20, 20),                           // outside the box
        };
        // Throughout the scatter, a pixel in seven each way.
        for (int column = kBoxLeft - 2; column < kBoxLeft + kBoxPixels / 2 + 4; column += 7)
            for (int row = kBoxBottom + 2; row > kBoxBottom - kBoxPixels - 4; row -= 7)
                clicks.push_back(QPoint(column, row));
        int pointsPicked = 0;
        for (const QPoint& at : clicks) {
            plot->SetDrawnPoints({}, {}, drawn.image);
            const Pick everyPoint = PickAt(at);
            const std::int64_t readThroughEveryPoint = plot->GetPointsLastPickRead();
            plot->SetDrawnPoints({}, {}, drawn.image, drawn.grid);
            const Pick byGrid = PickAt(at);
            // The point, exactly; a hit on the line alone is told from the
            // image's pixels, not its segments, and may differ by a pixel.
            EXPECT_EQ(byGrid.GetB(), everyPoint.GetB()) << at.x() << ", " << at.y();
            if (everyPoint.GetB() >= 0) {
                EXPECT_EQ(byGrid.GetKind(), everyPoint.GetKind()) << at.x() << ", " << at.y();
                EXPECT_EQ(byGrid.GetA(), everyPoint.GetA()) << at.x() << ", " << at.y();
            }
            EXPECT_EQ(readThroughEveryPoint, count);
            EXPECT_LE(plot->GetPointsLastPickRead(), 500) << at.x() << ", " << at.y();
            pointsPicked += byGrid.GetKind() == 3 && byGrid.GetB() >= 0 ? 1 : 0;
        }
        // The cases hold what they are meant to.
        EXPECT_EQ(PickAt(lone).GetB(), 60'001);
        EXPECT_EQ(PickAt((segmentStart + segmentEnd) / 2).GetB(), -1);
        EXPECT_EQ(PickAt((segmentStart + segmentEnd) / 2).GetKind(), 3);
        EXPECT_EQ(PickAt(PixelOf(150.5, 150.5, logarithmic)).GetB(), count - 3) << "the last of the three";
        EXPECT_EQ(PickAt(PixelOf(kMost, 100.5, logarithmic)).GetB(), -1) << "hidden by the axis range";
        EXPECT_GT(pointsPicked, int(clicks.size()) / 2);
        plot->SetVisible(false, false);
    }
}

std::vector<SymbolCase> SymbolCases()
{
    const QColor colours[] = {Qt::black, QColor(200, 30, 40), QColor(20, 90, 220)};
    std::vector<SymbolCase> cases;
    for (int kind = 0; kind < 10; ++kind) {
        int look = kind;
        for (const int size : {3, 4, 7, 12}) {
            cases.push_back({kind, size, look % 3 == 2 ? 3.0f : float(1 + look % 2), colours[look % 3]});
            ++look;
        }
    }
    return cases;
}

// How a picture of symbols drawn by the grid differs from the one drawn
// through every point.
struct SymbolPictures {
    int differ = 0;             // pixels that differ inside the box, or well outside it
    int differNearAnEdge = 0;   // pixels that differ about the box's edges
    int inked = 0;              // pixels of the grid's picture in the symbols' colour
};

// The shapes the box's edges cut are clipped by GL in the picture drawn
// through every point, which may round a pixel whose middle lies on a
// shape's edge either way there (a stroked outline is more triangles, so
// more edges: up to 15 such pixels seen).
SymbolPictures CompareSymbolPictures(const QImage& ofGrid, const QImage& ofEveryPoint, const SymbolCase& look)
{
    const int reach = look.size + int(look.width) + 1;
    const auto nearAnEdge = [reach](int column, int row) {
        const int inside = std::min({column - kBoxLeft, kBoxLeft + kBoxPixels - 1 - column,
                                     row - (kBoxBottom - kBoxPixels), kBoxBottom - 1 - row});
        return inside >= -reach && inside <= reach;
    };
    SymbolPictures pictures;
    for (int row = 0; row < ofGrid.height(); ++row) {
        for (int column = 0; column < ofGrid.width(); ++column) {
            const bool same = ofGrid.pixel(column, row) == ofEveryPoint.pixel(column, row);
            (nearAnEdge(column, row) ? pictures.differNearAnEdge : pictures.differ) += same ? 0 : 1;
            pictures.inked += ofGrid.pixel(column, row) == look.colour.rgb() ? 1 : 0;
        }
    }
    return pictures;
}

void CurvePointGridGraph::ExpectCutSymbolsAsEveryPointsSymbols(VPlotData* cut, VPlotData* everyPoint,
                                                               const SymbolCase& look, int cutVertices, int leastInked)
{
    SymbolBatch oneSymbol;
    AppendSymbol(oneSymbol, SymbolShape{look.kind, look.size, look.width}, 0.01, 0.01, 0.0, 0.0);
    const std::uint64_t verticesBefore = SymbolVerticesMadeOnThisThread();
    const QImage ofCut = SymbolsAlone(cut, look);
    EXPECT_LE(SymbolVerticesMadeOnThisThread() - verticesBefore, oneSymbol.triangles.size() / 2)
        << "one symbol made on the window's thread, the rest stamped";
    EXPECT_EQ(cut->GetPointsLastPaintRead(), cutVertices) << "the line's points alone";
    const QImage ofEveryPoint = SymbolsAlone(everyPoint, look);

    const SymbolPictures pictures = CompareSymbolPictures(ofCut, ofEveryPoint, look);
    EXPECT_EQ(pictures.differ, 0);
    EXPECT_LE(pictures.differNearAnEdge, 16);
    EXPECT_GT(pictures.inked, leastInked) << "the symbols are drawn";
}

// Every point moved to the middle of its cell, a pixel of the box.
Points AtCellMiddles(const Points& points)
{
    Points atMiddles;
    const auto middle = [](double value) { return std::floor(value - kLeast) + kLeast + 0.5; };
    for (std::size_t i = 0; i < points.x.size(); ++i)
        atMiddles.Add(middle(points.x[i]), middle(points.y[i]));
    return atMiddles;
}

TEST_F(CurvePointGridGraph, ASymbolAPixelDrawsThePictureOfEverySymbolAtItsPixelsMiddle)
{
    // Clusters and lone points, some beyond the box by less than a symbol
    // and some far beyond; a cell a pixel of the box, as a graph's own
    // resolution makes it.
    Points points;
    std::mt19937 random(3);
    std::normal_distribution<double> spread(0.0, 6.0);
    std::uniform_real_distribution<double> anywhere(kLeast - 30.0, kFrameMost + 30.0);
    const double middles[][2] = {{40.0, 50.0}, {140.0, 140.0}, {270.0, 5.0}, {3.0, 275.0}};
    for (const auto& middle : middles)
        for (int i = 0; i < 3000; ++i)
            points.Add(middle[0] + spread(random), middle[1] + spread(random));
    for (int i = 0; i < 400; ++i)
        points.Add(anywhere(random), anywhere(random));
    const AxisFrame frame{kLeast, kFrameMost, false};
    const std::shared_ptr<const CurvePointGrid> grid =
        MakeCurvePointGrid(points.x, points.y, frame, frame, kBoxPixels, kBoxPixels, 1, false);
    ASSERT_FALSE(grid->everyPointInACell);
    const auto occupied = std::count(grid->occupied.begin(), grid->occupied.end(), 1);
    ASSERT_GT(occupied, 2000) << "many symbols, each more vertices than one symbol has";
    const auto image = std::make_shared<const CurveImage>(
        ClearCurveImage(CurveImageFrame{kLeast, kFrameMost, kLeast, kFrameMost, kBoxPixels, kBoxPixels}));
    const Points atMiddles = AtCellMiddles(points);

    // One name, for one legend.
    auto* byGrid = new VPlotData("points", DoubleArray(points.x), DoubleArray(points.y), graph.get());
    auto* everyPoint = new VPlotData("points", DoubleArray(atMiddles.x), DoubleArray(atMiddles.y), graph.get());
    byGrid->SetDrawnPoints({}, {}, image, grid);
    everyPoint->SetDrawnPoints({}, {}, image);
    for (const SymbolCase& look : SymbolCases()) {
        SCOPED_TRACE(testing::Message() << "kind " << look.kind << ", size " << look.size << ", width " << look.width
                                        << ", " << look.colour.name().toStdString());
        SymbolBatch oneSymbol;
        AppendSymbol(oneSymbol, SymbolShape{look.kind, look.size, look.width}, 0.01, 0.01, 0.0, 0.0);
        const std::uint64_t verticesBefore = SymbolVerticesMadeOnThisThread();
        const QImage ofGrid = SymbolsAlone(byGrid, look);
        // Every kind is stamped: the window's thread makes one symbol's
        // shape at most, however many cells are occupied.
        EXPECT_LE(SymbolVerticesMadeOnThisThread() - verticesBefore, oneSymbol.triangles.size() / 2);
        ASSERT_NE(byGrid->GetStampedSymbols(), nullptr);
        EXPECT_NE(byGrid->GetStampedSymbols()->madeOn, std::this_thread::get_id());
        EXPECT_EQ(byGrid->GetPointsLastPaintRead(), 0) << "the symbols read no point";
        const QImage ofEveryPoint = SymbolsAlone(everyPoint, look);
        EXPECT_EQ(everyPoint->GetPointsLastPaintRead(), int(points.x.size()));

        const SymbolPictures pictures = CompareSymbolPictures(ofGrid, ofEveryPoint, look);
        EXPECT_EQ(pictures.differ, 0);
        EXPECT_LE(pictures.differNearAnEdge, 16);
        EXPECT_GT(pictures.inked, 2000) << "the symbols are drawn";
    }
}

// A curve of many points a pixel column, rising across the box with its y
// scattered about a wave: cut to the points that make its line, each
// column's first, last, least and greatest, while every point has its
// symbol.
Points RisingBand(int count)
{
    Points points;
    std::mt19937 random(17);
    std::normal_distribution<double> spread(0.0, 9.0);
    for (int i = 0; i < count; ++i) {
        const double x = kLeast + 2.0 + (kBoxPixels - 4.0) * i / count;
        points.Add(x, 140.0 + 90.0 * std::sin(x / 40.0) + spread(random));
    }
    return points;
}

TEST_F(CurvePointGridGraph, ACutCurvesSymbolsAreThePictureOfEveryPointsSymbolReadingOnlyItsCut)
{
    const Points points = RisingBand(100'000);
    const CurveResolution atTheBoxsPixels{kBoxPixels, kLeast, kFrameMost, false, kBoxPixels, kLeast, kFrameMost, false};
    PointsDrawn<int> drawn = DrawnPointsAtResolution(points.x, points.y, atTheBoxsPixels);
    ASSERT_EQ(drawn.image, nullptr) << "the curve is drawn through its points";
    ASSERT_FALSE(drawn.points.empty()) << "and cut";
    ASSERT_LT(drawn.points.size(), points.x.size() / 20);
    ASSERT_NE(drawn.grid, nullptr) << "the cut tells where every point lies";
    const Points atMiddles = AtCellMiddles(points);
    auto* cut = new VPlotData("band", DoubleArray(points.x), DoubleArray(points.y), graph.get());
    auto* everyPoint = new VPlotData("band", DoubleArray(atMiddles.x), DoubleArray(atMiddles.y), graph.get());
    const int cutVertices = int(drawn.points.size() + drawn.breaks.size());
    cut->SetDrawnPoints(std::move(drawn.points), std::move(drawn.breaks), nullptr, std::move(drawn.grid));
    // The symbols alone: neither curve draws its line.
    for (VPlotData* plot : {cut, everyPoint})
        plot->SetPenStyle(int(Qt::NoPen), false);
    const std::vector<SymbolCase> looks = {{0, 4, 1.0f, Qt::black},
                                           {4, 7, 2.0f, QColor(200, 30, 40)},
                                           {9, 12, 3.0f, QColor(20, 90, 220)}};
    for (const SymbolCase& look : looks) {
        SCOPED_TRACE(testing::Message() << "kind " << look.kind << ", size " << look.size);
        ExpectCutSymbolsAsEveryPointsSymbols(cut, everyPoint, look, cutVertices, 5000);
        EXPECT_EQ(cut->GetPointsADrawingReads(), int(cut->GetDrawnPoints().size()));
    }
}

TEST_F(CurvePointGridGraph, ACutCurvesSymbolsTheGridCannotPlaceAreDrawnThroughEveryPoint)
{
    // Every third point's symbol: the grid, of every point, cannot tell
    // which pixels hold those.
    const Points points = RisingBand(20'000);
    const CurveResolution atTheBoxsPixels{kBoxPixels, kLeast, kFrameMost, false, kBoxPixels, kLeast, kFrameMost, false};
    PointsDrawn<int> drawn = DrawnPointsAtResolution(points.x, points.y, atTheBoxsPixels);
    ASSERT_FALSE(drawn.points.empty()) << "the curve is cut";
    auto* cut = new VPlotData("band", DoubleArray(points.x), DoubleArray(points.y), graph.get());
    auto* everyPoint = new VPlotData("band", DoubleArray(points.x), DoubleArray(points.y), graph.get());
    const int cutVertices = int(drawn.points.size() + drawn.breaks.size());
    cut->SetDrawnPoints(std::move(drawn.points), std::move(drawn.breaks), nullptr, std::move(drawn.grid));
    for (VPlotData* plot : {cut, everyPoint}) {
        plot->SetPenStyle(int(Qt::NoPen), false);
        plot->SetSymbolInterval(3, false);
    }
    const SymbolCase look{4, 7, 1.0f, QColor(200, 30, 40)};
    const QImage ofCut = SymbolsAlone(cut, look);
    EXPECT_EQ(cut->GetPointsLastPaintRead(), cutVertices + int(points.x.size())) << "the line's, then every point";
    const QImage ofEveryPoint = SymbolsAlone(everyPoint, look);
    int differ = 0;
    for (int row = 0; row < ofCut.height(); ++row)
        for (int column = 0; column < ofCut.width(); ++column)
            differ += ofCut.pixel(column, row) == ofEveryPoint.pixel(column, row) ? 0 : 1;
    EXPECT_EQ(differ, 0);
}

// A curve rising across the box whose i-th point lies in band i % bands,
// the bands far apart up the box, so that a symbol passed on to the next
// point is drawn in another band; the listed points missing.
Points BandsByIndex(int count, int bands, const std::vector<int>& missing)
{
    Points points;
    std::mt19937 random(29);
    std::uniform_real_distribution<double> spread(-3.0, 3.0);
    for (int i = 0; i < count; ++i) {
        const double x = kLeast + 2.0 + (kBoxPixels - 4.0) * i / count;
        points.Add(x, 30.0 + 220.0 / bands * (i % bands) + spread(random));
    }
    for (const int i : missing) {
        points.x[std::size_t(i)] = kMissingValue;
        points.y[std::size_t(i)] = kMissingValue;
    }
    return points;
}

TEST_F(CurvePointGridGraph, ACutCurvesSymbolsAtAnIntervalAreThePictureOfThoseOfEveryPointReadingOnlyItsCut)
{
    // A point that cannot be drawn where a symbol falls passes it on to
    // the next: the first point, or one later on, moves every later
    // symbol to the next band.
    struct Case {
        const char* name;
        int interval;
        int bands;
        std::vector<int> missing;
    };
    const Case cases[] = {
        {"every third point", 3, 3, {}},
        {"every fourth point, the first missing", 4, 4, {0}},
        {"every tenth point, one missing where a symbol falls and one between", 10, 5, {30'000, 45'003}},
    };
    const SymbolCase look{0, 4, 1.0f, QColor(200, 30, 40)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Points points = BandsByIndex(60'000, c.bands, c.missing);
        CurveResolution atTheBoxsPixels{kBoxPixels, kLeast, kFrameMost, false, kBoxPixels, kLeast, kFrameMost, false};
        atTheBoxsPixels.symbolInterval = c.interval;
        PointsDrawn<int> drawn = DrawnPointsAtResolution(points.x, points.y, atTheBoxsPixels);
        ASSERT_EQ(drawn.image, nullptr) << "the curve is drawn through its points";
        ASSERT_LT(drawn.points.size(), points.x.size() / 20) << "and cut";
        ASSERT_NE(drawn.grid, nullptr);
        const Points atMiddles = AtCellMiddles(points);
        auto* cut = new VPlotData("bands", DoubleArray(points.x), DoubleArray(points.y), graph.get());
        auto* everyPoint = new VPlotData("bands", DoubleArray(atMiddles.x), DoubleArray(atMiddles.y), graph.get());
        const int cutVertices = int(drawn.points.size() + drawn.breaks.size());
        cut->SetDrawnPoints(std::move(drawn.points), std::move(drawn.breaks), nullptr, std::move(drawn.grid));
        for (VPlotData* plot : {cut, everyPoint}) {
            plot->SetPenStyle(int(Qt::NoPen), false);
            plot->SetSymbolInterval(c.interval, false);
        }
        ExpectCutSymbolsAsEveryPointsSymbols(cut, everyPoint, look, cutVertices, 1000);
    }
}

// The vertices a plot keeps for the regions shaded against it (plot
// option "keep vertices"): a curve drawn from its image keeps the outline
// of its picture, a column's lowest and highest covered pixel, however
// many points it has; a cut curve the points its line is drawn through.
TEST_F(CurvePointGridGraph, KeptVerticesAreAsManyAsThePictureNeeds)
{
    const Points scatter = PickedCurve();
    const Points band = RisingBand(100'000);
    const CurveResolution atTheBoxsPixels{kBoxPixels, kLeast, kFrameMost, false, kBoxPixels, kLeast, kFrameMost, false};
    struct Case {
        const char* name;
        const Points& points;
        bool fromImage;
    };
    for (const Case& c : {Case{"a scatter drawn from its image", scatter, true},
                          Case{"a band cut to its points", band, false}}) {
        SCOPED_TRACE(c.name);
        PointsDrawn<int> drawn = DrawnPointsAtResolution(c.points.x, c.points.y, atTheBoxsPixels);
        ASSERT_EQ(drawn.image != nullptr, c.fromImage);
        const std::shared_ptr<const CurveImage> image = drawn.image;
        const std::size_t cutPoints = drawn.points.size();
        auto* plot = new VPlotData(c.name, DoubleArray(c.points.x), DoubleArray(c.points.y), graph.get());
        plot->SetDrawnPoints(std::move(drawn.points), std::move(drawn.breaks), drawn.image, drawn.grid);
        plot->SetKeepVertices(true);
        ShowOnly(plot, false, kFrameMost);
        static_cast<void>(Grab());
        const std::vector<double>& kept = plot->GetKeptVertices();
        if (!c.fromImage) {
            EXPECT_EQ(std::size_t(plot->GetKeptVertexCount()), cutPoints);
            plot->SetVisible(false, false);
            continue;
        }
        EXPECT_LE(plot->GetKeptVertexCount(), 2 * image->frame.columns) << "two a pixel column at most";
        // Each kept vertex is the middle of a covered pixel, the lowest or
        // highest of its column; every covered column has its two.
        const CurveImageFrame& frame = image->frame;
        std::vector<int> keptOfColumn(std::size_t(frame.columns), 0);
        // A normalised position on the axes (kLeast ... kFrameMost) to the
        // image's pixel.
        const auto pixelOf = [](double normalised, double least, double most, int pixels) {
            const double value = kLeast + (normalised + 0.5) * (kFrameMost - kLeast);
            return int(std::floor((value - least) / (most - least) * pixels));
        };
        int offCovered = 0;
        int betweenTheEnds = 0;
        for (std::size_t i = 0; i + 1 < kept.size(); i += 2) {
            const int column = pixelOf(kept[i], frame.xLeast, frame.xMost, frame.columns);
            const int row = pixelOf(kept[i + 1], frame.yLeast, frame.yMost, frame.rows);
            ASSERT_TRUE(column >= 0 && column < frame.columns && row >= 0 && row < frame.rows) << i;
            offCovered += image->Covers(column, row) ? 0 : 1;
            bool lower = false;
            bool higher = false;
            for (int other = 0; other < frame.rows; ++other) {
                lower = lower || (other < row && image->Covers(column, other));
                higher = higher || (other > row && image->Covers(column, other));
            }
            betweenTheEnds += lower && higher ? 1 : 0;
            ++keptOfColumn[std::size_t(column)];
        }
        EXPECT_EQ(offCovered, 0) << "kept vertices on no covered pixel";
        EXPECT_EQ(betweenTheEnds, 0) << "kept vertices between their column's lowest and highest";
        int coveredColumns = 0;
        int outlineMissed = 0;
        for (int column = 0; column < frame.columns; ++column) {
            bool covered = false;
            for (int row = 0; row < frame.rows && !covered; ++row)
                covered = image->Covers(column, row);
            coveredColumns += covered ? 1 : 0;
            outlineMissed += (keptOfColumn[std::size_t(column)] > 0) != covered ? 1 : 0;
        }
        EXPECT_EQ(outlineMissed, 0) << "covered columns without a kept vertex, or kept vertices off the picture";
        EXPECT_GT(coveredColumns, kBoxPixels / 3) << "the scatter covers a third of the box";
        plot->SetVisible(false, false);
    }
}

}  // namespace
