// The geometry views drawn on a virtual X screen: every kind of target, the
// viewing volume of the orthographic projection, the lines of sight of the
// point projections, the crystal view, and a view that is shown again in
// another window. The checks are pixel probes; each picture is saved under
// the screenshot directory for review.

#include "plot/gl_text_service.h"
#include "plot/missing_value.h"
#include "setup/view3d_settings.h"
#include "tests/display/geometry_view_fixtures.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include <GL/gl.h>

namespace didevod::test {
namespace {

constexpr int kSide = 400;

// What a picture holds, by kind of pixel.
struct PixelCounts {
    int red = 0;     // line 1
    int green = 0;   // edge-centre lines
    int blue = 0;    // corner lines
    int volume = 0;  // the translucent blue of the viewing volume
};

PixelCounts CountPixels(const QImage& image)
{
    PixelCounts counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int r = c.red(), g = c.green(), b = c.blue();
            counts.red += r >= 200 && g <= 60 && b <= 60;
            counts.green += g >= 200 && r <= 60 && b <= 60;
            counts.blue += b >= 200 && r <= 60 && g <= 60;
            counts.volume += b < 200 && b >= r + 15 && b >= g + 15;
        }
    }
    return counts;
}

// Whether the 9 x 9 pixels around the centre all differ from the black background.
bool CentreIsPainted(const QImage& image)
{
    const QPoint centre(image.width() / 2, image.height() / 2);
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            if (image.pixelColor(centre + QPoint(dx, dy)) == QColor(Qt::black))
                return false;
    return true;
}

void SaveScreenshot(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR));
    image.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

// The (index, point) pairs the engine was asked for.
std::set<std::pair<int, int>> Queried(const FakeLosBridge& bridge)
{
    return {bridge.gridQueries.begin(), bridge.gridQueries.end()};
}

class GeometryViewDrawing : public testing::Test {
protected:
    GeometryViewDrawing()
    {
        SharedView3DSettings() = View3DSettings();
        // The detector looks along -x at the target from x = 3 cm.
        params.detector.detectorPos = {3, 0, 0};
        params.detector.centerOfProjPos = {0, 0, 0};
        params.backlighter.spotRadius = 1.0;
        params.backlighter.supergaussianExponent = 2.0;
        params.detector.crystalRadius = 10.0;
    }

    QImage Render(Image3DWgt& view) { return view.grabFramebuffer().convertToFormat(QImage::Format_RGB32); }

    // Looks straight down on the z = +gZ/2 face of the target.
    static void LookStraightDown(Image3DWgt& view)
    {
        View3D straightDown = view.GetView();
        straightDown.rotation = {90, 0, 0};
        view.SetView(straightDown);
    }

    // The pixel of a point (x, y) of the face, in view units: a view unit is
    // about side / (2 * 12 tan 14 degrees) pixels at the face's distance.
    static QPoint FacePixel(double x, double y)
    {
        const double unit = kSide / (2 * 12 * std::tan(14 * M_PI / 180));
        return QPoint(int(kSide / 2 + x * unit), int(kSide / 2 - y * unit));
    }

    void Show(QWidget& widget)
    {
        widget.resize(kSide, kSide);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }

    QApplication& application = PlotTestApplication();
    GeometryViewMainWindow mainWindow;
    WorkspaceRunParams& params = mainWindow.Params();
    PageMessages messages;
};

// A view that keeps the texts of its last frame.
class LabelledView : public Image3DWgt {
public:
    using Image3DWgt::Image3DWgt;
    QStringList texts;

protected:
    void DrawScene(DrawMode mode) override
    {
        Image3DWgt::DrawScene(mode);
        texts.clear();
        for (const GLTextService::QueuedText& text : GetTextService().GetQueue())
            texts << text.text;
    }
};

TEST_F(GeometryViewDrawing, TheViewLabelsTheAxesOfTheFileAtTheTarget)
{
    LabelledView view(nullptr, mainWindow, "image wgt");
    Show(view);
    // x 0 .. 2, y -1 .. 3, z 0 .. 1 cm.
    ASSERT_TRUE(PrepareScene(view, params, XYTarget(1), 0, 1));
    const QImage image = Render(view);
    SaveScreenshot(image, QStringLiteral("geometry_view_axes"));
    EXPECT_EQ(view.texts, (QStringList{"x = 2 cm", "y = 3 cm", "z = 1 cm", "(0, -1, 0) cm"}));
    // The labels are painted: white ink on the black background beyond the
    // target's grey and the volume's blue.
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            white += image.pixelColor(x, y).lightness() > 240;
    EXPECT_GT(white, 20);
}

TEST_F(GeometryViewDrawing, EveryTargetKindShowsTheColoursOfItsProjection)
{
    for (const TargetFixture& target :
         {PlanarTarget(), CylindricalTarget(), SphericalTarget(), XYTarget(8), RZTarget()}) {
        SCOPED_TRACE(target.name);
        Image3DWgt view(nullptr, mainWindow, "image wgt");
        Show(view);
        const QString name = QStringLiteral("geometry_view_") + QString::fromLatin1(target.name);

        ASSERT_TRUE(PrepareScene(view, params, target, 0, 1));
        QImage image = Render(view);
        SaveScreenshot(image, name + QStringLiteral("_orthographic"));
        EXPECT_TRUE(CentreIsPainted(image));
        PixelCounts counts = CountPixels(image);
        EXPECT_GT(counts.volume, 100);
        EXPECT_EQ(counts.red + counts.green + counts.blue, 0);

        ASSERT_TRUE(PrepareScene(view, params, target, 1, 1));
        image = Render(view);
        SaveScreenshot(image, name + QStringLiteral("_centre_line"));
        EXPECT_TRUE(CentreIsPainted(image));
        counts = CountPixels(image);
        EXPECT_GT(counts.red, 10);
        EXPECT_EQ(counts.green, 0);
        EXPECT_EQ(counts.blue, 0);
        EXPECT_EQ(counts.volume, 0);

        view.SetLOSMode(Image3DWgt::kAllLinesMode);
        counts = CountPixels(Render(view));
        EXPECT_GT(counts.red, 10);
        EXPECT_GT(counts.green, 10);
        EXPECT_GT(counts.blue, 10);

        view.SetLOSMode(Image3DWgt::kNoLinesMode);
        counts = CountPixels(Render(view));
        EXPECT_EQ(counts.red + counts.green + counts.blue, 0);
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
}

TEST_F(GeometryViewDrawing, LinesOfSightAskTheEngineForEachBacklighterPoint)
{
    Image3DWgt view(nullptr, mainWindow, "image wgt");
    Show(view);
    FakeLosBridge& bridge = mainWindow.bridge;
    params.backlighter.numRadialPoints = 3;
    params.backlighter.numAzimuthalPoints = 4;
    ASSERT_TRUE(PrepareScene(view, params, XYTarget(1), 2, Image3DWgt::kCornersMode));
    bridge.gridQueries.clear();
    const QImage image = Render(view);
    SaveScreenshot(image, QStringLiteral("geometry_view_distributed_backlighter"));
    // Corners 3, 5, 7, 9 of the 10 x 10 detector, 4 (3 - 1) + 1 = 9 points each.
    std::set<std::pair<int, int>> expected;
    for (int index : {10, 1, 91, 100})
        for (int m = 1; m <= 9; ++m)
            expected.insert({index, m});
    EXPECT_EQ(Queried(bridge), expected);
    EXPECT_GT(CountPixels(image).blue, 10);

    // Indices beyond a detector that shrank since the mapping are not drawn.
    params.detector.pixelCountHoriz = 2;
    params.detector.pixelCountVert = 2;
    bridge.gridQueries.clear();
    Render(view);
    expected.clear();
    for (int m = 1; m <= 9; ++m)
        expected.insert({1, m});
    EXPECT_EQ(Queried(bridge), expected);

    // No backlighter points: no line.
    params.backlighter.numRadialPoints = 0;
    bridge.gridQueries.clear();
    EXPECT_EQ(CountPixels(Render(view)).blue, 0);
    EXPECT_TRUE(bridge.gridQueries.empty());
}

TEST_F(GeometryViewDrawing, TheCrystalViewDrawsItsFrameTargetAndLines)
{
    Image3DWgtSphericalXstal view(nullptr, mainWindow, "xstal image wgt");
    Show(view);
    view.FetchCrystalGeometry();
    ASSERT_TRUE(PrepareScene(view, params, XYTarget(1), 3, 1));
    const QImage image = Render(view);
    SaveScreenshot(image, QStringLiteral("geometry_view_crystal"));
    const PixelCounts counts = CountPixels(image);
    EXPECT_GT(counts.red, 10);
    EXPECT_EQ(counts.green + counts.blue, 0);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += image.pixelColor(x, y) != QColor(Qt::black);
    // The Rowland circle alone covers more than a thousand pixels.
    EXPECT_GT(painted, 1000);

    // Without a crystal radius nothing new is prepared.
    params.detector.crystalRadius = 0.0;
    EXPECT_FALSE(PrepareScene(view, params, XYTarget(1), 3, 1));
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST_F(GeometryViewDrawing, TheImageTakesItsShadingAndOutlinesOnTheTargetFace)
{
    Image3DWgt view(nullptr, mainWindow, "image wgt");
    Show(view);
    // The 2 x 4 cm target is 1 x 2 view units.
    const TargetFixture target = XYTarget(1);
    ASSERT_TRUE(PrepareScene(view, params, target, 1, Image3DWgt::kNoLinesMode));
    LookStraightDown(view);
    // Two points inside each cell (column i, row j).
    const auto at = &FacePixel;
    const QPoint cellPoints[2][2][2] = {
        {{at(-0.35, -0.7), at(-0.15, -0.3)}, {at(-0.35, 0.3), at(-0.15, 0.7)}},
        {{at(0.15, -0.7), at(0.35, -0.3)}, {at(0.15, 0.3), at(0.35, 0.7)}},
    };

    view.GetImagePlot()->SetShadeModel(VContourPlot::kFlat);
    view.BuildDisplayLists();
    QImage image = Render(view);
    SaveScreenshot(image, QStringLiteral("geometry_view_flat_cells"));
    std::set<QRgb> cellColours;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            EXPECT_EQ(image.pixel(cellPoints[i][j][0]), image.pixel(cellPoints[i][j][1])) << i << " " << j;
            cellColours.insert(image.pixel(cellPoints[i][j][0]));
        }
    EXPECT_EQ(cellColours.size(), 4u);

    view.GetImagePlot()->SetShadeModel(VContourPlot::kSmooth);
    view.BuildDisplayLists();
    image = Render(view);
    EXPECT_NE(image.pixel(cellPoints[0][0][0]), image.pixel(cellPoints[0][0][1]));

    // Outlines, when switched on, are dark yellow; the window leaves them off.
    const auto darkYellow = [](const QImage& picture) {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                n += c.red() > 90 && std::abs(c.red() - c.green()) < 20 && c.blue() < 30;
            }
        return n;
    };
    EXPECT_EQ(darkYellow(image), 0);
    view.SetGeometryKind(5);
    view.SetTargetBox(VVector3D(2, 2, 3), VVector3D(0, 0, -1));
    ASSERT_TRUE(view.ComputeTargetSize());
    view.GetImagePlot()->SetMeshShown(true);
    image = Render(view);
    SaveScreenshot(image, QStringLiteral("geometry_view_outlines"));
    EXPECT_GT(darkYellow(image), 20);
}

TEST_F(GeometryViewDrawing, CellsWithoutAValueAreLeftOut)
{
    Image3DWgt view(nullptr, mainWindow, "image wgt");
    Show(view);
    TargetFixture target = XYTarget(1);
    target.values[1] = kMissingValue;
    ASSERT_TRUE(PrepareScene(view, params, target, 1, Image3DWgt::kNoLinesMode));
    LookStraightDown(view);
    const QImage image = Render(view);
    SaveScreenshot(image, QStringLiteral("geometry_view_missing_cell"));
    // Cell (1, 0) shows the background; its neighbours keep the grey of their values.
    EXPECT_EQ(image.pixelColor(FacePixel(0.25, -0.5)), QColor(Qt::black));
    for (const QPoint& p : {FacePixel(-0.25, -0.5), FacePixel(-0.25, 0.5), FacePixel(0.25, 0.5)}) {
        const QColor c = image.pixelColor(p);
        EXPECT_NE(c, QColor(Qt::black));
        EXPECT_EQ(c.red(), c.green());
    }
}

TEST_F(GeometryViewDrawing, SelectionNamesTheElementsOfAnExistingRegionOnly)
{
    Image3DWgt view(nullptr, mainWindow, "image wgt");
    Show(view);
    const TargetFixture target = XYTarget(1);
    ASSERT_TRUE(PrepareScene(view, params, target, 1, 1));
    ImageContourPlot* plot = view.GetImagePlot();
    view.makeCurrent();
    const auto hits = [&](const std::function<void()>& draw) {
        std::vector<GLuint> buffer(256);
        glSelectBuffer(GLsizei(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-5, 5, -5, 5, -5, 5);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        draw();
        return glRenderMode(GL_RENDER);
    };
    // One hit per element of the 2 x 2 mesh, named (region 0, element).
    EXPECT_EQ(hits([&] { plot->DrawSelect(&view, true, 0); }), 4);
    EXPECT_EQ(hits([&] { plot->DrawImage(&view, kDrawSelect, false, 1); }), 4);
    // A region the data set does not have draws nothing.
    EXPECT_EQ(hits([&] { plot->DrawSelect(&view, false, 1); }), 0);
    EXPECT_EQ(hits([&] { plot->DrawSelect(&view, false, -1); }), 0);
    plot->SetVisible(false, false);
    EXPECT_EQ(hits([&] { plot->DrawSelect(&view, true, 0); }), 0);
    view.doneCurrent();
}

TEST_F(GeometryViewDrawing, AViewMovedToAnotherWindowDrawsAgain)
{
    for (const int projection : {1, 3}) {
        SCOPED_TRACE(projection);
        QWidget first, second;
        Image3DWgt* view = projection == 3 ? new Image3DWgtSphericalXstal(&first, mainWindow, "xstal image wgt")
                                           : new Image3DWgt(&first, mainWindow, "image wgt");
        view->resize(kSide, kSide);
        Show(first);
        if (auto* crystal = qobject_cast<Image3DWgtSphericalXstal*>(view))
            crystal->FetchCrystalGeometry();
        const TargetFixture target = XYTarget(8);
        ASSERT_TRUE(PrepareScene(*view, params, target, projection, 1));
        const QImage before = Render(*view);
        EXPECT_TRUE(CentreIsPainted(before) || projection == 3);

        // The move takes the GL context with it: the lists made in the old
        // one are made again in the new one, and the same picture appears.
        view->setParent(&second);
        ASSERT_TRUE(PrepareScene(*view, params, target, projection, 1));
        view->show();
        Show(second);
        const QImage after = Render(*view);
        SaveScreenshot(after, QStringLiteral("geometry_view_moved_%1").arg(projection));
        EXPECT_EQ(after, before);
    }
}

}  // namespace
}  // namespace didevod::test
