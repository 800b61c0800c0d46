// The line-of-sight window drawn on a virtual X screen, one picture per
// target kind and projection (saved under build/screenshots), checked by
// pixel probes: the target stands out from the background, the orthographic
// projection shows the viewing volume and no line of sight, a point
// projection draws only the chosen line in its colour, and "None" draws no
// line. A window shown again draws again.

#include "tests/display/los_window_fixtures.h"
#include "tests/plot/plot_test_support.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// Pixels of one kind in a picture. The lines of sight are drawn opaque in
// Qt's named colours; everything else is translucent.
struct LosPixelCounts {
    int differentFromBackground = 0;
    int lineRed = 0;    // line 1
    int lineGreen = 0;  // the edge-centre lines
    int lineBlue = 0;   // the corner lines
    int viewVolume = 0; // the translucent blue of the viewing volume over black
};

LosPixelCounts Count(const QImage& image, const QColor& background)
{
    LosPixelCounts counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int r = c.red();
            const int g = c.green();
            const int b = c.blue();
            counts.differentFromBackground += c != background ? 1 : 0;
            counts.lineRed += c == QColor(Qt::red) ? 1 : 0;
            counts.lineGreen += c == QColor(Qt::green) ? 1 : 0;
            counts.lineBlue += c == QColor(Qt::blue) ? 1 : 0;
            counts.viewVolume += r == 0 && g == 0 && b >= 20 && b < 200 ? 1 : 0;
        }
    }
    return counts;
}

class LosWindowDrawing : public LosWindowFixture {
protected:
    LosWindowDrawing() { window.resize(900, 760); }

    // Shows the window for the target and projection and chooses TEMP at
    // the first time; the view's picture after it drew.
    QImage ShowAndDraw(int kind, const MeshDescription& mesh, const std::vector<double>& positions, int sectors,
                       int projection)
    {
        UseTarget(kind, mesh, positions, sectors);
        main.Params().geometry.numDimensions = mesh.dimensions;
        UseProjection(projection);
        window.ShowWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        Choose("TEMP(electron temperature)", 1);
        EXPECT_TRUE(View()->IsLoaded());
        return Grab();
    }

    QImage Grab() { return View()->grabFramebuffer().convertToFormat(QImage::Format_RGB32); }

    static void Save(const QImage& image, const QString& name)
    {
        QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR));
        image.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
    }
};

TEST_F(LosWindowDrawing, EachTargetKindAndProjectionShowsWhatItShould)
{
    const struct {
        const char* name;
        int kind;
        MeshDescription mesh;
        std::vector<double> positions;
        int sectors;
    } targets[] = {
        {"planar", 1, LineMesh(), LinePositions(), 1},
        {"cylindrical", 2, LineMesh(), LinePositions(), 1},
        {"spherical", 3, LineMesh(), LinePositions(), 1},
        {"xy_8_sectors", 4, QuadFileMesh(), QuadFilePositions(), 8},
        {"rz", 5, QuadFileMesh(), QuadFilePositions(), 1},
    };
    const QColor black(0, 0, 0);
    for (const auto& t : targets) {
        SCOPED_TRACE(t.name);
        const QImage orthographic = ShowAndDraw(t.kind, t.mesh, t.positions, t.sectors, 0);
        Save(orthographic, QStringLiteral("los_%1_projection0").arg(t.name));
        const LosPixelCounts volume = Count(orthographic, black);
        EXPECT_GT(volume.differentFromBackground, 1000);
        EXPECT_GT(volume.viewVolume, 100) << "the viewing volume's colour";
        EXPECT_EQ(volume.lineRed + volume.lineGreen + volume.lineBlue, 0) << "no line of sight";

        const QImage centreLine = ShowAndDraw(t.kind, t.mesh, t.positions, t.sectors, 1);
        Save(centreLine, QStringLiteral("los_%1_projection1").arg(t.name));
        const LosPixelCounts lines = Count(centreLine, black);
        EXPECT_GT(lines.differentFromBackground, 1000) << "the target stands out";
        EXPECT_GT(lines.lineRed, 10) << "line 1";
        EXPECT_EQ(lines.lineGreen, 0);
        EXPECT_EQ(lines.lineBlue, 0);

        window.m_losNoneButton->click();
        const QImage none = Grab();
        Save(none, QStringLiteral("los_%1_no_lines").arg(t.name));
        const LosPixelCounts noLines = Count(none, black);
        EXPECT_EQ(noLines.lineRed + noLines.lineGreen + noLines.lineBlue, 0);
        EXPECT_GT(noLines.differentFromBackground, 1000);
    }
}

TEST_F(LosWindowDrawing, AllLinesDrawTheirColoursAndTheTargetShowsItsValues)
{
    const QImage target = ShowAndDraw(1, LineMesh(), LinePositions(), 1, 1);
    window.m_losAllButton->click();
    const QImage all = Grab();
    Save(all, QStringLiteral("los_planar_all_lines"));
    const LosPixelCounts counts = Count(all, QColor(0, 0, 0));
    EXPECT_GT(counts.lineRed, 10);
    EXPECT_GT(counts.lineGreen, 10);
    EXPECT_GT(counts.lineBlue, 10);
    // Without values the target is grey: the painted picture differs.
    main.hydroFileData.elementVarNames = {"PRES"};
    window.ShowWindow();
    Choose("TEMP(electron temperature)", 1);
    EXPECT_NE(Grab(), target);
}

TEST_F(LosWindowDrawing, AWindowShownAgainDrawsAgain)
{
    const QImage first = ShowAndDraw(4, QuadFileMesh(), QuadFilePositions(), 1, 1);
    window.close();
    const QImage again = ShowAndDraw(4, QuadFileMesh(), QuadFilePositions(), 1, 1);
    Save(again, QStringLiteral("los_xy_shown_again"));
    EXPECT_GT(Count(again, QColor(0, 0, 0)).differentFromBackground, 1000);
    EXPECT_EQ(again, first);
}

}  // namespace
}  // namespace didevod::test
