// The contour legend: band tool tips, their replacement on redraw, size,
// the bar's picture and renaming the plot through the legend.

#include "plot/blocking_calls.h"
#include "plot/contour_legend.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/rich_text.h"
#include "plot/vector3d.h"
#include "plot/text_edit_dialog.h"
#include "tests/plot/plot_test_support.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QTextEdit>

#include <memory>

namespace {

using didevod::test::PlotTestApplication;
using didevod::test::RecordingPlotMessages;

// Builds one-cell contour plots on a graph that is never shown, then checks what the layer's
// legend reports and paints. A plot's data range and log flag decide the ten bands; the legend
// turns these into tip rectangles with texts, scale labels and a coloured bar, either when
// SetStepToolTips is called directly or when grab() paints it. Tips are listed from the bottom
// band upwards, in coordinates that start at the legend's contents rectangle. The title runs the
// other way too: editing it in the legend renames the plot.
class ContourLegends : public ::testing::Test {
protected:
    // A one-quadrilateral plot with node values, shown in the contour layer.
    VContourPlot* Show(const DoubleArray& nodeValues)
    {
        // Four x, y, z corners of the unit square, and a count of 4 that makes them one cell;
        // nodeValues holds one value per corner in the same order.
        auto* plot = new VContourPlot("density", "Default", DoubleArray{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {4},
                                      nodeValues, {}, graph.get(), true);
        graph->GetActiveLayer()->AddContourPlot(plot, false, false, false);
        return plot;
    }

    // The cast gives null when the layer's legend is of another type or absent.
    LegendContour* TheLegend() const { return qobject_cast<LegendContour*>(graph->GetActiveLayer()->GetLegend()); }

    QStringList Tips() const
    {
        QStringList texts;
        for (const auto& [rect, text] : TheLegend()->GetRectToolTips()) {
            texts << text;
        }
        return texts;
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    // Members are built in the order declared and destroyed in reverse, so the application exists
    // before this widget and outlives it.
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 4, "contours");
};

TEST_F(ContourLegends, BandTipsFollowTheScale)
{
    struct Case {
        const char* what;
        DoubleArray values;
        bool log;
        QStringList tips;
    };
    // Ten bands split the range evenly, in logarithms under a log scale. From 1 to 1000 is three
    // decades, so each edge is 10^0.3 = 1.99526 times the one before; from 0 to 1 each band is 0.1
    // wide.
    const Case cases[] = {
        {"log 1 to 1000",
         DoubleArray{1, 1000, 10, 100},
         true,
         {"1 to 1.99526", "1.99526 to 3.98107", "3.98107 to 7.94328", "7.94328 to 15.8489", "15.8489 to 31.6228",
          "31.6228 to 63.0957", "63.0957 to 125.893", "125.893 to 251.189", "251.189 to 501.187", "501.187 to 1000"}},
        {"linear 0 to 1",
         DoubleArray{0, 1, 0.5, 0.25},
         false,
         {"0 to 0.1", "0.1 to 0.2", "0.2 to 0.3", "0.3 to 0.4", "0.4 to 0.5", "0.5 to 0.6", "0.6 to 0.7",
          "0.7 to 0.8", "0.8 to 0.9", "0.9 to 1"}},
    };
    for (const Case& c : cases) {
        VContourPlot* plot = Show(c.values);
        ASSERT_NE(TheLegend(), nullptr);
        plot->SetLogScale(c.log);
        // The tips are worked out from the plot's state at this call, so the log flag is set
        // first. With the bar's top at y = 40 and bands 15 high, band 0 starts at 40 + 9 * 15 =
        // 175.
        TheLegend()->SetStepToolTips(3, 40, *plot);
        EXPECT_EQ(Tips(), c.tips) << c.what;
        // Band 0 at the bottom of the bar, each 20 x 15.
        EXPECT_EQ(TheLegend()->GetRectToolTips().first().first, QRect(3, 175, 20, 15)) << c.what;
        EXPECT_EQ(TheLegend()->GetRectToolTips().last().first, QRect(3, 40, 20, 15)) << c.what;
        // Each case leaves the layer without its plot, so the next legend read belongs to the next
        // plot alone.
        graph->GetActiveLayer()->RemovePlotAndData(plot);
    }
}

TEST_F(ContourLegends, ALogRangeFromZeroGivesLinearBandsNotNumbersThatAreNot)
{
    VContourPlot* plot = Show(DoubleArray{0, 1, 0.5, 0.25});
    // The maximum comes before the minimum here: this range is 0 to 1.
    plot->SetValueRange(VContourPlot::kSmooth, 1.0, 0.0, false);
    // The log flag set over a range reaching 0, as stored settings may leave it.
    ASSERT_TRUE(plot->SetLogScale(true));
    // Set again so that the range reaches 0 when the tips are made, whatever switching to log did
    // to it. The logarithm of 0 is not finite, so log bands could not be computed from it.
    plot->SetValueRange(VContourPlot::kSmooth, 1.0, 0.0, false);
    TheLegend()->SetStepToolTips(0, 0, *plot);
    EXPECT_EQ(Tips().first(), "0 to 0.1");
    EXPECT_FALSE(Tips().join(' ').contains("nan"));
}

TEST_F(ContourLegends, RedrawingReplacesTheTipsAndTheBarShowsTheMap)
{
    Show(DoubleArray{0, 1, 0.5, 0.25});
    LegendContour* legend = TheLegend();
    legend->resize(legend->GetTextRect().size());
    const QImage first = legend->grab().toImage();
    // A second painting must replace the ten tips of the first; appending would leave 20.
    legend->grab();
    ASSERT_EQ(legend->GetRectToolTips().size(), 10);
    // The bottom band shows the map's lowest colour (Default: blue).
    const QRect bottom = legend->GetRectToolTips().first().first;
    // Tip rectangles start at the contents rectangle, the picture at the widget's corner, hence
    // the added offset.
    EXPECT_EQ(first.pixelColor(bottom.center() + legend->contentsRect().topLeft()), QColor(0, 0, 255));
    EXPECT_GE(legend->GetTextRect().width(), 28);
}

TEST_F(ContourLegends, TheScaleWritesEveryOtherBandEdgeAndTheLayersUnit)
{
    // Five decades over ten bands put edges half a decade apart, so every other edge is a whole
    // power of ten: six values, both ends included.
    EXPECT_EQ(LegendContour::ScaleValues(1, 1e5, true).size(), 6);
    QStringList texts;
    for (double value : LegendContour::ScaleValues(1, 1e5, true))
        texts << LegendContour::ScaleText(value);
    EXPECT_EQ(texts, (QStringList{"1", "10", "100", "1000", "1e+04", "1e+05"}));
    texts.clear();
    for (double value : LegendContour::ScaleValues(-0.0005, 0.0005, false))
        texts << LegendContour::ScaleText(value);
    EXPECT_EQ(texts, (QStringList{"-0.0005", "-0.0003", "-0.0001", "0.0001", "0.0003", "0.0005"}));

    Show(DoubleArray{0, 1, 0.5, 0.25});
    LegendContour* legend = TheLegend();
    const QRect withoutUnit = legend->GetTextRect();
    graph->GetActiveLayer()->SetValueUnits(QStringLiteral("g/cm^3"));
    const QRect withUnit = legend->GetTextRect();
    const QFontMetrics metrics(legend->font());
    // The unit takes one more text line, its leading included.
    EXPECT_EQ(withUnit.height(), withoutUnit.height() + metrics.leading() + metrics.height());
    EXPECT_GE(withUnit.width(), metrics.horizontalAdvance(QStringLiteral("g/cm^3")));

    // Ink beside the bar level with each band edge the scale writes.
    legend->resize(withUnit.size() + QSize(2 * legend->frameWidth(), 2 * legend->frameWidth()));
    const QImage image = legend->grab().toImage();
    // The last tip is the top band and the first the bottom one, so their union is the whole bar.
    const QRect bar = legend->GetRectToolTips().last().first.united(legend->GetRectToolTips().first().first);
    const QPoint origin = legend->contentsRect().topLeft();
    for (int band = 0; band <= 10; band += 2) {
        // QRect::bottom() is the last row inside, so 1 is added to reach the lower edge. For a bar
        // 150 high, band 2 lies 30 pixels above it.
        const int level = bar.bottom() + 1 - band * bar.height() / 10;
        int ink = 0;
        for (int x = bar.right() + 6; x < withUnit.width(); ++x) {
            // Seven rows around the level are searched for dark pixels, so the check does not
            // depend on the shape of the digits.
            for (int y = level - 3; y <= level + 3; ++y)
                ink += qGray(image.pixel(QPoint(x, y) + origin)) < 128 ? 1 : 0;
        }
        EXPECT_GT(ink, 0) << "band edge " << band;
    }
}

// A legend placed 12 pixels right of an axes box of 55 % of the graph's
// width, as image views place theirs, for a title longer than that room.
TEST_F(ContourLegends, ALongTitleWrapsToTheRoomRightOfTheAxesAtEveryGraphWidth)
{
    const QString title =
        QStringLiteral("Depth of optical depth 1 at 300 eV (log10 of the intensity (erg/cm<sup>2</sup>/s/sr) at the "
                       "detector)");
    VContourPlot* plot = Show(DoubleArray{1, 4, 2, 3});
    plot->SetName(title, true);
    graph->resize(1150, 800);
    graph->SetGraphSize(VVector3D(55, 70, 70));
    graph->UpdateAll();
    constexpr int gap = 12;
    LegendContour* legend = TheLegend();
    // The offset includes the legend's present width, so it is read after UpdateAll.
    graph->GetActiveLayer()->SetLegendOffset(QPoint(legend->width() + gap, -2));
    // At 5000 pixels the title fits on one line.
    auto layOut = [&](int width) {
        // Qt holds back resize events for hidden widgets, so the layout is called directly with
        // the same size.
        graph->resize(width, 600);
        graph->LayoutTextBoxes(width, 600);
    };
    layOut(5000);
    const int oneLineHeight = legend->GetTextRect().height();
    const int lineHeight = int(RichTextSize(title, legend->font()).height());
    double lo = 0.0, hi = 0.0;
    plot->GetDataRange(plot->GetShadeModel(), hi, lo);
    // A lower bound for the scale's width: the bar's 20 pixels plus the text of the highest value.
    const int scaleWidth = QFontMetrics(legend->font()).horizontalAdvance(LegendContour::ScaleText(hi)) + 20;
    // Going back to 1150 checks that the narrow layout leaves nothing behind.
    for (int width : {1150, 740, 1150}) {
        layOut(width);
        // Graph offset and size are percentages of the widget, so 55 at a width of 1150 is 632.5
        // pixels.
        const double axesRight = width * (graph->GetGraphOffset().x() + graph->GetGraphSize().x()) / 100.0;
        const QRect box = legend->geometry();
        EXPECT_LE(box.right(), width - 1) << width;
        // Left of the box stays where it was put (the frame adds 2 pixels).
        EXPECT_NEAR(box.left(), axesRight + gap + 2, 1.5) << width;
        // The whole title, on more lines than one, above the whole scale.
        EXPECT_EQ(legend->GetLines(), QStringList{title}) << width;
        // At least one line taller than the unwrapped layout, which shows that the title wrapped
        // although GetLines still returns it as one string.
        EXPECT_GE(legend->GetTextRect().height(), oneLineHeight + lineHeight) << width;
        EXPECT_GE(legend->GetTextRect().width(), scaleWidth) << width;
    }
}

TEST_F(ContourLegends, ALayerWithoutAContourPlotGivesABlankSmallLegend)
{
    // A local object, destroyed before the fixture's graph and the layer it refers to.
    LegendContour legend(graph->GetActiveLayer(), graph.get(), "Legend Contour");
    EXPECT_EQ(legend.GetTextRect().size(), QSize(10, 10));
    legend.resize(10, 10);
    legend.grab();
    EXPECT_TRUE(legend.GetRectToolTips().isEmpty());
}

TEST_F(ContourLegends, EditingTheTitleRenamesThePlot)
{
    VContourPlot* plot = Show(DoubleArray{0, 1, 0.5, 0.25});
    // Stands in for the user: it fills in the dialog and accepts it without waiting for input. The
    // cast is unchecked and relies on the double click opening a DlgTextEdit.
    SetPlotDialogRunner([](QDialog& dialog) {
        static_cast<DlgTextEdit&>(dialog).GetTextEdit()->setPlainText("rho");
        return int(QDialog::Accepted);
    });
    TheLegend()->SimulateDoubleClick();
    // The runner is not part of the fixture, so it is cleared here to keep it from answering
    // dialogs in later tests.
    SetPlotDialogRunner(nullptr);
    EXPECT_EQ(plot->GetName(), "rho");
    EXPECT_EQ(TheLegend()->GetLines(), QStringList{"rho"});
}

}  // namespace
