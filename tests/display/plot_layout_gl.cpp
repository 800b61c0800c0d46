// The texts around a plot stand clear of the data and of each other: the
// colour scale, the axis titles and the tick labels of a contour window and
// of the detector image a run shows, at the sizes they are shown at. And
// Copy Graph on a contour window leaves its picture and data on the
// clipboard.

#include "display/image_plane_plot_wgt.h"
#include "display/tvns_plot_window.h"
#include "plot/graph_control.h"
#include "plot/graph_menus.h"
#include "tests/display/hydro_data_fixtures.h"
#include "tests/display/image_plane_fixtures.h"
#include "tests/plot/plot_test_support.h"
#include "tests/plot/text_layout_checks.h"
#include "win32/class_registry.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

void SaveScreenshot(QWidget& widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR));
    widget.grab().save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

class ContourWindowLayout : public ExodusWindowFixture {
protected:
    // The electron temperature of the two-cell plane in its own window,
    // shown at the size it opens at.
    TVNSPlotWindow* ShowTemperatureWindow()
    {
        UseMesh(PlaneMesh(), PlanePositions());
        window.ShowWindow();
        Select("TEMP(electron temperature)", 1);
        TVNSPlotWindow* plot = PlotWindow("TEMP");
        if (plot == nullptr)
            return nullptr;
        plot->show();
        return QTest::qWaitForWindowExposed(plot) ? plot : nullptr;
    }
};

TEST_F(ContourWindowLayout, TheColourScaleAndTheTitlesStandBesideThePlotAndItsTickLabels)
{
    TVNSPlotWindow* plot = ShowTemperatureWindow();
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->size(), QSize(400, 400));
    SaveScreenshot(*plot, "display_contour_window");
    // The colour scale, two axis titles, and 5 x and 3 y tick labels.
    ExpectTextsClearOfDataAndEachOther(*plot->GetGraphWidget(), 11);
}

TEST_F(ContourWindowLayout, LongTickLabelsOfALineWindowStandWholeBesideItsTitles)
{
    // Values whose labels are long and begin with a sign or a lone digit:
    // TEMP (variable 2) small and negative, RHO (variable 4) large.
    main.bridge.exodusValue = [](int, int variable, int zone) {
        return (variable == 2 ? -1e-4 : 2e19) * (zone + 1);
    };
    window.ShowWindow();
    for (const auto& [item, variable, sign] : {std::tuple{"TEMP(electron temperature)", "TEMP", "-"},
                                               std::tuple{"RHO(total density)", "RHO", ""}}) {
        SCOPED_TRACE(variable);
        Select(item, 1);
        TVNSPlotWindow* plot = PlotWindow(variable);
        ASSERT_NE(plot, nullptr);
        plot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plot));
        SaveScreenshot(*plot, QStringLiteral("display_line_window_") + QString::fromLatin1(variable));
        const VGraphLayer* layer = plot->GetGraphWidget()->GetActiveLayer();
        const QStringList labels = layer->GetAxis(1)->CurrentTickLabels();
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_TRUE(labels.first().startsWith(QString::fromLatin1(sign))) << labels.first().toStdString();
        // Two axis titles, the x and the y tick labels.
        const int texts = 2 + int(layer->GetAxis(0)->ComputeLabelPlacements().size()) +
                          int(layer->GetAxis(1)->ComputeLabelPlacements().size());
        ExpectTextsClearOfDataAndEachOther(*plot->GetGraphWidget(), texts);
    }
}

TEST_F(ContourWindowLayout, CopyGraphLeavesThePictureAndTheCellValuesOnTheClipboard)
{
    const DWORD control = RegisterGraphControl();
    TVNSPlotWindow* plot = ShowTemperatureWindow();
    ASSERT_NE(plot, nullptr);
    VGLGraphWidget* graph = plot->GetGraphWidget();
    auto* copy = graph->GetMenuEdit()->findChild<QAction*>(QStringLiteral("copy graph"));
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    revokeClassFactory(control);

    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(), graph->size() * graph->devicePixelRatio());
    // The two quadrilaterals of the plane, TEMP 10 and 20 in them.
    EXPECT_EQ(mime->text(), "x\ty\telectron temperature, t = 1e-09s\n0.5\t0.5\t10\n1.5\t0.5\t20\n");
}

TEST(DetectorImageLayout, TheColourScaleStandsBesideTheImageAtEverySize)
{
    PlotTestApplication();
    for (const QSize size : {QSize(250, 250), QSize(300, 380), QSize(400, 400), QSize(180, 420)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        ImagePlanePlotWgt plane(nullptr);
        plane.SetGraphOffset(VVector3D(10, 10, 0));
        plane.SetGraphSize(VVector3D(80, 80, 0));
        plane.resize(size);
        plane.SetDetector(DetectorImageDescription{0, 0, 3, 2, 1.0, 1.0});
        plane.SetNumPixels(6);
        plane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plane));
        ShowPositions(plane, RectanglePositions(3, 2));
        for (int k = 1; k <= 6; ++k)
            plane.AddPixelValue(k, 1234.5 * k);
        SaveScreenshot(plane, QStringLiteral("display_image_plane_%1x%2").arg(size.width()).arg(size.height()));
        // The colour scale and the two empty axis titles the image keeps.
        ExpectTextsClearOfDataAndEachOther(plane, 3);
    }
}

}  // namespace
}  // namespace didevod::test
