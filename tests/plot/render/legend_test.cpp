/*
 * Checks the legend of a layer with two plots: its rows, colour samples, height, visibility and
 * editing. SetUp adds the second plot and updates the legend, and the tests then change plots,
 * layer or legend and look at the outcome. Painting is checked on a grabbed image by matching or
 * counting pixels. Tests that hide a line or the layer call UpdateLegend before looking, since
 * that brings the rows up to date.
 */
#include "plot/legend.h"
#include "plot/text_edit_dialog.h"
#include "tests/plot/render/text_box_fixture.h"

#include <QFontMetrics>
#include <QImage>
#include <QTableWidget>
#include <QTextEdit>

#include <vector>

namespace {

using namespace didevod::test;

// The text-box graph with a second plot: "line" black, "second" red.
class LegendTest : public TextBoxFixture {
protected:
    // The base SetUp must run first, as it provides the graph, layer and first plot used here. A
    // legend of another class makes the cast null and stops the test.
    void SetUp() override
    {
        TextBoxFixture::SetUp();
        second = new VPlotData("second", DoubleArray{0, 10}, DoubleArray{10, 0}, graph.get());
        Layer()->AddLinePlot(second, VGraphLayer::NoLineColor(), false, false, false, false);
        Layer()->UpdateLegend();
        legend = dynamic_cast<Legend*>(Layer()->GetLegend());
        ASSERT_NE(legend, nullptr);
    }

    int RowHeight() const { return QFontMetrics(legend->font()).height(); }
    // The legend as it paints itself.
    QImage Picture() const { return legend->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Rows of the column inside the frame that have the colour.
    std::vector<int> RowsWithColour(const QImage& image, int column, QRgb colour) const
    {
        std::vector<int> rows;
        // The first and last rows are left out because the frame there could pass for a black
        // sample. Colours must match exactly, so blended edge pixels do not count.
        for (int row = 1; row < image.height() - 1; ++row) {
            if (image.pixel(column, row) == colour) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    VPlotData* second = nullptr;
    Legend* legend = nullptr;
};

TEST_F(LegendTest, ListsThePlotsInOrderEachWithASampleInItsColour)
{
    // The pixel checks below search for exactly these automatic colours, so a change of the
    // defaults stops the test here.
    ASSERT_EQ(plot->GetColor(), QColor(Qt::black));
    ASSERT_EQ(second->GetColor(), QColor(Qt::red));
    EXPECT_EQ(legend->GetLines(), (QStringList{"line", "second"}));
    EXPECT_TRUE(legend->isVisibleTo(graph.get()));
    EXPECT_EQ(legend->height(), 3 * RowHeight()) << "two rows and one more";

    const QImage image = Picture();
    const int h = RowHeight();
    const int column = legend->GetMargin() + legend->GetSampleLength() / 2;
    // The sample is one pixel thick and lies two thirds down its row, in integer arithmetic. With
    // a row height of 15 the lines are at 10 and 25.
    EXPECT_EQ(RowsWithColour(image, column, qRgb(0, 0, 0)), std::vector<int>{2 * h / 3});
    EXPECT_EQ(RowsWithColour(image, column, qRgb(255, 0, 0)), std::vector<int>{h + 2 * h / 3});
    int nameInk = 0;
    for (int row = 0; row < 2 * h; ++row) {
        // Starts three margins and a sample length in, so that the samples themselves are not
        // counted as names.
        for (int x = 3 * legend->GetMargin() + legend->GetSampleLength(); x < image.width() - 2; ++x) {
            nameInk += qGray(image.pixel(x, row)) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(nameInk, 0) << "the names beside the samples";
}

TEST_F(LegendTest, DrawsTheSampleInTheTruncatedLineWidth)
{
    // A width of 2.7 is cut to 2 rather than rounded to 3, so the sample covers two pixel rows.
    plot->SetWidth(2.7f, true);
    const QImage image = Picture();
    const int column = legend->GetMargin() + legend->GetSampleLength() / 2;
    EXPECT_EQ(RowsWithColour(image, column, qRgb(0, 0, 0)).size(), 2u);
}

TEST_F(LegendTest, WithEveryLegendFlagClearItIsOneFontHeightAndEmpty)
{
    plot->SetLineShown(false);
    second->SetLineShown(false);
    Layer()->UpdateLegend();
    // The height is one font height more than the rows need: three for two plots, one for none.
    EXPECT_EQ(legend->height(), RowHeight());
    const QImage image = Picture();
    int ink = 0;
    for (int row = 2; row < image.height() - 2; ++row) {
        for (int column = 2; column < image.width() - 2; ++column) {
            // The limit of 200 is stricter than the 128 used for names, so even pale strokes would
            // count.
            ink += qGray(image.pixel(column, row)) < 200 ? 1 : 0;
        }
    }
    EXPECT_EQ(ink, 0) << "nothing inside the frame";
    EXPECT_TRUE(Layer()->ContainsPlotId(plot->GetId())) << "the curves stay";
}

TEST_F(LegendTest, AHiddenLayerEmptiesAndHidesItsLegend)
{
    Layer()->SetShown(false);
    Layer()->UpdateLegend();
    EXPECT_TRUE(legend->GetLines().isEmpty());
    EXPECT_FALSE(legend->isVisibleTo(graph.get()));
    // The legend returns through UpdateLegend alone; the test never shows the widget itself.
    Layer()->SetShown(true);
    Layer()->UpdateLegend();
    EXPECT_TRUE(legend->isVisibleTo(graph.get())) << "shown again once it has rows";
}

TEST_F(LegendTest, AUserSizeStaysUntilTheEditorIsAccepted)
{
    legend->resize(200, 120);
    // The flag marks the size as the user's own, and UpdateLegend then leaves it alone.
    legend->SetUserResized(true);
    Layer()->UpdateLegend();
    EXPECT_EQ(legend->size(), QSize(200, 120));

    QList<TextEditStruct1> offered;
    QPixmap offeredSample;
    // Plays the user: it notes what the editor offers before changing anything, renames the first
    // plot, unticks the second and accepts. It refers to the two locals above, so it must not run
    // after this test has ended.
    SetPlotDialogRunner([&offered, &offeredSample](QDialog& dialog) {
        auto& editor = dynamic_cast<DlgTextEdit&>(dialog);
        offered = editor.GetLegendEntries();
        offeredSample = editor.GetLegendTable()->item(1, 0)->data(Qt::DecorationRole).value<QPixmap>();
        editor.GetLegendEdits()[0]->setPlainText("rising");
        editor.GetLegendTable()->item(1, 2)->setCheckState(Qt::Unchecked);
        return int(QDialog::Accepted);
    });
    legend->SimulateDoubleClick();
    ASSERT_EQ(offered.size(), 2);
    EXPECT_TRUE(offered[1].text.contains("second"));
    EXPECT_TRUE(offered[1].shown);
    // The sample picture has one margin on either side of the line.
    EXPECT_EQ(offeredSample.width(), 2 * legend->GetMargin() + legend->GetSampleLength());

    // Accepting the editor gives up the user's size, so the legend fits its rows again.
    EXPECT_FALSE(legend->IsUserResized());
    EXPECT_EQ(plot->GetName(), "rising");
    EXPECT_FALSE(second->GetLineShown()) << "its row goes";
    EXPECT_TRUE(Layer()->ContainsPlotId(second->GetId())) << "its curve stays";
    // One row is left after the second was unticked, and the usual extra one makes two font
    // heights.
    EXPECT_EQ(legend->GetTextRect().height(), 2 * RowHeight());
}

}  // namespace
