// The detector image of the progress window after a shipped example has run
// from the Simulation menu, drawn with OpenGL: pixels stand where the run's
// image file places them and the image keeps its shape.

#include "app/progress_controller.h"
#include "app/progress_wgt_impl.h"
#include "display/image_plane_plot_wgt.h"
#include "plot/color_bar.h"
#include "tests/app/shipped_example_window.h"
#include "tests/display/image_plane_fixtures.h"
#include "workspace/workspace_data.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <numbers>

namespace didevod::test {
namespace {

// The example run from its window; the progress window's image afterwards.
class ProgressDetectorImage : public testing::Test {
protected:
    ImagePlanePlotWgt* RunExample(const char* workspace, const std::function<void(WorkspaceRunParams&)>& change = {})
    {
        example.reset();  // the previous run's window and its scripted answers first
        example = std::make_unique<ShippedExampleWindow>(workspace);
        if (change)
            change(example->window->Workspace().current());
        const QString startDir = QDir::currentPath();
        AnswerRunDialog(out.path(), QStringLiteral("run%1").arg(++runs));
        example->dialogs.WillAnswer(QStringLiteral("No"));  // the viewer offered at the end of the run
        QAction* start = StartItem(*example->window);
        EXPECT_NE(start, nullptr);
        if (start == nullptr)
            return nullptr;
        start->trigger();
        EXPECT_TRUE(WaitUntilRunHandled(*example->window, 300000));
        QDir::setCurrent(startDir);
        ProgressWgtImpl* monitor = example->window->Progress().ProgressWidget();
        auto* image = monitor->m_LOSImageFrame->findChild<ImagePlanePlotWgt*>();
        EXPECT_NE(image, nullptr);
        if (image != nullptr) {
            EXPECT_TRUE(WaitForCells(*image));
            image->window()->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(image->window()));
            EXPECT_TRUE(image->GetModel().IsComplete());
        }
        return image;
    }

    // The image's box in the widget's pixels (y down): the graph area's
    // centre, width and height from the drawn axis lines and cells.
    static QRect ImageBox(const QImage& drawn, const ImagePlanePlotWgt& image)
    {
        const VVector3D offset = image.GetGraphOffset();
        const VVector3D size = image.GetGraphSize();
        const int centreX = int((offset.x() + size.x() / 2) / 100 * drawn.width());
        const int centreY = int(drawn.height() - (offset.y() + size.y() / 2) / 100 * drawn.height());
        const auto drawnAt = [&](int x, int y) { return drawn.pixelColor(x, y) != QColor(Qt::white); };
        int left = centreX;
        int right = centreX;
        int top = centreY;
        int bottom = centreY;
        while (left > 0 && drawnAt(left - 1, centreY))
            --left;
        while (right + 1 < drawn.width() && drawnAt(right + 1, centreY))
            ++right;
        while (top > 0 && drawnAt(centreX, top - 1))
            --top;
        while (bottom + 1 < drawn.height() && drawnAt(centreX, bottom + 1))
            ++bottom;
        return QRect(QPoint(left, top), QPoint(right, bottom));
    }

    static void SaveScreenshot(const ImagePlanePlotWgt& image, const char* name)
    {
        QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR));
        image.window()->grab().save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/") + QLatin1String(name));
    }

    static QColor MapColor(const ImagePlanePlotWgt& image, double t)
    {
        float rgba[4];
        GetColorBar(image.GetModel().GetColorMapId())->MapValues(&t, 1, rgba, false);
        return QColor::fromRgbF(rgba[0], rgba[1], rgba[2]);
    }

    static bool Near(const QColor& a, const QColor& b)
    {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
               std::abs(a.blue() - b.blue()) <= 3;
    }

    TempDir out;
    int runs = 0;  // each run of a test its own name
    std::unique_ptr<ShippedExampleWindow> example;
};

// The crystal example's absorber darkens pixels 10 and 11 of fifteen, which
// its file places at x = -0.010 and -0.015 cm of an image from -0.0375 to
// 0.0375 cm: a third of the way across from the left.
TEST_F(ProgressDetectorImage, TheCrystalsAbsorberIsDrawnAtNegativeX)
{
    ImagePlanePlotWgt* image = RunExample("crystal_imaging.spw");
    ASSERT_NE(image, nullptr);
    SaveScreenshot(*image, "progress_crystal_image.png");
    const QImage drawn = image->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const QRect box = ImageBox(drawn, *image);
    ASSERT_GT(box.width(), 50);
    const QColor darkest = MapColor(*image, 0.0);
    int first = -1;
    int last = -1;
    for (int x = box.left() + 2; x < box.right() - 1; ++x) {
        if (Near(drawn.pixelColor(x, box.center().y()), darkest)) {
            last = x;
            first = first < 0 ? x : first;
        }
    }
    ASSERT_GE(first, 0) << "no darkest cell drawn";
    const double from = double(first - box.left()) / box.width();
    const double to = double(last - box.left()) / box.width();
    EXPECT_NEAR(from, (0.0375 - 0.0175) / 0.075, 0.03);
    EXPECT_NEAR(to, (0.0375 - 0.0075) / 0.075, 0.03);
}

// The sphere example's disk of 7 radii and 4 angles, 0.001 cm apart: the
// sphere fills the rings up to 0.0045 cm, the outer two rings see nothing.
// Drawn round: at every angle the sphere's edge and the disk's lie at the
// same distance from the centre.
TEST_F(ProgressDetectorImage, TheSpheresDiskIsRound)
{
    ImagePlanePlotWgt* image = RunExample("sphere_disk_filters.spw");
    ASSERT_NE(image, nullptr);
    SaveScreenshot(*image, "progress_sphere_disk.png");
    const QImage drawn = image->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const QRect box = ImageBox(drawn, *image);
    ASSERT_GT(box.width(), 50);
    EXPECT_NEAR(box.width(), box.height(), 3) << "a disk as wide as high";
    const double radius = box.width() / 2.0 / 6.5;  // pixels per ring spacing
    const QPointF centre = QRectF(box).center();
    const QColor nothing = MapColor(*image, 0.0);
    for (int degrees = 0; degrees < 360; degrees += 15) {
        SCOPED_TRACE(degrees);
        const double angle = degrees * std::numbers::pi / 180;
        const auto at = [&](double rings) {
            return drawn.pixelColor(
                QPoint(int(centre.x() + rings * radius * std::cos(angle)), int(centre.y() - rings * radius * std::sin(angle))));
        };
        EXPECT_FALSE(Near(at(4.2), nothing)) << "inside the sphere";
        EXPECT_FALSE(Near(at(4.2), Qt::white));
        EXPECT_TRUE(Near(at(4.8), nothing)) << "outside the sphere";
        EXPECT_TRUE(Near(at(6.1), nothing)) << "inside the disk";
        EXPECT_TRUE(Near(at(6.8), Qt::white)) << "outside the disk";
    }
}

// Fine disks as users choose them, one more ring or angle than the image's
// printed digits can place exactly: each is drawn, round, every pixel a cell.
TEST_F(ProgressDetectorImage, FineDisksAreDrawnWhole)
{
    const struct {
        int radii;
        int angles;
        double radius;  // cm
    } grids[] = {{18, 90, 0.2}, {30, 180, 0.2}, {12, 60, 0.006}, {40, 36, 0.006}};
    for (const auto& grid : grids) {
        SCOPED_TRACE(std::to_string(grid.radii) + " x " + std::to_string(grid.angles));
        ImagePlanePlotWgt* image = RunExample("sphere_disk_filters.spw", [&grid](WorkspaceRunParams& set) {
            set.detector.pixelCountRadial = grid.radii;
            set.detector.pixelCountAngular = grid.angles;
            set.detector.detectorRadius = grid.radius;
        });
        ASSERT_NE(image, nullptr);
        const std::string name = "progress_disk_" + std::to_string(grid.radii) + "x" + std::to_string(grid.angles);
        SaveScreenshot(*image, (name + ".png").c_str());
        const int pixels = 1 + (grid.radii - 1) * grid.angles;
        EXPECT_EQ(image->GetModel().GetPixelCount(), pixels);
        EXPECT_EQ(image->GetModel().Cells().PixelCount(), pixels) << "the layout refused the positions";
        const QImage drawn = image->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        const QRect box = ImageBox(drawn, *image);
        EXPECT_GT(box.width(), 50);
        EXPECT_NEAR(box.width(), box.height(), 3) << "a disk as wide as high";
    }
}

}  // namespace
}  // namespace didevod::test
