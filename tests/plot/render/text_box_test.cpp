/*
 * Exercises the graph's text boxes through their public calls and through synthetic mouse and help
 * events: scaling of point sizes, automatic and dragged placement, editing, resizing, stored
 * settings and tool tips. Placements are percentages of the widget, with -1 for automatic, so many
 * expectations convert between percent and the pixels of the 400 x 400 graph. Tests that open the
 * editor or start a drag install a runner first, since the mouse event does not return until the
 * runner has answered. Two tests need no graph and call the text functions directly.
 */
#include "plot/axis.h"
#include "plot/rich_text.h"
#include "plot/stream_helpers.h"
#include "plot/text_edit_dialog.h"
#include "tests/plot/render/text_box_fixture.h"

#include <QComboBox>
#include <QBuffer>
#include <QDataStream>
#include <QHelpEvent>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace didevod::test;

class TextBoxTest : public TextBoxFixture {};

TEST(PointSizeScaling, ScalesTheDigitsBeforePtOnly)
{
    struct Case {
        QString text;
        double factor;
        QString scaled;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Only the whole digits directly before "pt" are scaled, and the result is cut to a whole
    // number: 9 * 0.5 = 4.5 gives 4. In "10.5pt" those digits are the 5 alone, so 5 * 1.5 = 7.5
    // gives "10.7pt". A space before "pt" prevents the match, and a factor that is zero, negative
    // or not finite leaves the text as it was.
    const std::vector<Case> cases = {
        {"font-size:12pt", 1.5, "font-size:18pt"},
        {"9pt", 0.5, "4pt"},
        {"font-size:10.5pt", 1.5, "font-size:10.7pt"},
        {"a 12pt b 20pt", 2.0, "a 24pt b 40pt"},
        {"12px and 3 pt", 2.0, "12px and 3 pt"},
        {"12pt", 0.0, "12pt"},
        {"12pt", -2.0, "12pt"},
        {"12pt", nan, "12pt"},
        {"12pt", infinity, "12pt"},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        ScalePointSizesInText(c.factor, text);
        EXPECT_EQ(text, c.scaled) << c.text.toStdString() << " times " << c.factor;
    }
}

TEST_F(TextBoxTest, ScalesThePointSizesOfEveryLine)
{
    VGraphTextBox box(nullptr, graph.get());
    box.SetLines({"<span style=\"font-size:12pt\">a</span>", "8pt"});
    box.ScalePointSizes(1.5);
    EXPECT_EQ(box.GetLines(), (QStringList{"<span style=\"font-size:18pt\">a</span>", "12pt"}));
}

TEST_F(TextBoxTest, ANewFreeBoxIsCentredAtThirtyAndNinetyPercent)
{
    VGraphTextBox box(nullptr, graph.get());
    box.SetKind(VGraphTextBox::FreeText);
    box.setGeometry(0, 0, 40, 40);
    box.SetBoxRect(box.contentsRect());
    box.Relayout(kSide, kSide);
    // The centre is meant to be at (120, 40), so the 40 pixel box starts at (100, 20).
    // QRect::center of an even width rounds down, (100 + 139) / 2 = 119, which explains the - 1.
    EXPECT_EQ(box.geometry().center(), QPoint(int(0.3 * kSide) - 1, int(0.1 * kSide) - 1));
    EXPECT_EQ(box.GetPlacement(), QPoint(-1, -1)) << "still placed automatically";
    // The vertical percentage counts from the bottom: 90 percent up is 10 percent down from the
    // top, 40 pixels.
    EXPECT_EQ(box.GetLayoutPlacement(), QPoint(30, 90));
}

TEST_F(TextBoxTest, TheGraphTitleSitsTopCentre)
{
    graph->SetTitle("Title");
    graph->LayoutTextBoxes(kSide, kSide);
    const VGraphTextBox* title = graph->GetTextBoxes().first();
    ASSERT_EQ(title->GetKind(), VGraphTextBox::GraphTitle);
    EXPECT_NEAR(title->geometry().center().x(), kSide / 2, 1);
    EXPECT_GE(title->y(), 0);
    // At most one percent of the height, 4 pixels, below the top edge.
    EXPECT_LE(title->y(), kSide / 100);
}

TEST_F(TextBoxTest, ABoxWithoutLinesMeasuresFiveByZero)
{
    VGraphTextBox box(nullptr, graph.get());
    EXPECT_EQ(box.GetTextRect(), QRect(0, 0, 5, 0));
    box.SetLines({"Temperature"});
    EXPECT_GT(box.GetTextRect().width(), 5);
    EXPECT_GT(box.GetTextRect().height(), 0);
}

TEST_F(TextBoxTest, PlacementsAreHeldWithinTheWidget)
{
    VGraphTextBox box(nullptr, graph.get());
    // Each coordinate is held within 0 to 100 by itself, except that -1 is kept because it stands
    // for automatic placement. So (150, -20) becomes (100, 0), while (-1, 250) becomes (-1, 100).
    const std::vector<std::pair<QPoint, QPoint>> cases = {
        {{-1, -1}, {-1, -1}}, {{150, -20}, {100, 0}}, {{40, 60}, {40, 60}}, {{-1, 250}, {-1, 100}}};
    for (const auto& [given, kept] : cases) {
        box.SetPlacement(given);
        EXPECT_EQ(box.GetPlacement(), kept);
    }
}

TEST_F(TextBoxTest, TheEditorGetsRichTextAroundPlainLinesOnly)
{
    VGraphTextBox box(nullptr, graph.get());
    box.setFont(QFont("Times New Roman", 10));
    EXPECT_EQ(box.GetRichText("T<sub>e</sub>"),
              "<html><head><meta name=\"qrichtext\" context=\"1\"/></head><body style=\"font-size:10pt:"
              "font-family:Times New Roman\"><p><span style=\"font-weight:400\">T<sub>e</sub></p></body></html>");
    // Lines that already bring a paragraph or a body of their own come back unchanged and are not
    // wrapped a second time.
    for (const QString line : {"<p><span style=\"font-size:14pt\">n</span></p>", "<body style=\"x\">b</body>"}) {
        EXPECT_EQ(box.GetRichText(line), line);
    }
}

TEST_F(TextBoxTest, AnAcceptedEditReplacesTheLinesAndRotation)
{
    QString given;
    // Takes the place of the modal dialog: it notes the text offered, types a new one and accepts.
    // The cast to a reference throws if some other dialog is opened.
    SetPlotDialogRunner([&given](QDialog& dialog) {
        auto& editor = dynamic_cast<DlgTextEdit&>(dialog);
        given = editor.GetTextEdit()->toPlainText();
        // The text is entered as plain text, so "<b>" is meant literally and has to come back
        // escaped, not as markup.
        editor.GetTextEdit()->setPlainText("First\nSecond <b>");
        editor.cmbRotate->setCurrentText("90");
        return int(QDialog::Accepted);
    });
    VGraphTextBox* title = graph->GetTextBoxes().first();
    title->SetLines({"Old"});
    title->SimulateDoubleClick();
    EXPECT_EQ(given, "Old");
    EXPECT_EQ(title->GetLines(), (QStringList{"First", "Second &lt;b&gt;"}));
    // The box keeps one entry for each line, while the graph's title is a single string with the
    // lines joined by <br>.
    EXPECT_EQ(graph->GetTitle(), "First<br>Second &lt;b&gt;") << "a title's text goes to its owner";
    EXPECT_EQ(title->GetRotation(), 90);
    EXPECT_GT(title->height(), title->width()) << "turned text stands upright";

    // A rejected dialog must leave the lines from the first edit in place.
    SetPlotDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    title->SimulateDoubleClick();
    EXPECT_EQ(title->GetLines(), (QStringList{"First", "Second &lt;b&gt;"}));
}

TEST_F(TextBoxTest, ResizingByTheMouseStopsAtTheMinimumSizeAndMarksTheBox)
{
    VGraphTextBox box(nullptr, graph.get());
    struct Case {
        QPoint press;
        int mode;
        QPoint move;
        QSize size;
    };
    // Presses within 3 pixels of the right and bottom edges of a 100 x 50 box.
    const std::vector<Case> cases = {
        {{98, 47}, VGraphTextBox::MouseResizeBoth, {-300, -300}, {10, 10}},
        {{50, 49}, VGraphTextBox::MouseResizeHeight, {7, 30}, {100, 80}},
        {{96, 20}, VGraphTextBox::MouseResizeWidth, {-95, 4}, {10, 50}},
    };
    // The press picks the mode, and the move then changes only the sides that mode covers. In the
    // second case the height grows from 50 to 80 and the 7 pixels sideways are ignored. In the
    // third the width would be 100 - 95 = 5 and is held at 10.
    for (const Case& c : cases) {
        box.setGeometry(10, 10, 100, 50);
        // The previous case left the box marked and with another size, so both are put back before
        // the next press.
        box.SetUserResized(false);
        SendMouse(&box, QEvent::MouseButtonPress, c.press, Qt::LeftButton);
        EXPECT_EQ(box.GetMouseMode(), c.mode);
        SendMouse(&box, QEvent::MouseMove, c.press + c.move, Qt::LeftButton);
        EXPECT_EQ(box.size(), c.size);
        EXPECT_TRUE(box.IsUserResized());
        SendMouse(&box, QEvent::MouseButtonRelease, c.press + c.move, Qt::NoButton);
        EXPECT_EQ(box.GetBoxRect(), box.contentsRect());
    }
}

TEST_F(TextBoxTest, TheMouseDoesNothingOutsideSelectMode)
{
    VGraphTextBox box(nullptr, graph.get());
    box.setGeometry(10, 10, 100, 50);
    graph->SetCursorMode(1);
    // This corner lies within the edge zone that starts a resize in Select mode, so an unchanged
    // size shows that the mode is what stops it.
    SendMouse(&box, QEvent::MouseButtonPress, QPoint(99, 49), Qt::LeftButton);
    SendMouse(&box, QEvent::MouseMove, QPoint(10, 10), Qt::LeftButton);
    EXPECT_EQ(box.size(), QSize(100, 50));
    EXPECT_FALSE(box.IsSelected());
}

TEST_F(TextBoxTest, ADraggedYTitleKeepsItsDistanceFromItsAxis)
{
    VGraphTextBox* title = LayerBox(VGraphTextBox::YAxisTitle);
    ASSERT_NE(title, nullptr);
    const QPoint start = title->pos();
    const QPoint press(title->width() / 2, title->height() / 2);
    // The drop point is the press point moved by (-20, 30). As the box keeps the pressed spot
    // under the cursor, its corner must move by the same amount.
    DropDragsAt(title->pos() + press + QPoint(-20, 30));
    SendMouse(title, QEvent::MouseButtonPress, press, Qt::LeftButton);
    EXPECT_EQ(title->pos(), start + QPoint(-20, 30)) << "moved with its press point under the drop";
    EXPECT_NE(title->GetPlacement(), QPoint(-1, -1));

    // It keeps its distance from the tick labels beside the axis, whatever
    // the width.
    auto distance = [this, &title] {
        double labels = graph->width();
        for (const QRectF& label : Layer()->GetAxis(1)->TickLabelRects())
            labels = std::min(labels, label.left());
        return labels - title->geometry().center().x();
    };
    // Laid out once more at the old size, so that both distances come from the layout and not one
    // of them from the drop itself.
    graph->LayoutTextBoxes(kSide, kSide);
    const double before = distance();
    graph->resize(2 * kSide, kSide);
    graph->LayoutTextBoxes(2 * kSide, kSide);
    EXPECT_NEAR(distance(), before, 2.0);
    EXPECT_GT(before, 20) << "further out than before the drag";
}

TEST_F(TextBoxTest, ADraggedLegendStaysWhereItWasDropped)
{
    VGraphTextBox* legend = Layer()->GetLegend();
    ASSERT_NE(legend, nullptr);
    const QPoint press(legend->width() / 2, legend->height() / 2);
    const QPoint drop(150, 200);
    DropDragsAt(drop);
    SendMouse(legend, QEvent::MouseButtonPress, press, Qt::LeftButton);
    Layer()->UpdateLegend();
    // Placements are whole percentages, and one percent of 400 is 4 pixels, so the centre may be
    // that far from the drop, plus one for rounding.
    EXPECT_NEAR(legend->geometry().center().x(), drop.x(), kSide / 100 + 1);
    EXPECT_NEAR(legend->geometry().center().y(), drop.y(), kSide / 100 + 1);
}

TEST_F(TextBoxTest, SettingsAreThirtyOneBytes)
{
    VGraphTextBox box(nullptr, graph.get());
    box.SetKind(VGraphTextBox::FreeText);
    box.SetFramed(true);
    box.SetRotation(90);
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    box.WriteSettings(stream);
    // A 4 byte version, three single bytes and three 8 byte doubles: 4 + 3 + 24 = 31. The reads
    // below must follow the same order.
    ASSERT_EQ(bytes.size(), 31);
    QDataStream in(bytes);
    qint32 version = 0;
    qint8 kind = 0;
    qint8 visible = 0;
    qint8 framed = 0;
    in >> version >> kind >> visible >> framed;
    EXPECT_EQ(version, 100);
    EXPECT_EQ(kind, VGraphTextBox::FreeText);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(framed, 1);
    EXPECT_EQ(ReadDouble64(in), 1.0);
    EXPECT_EQ(ReadDouble64(in), 1.0);
    // The rotation is the last of the three doubles.
    EXPECT_EQ(ReadDouble64(in), 90.0);
}

TEST_F(TextBoxTest, ARectangleToolTipShowsInsideItsRectangleOnly)
{
    VGraphTextBox box(nullptr, graph.get());
    box.setGeometry(0, 0, 40, 200);
    box.AddRectToolTip(QRect(3, 140, 20, 15), "0 to 0.1");
    // The rectangle covers x 3 to 22 and y 140 to 154, so (10, 145) is inside. The second event
    // keeps x and changes only y, which puts it above the rectangle.
    QHelpEvent inside(QEvent::ToolTip, QPoint(10, 145), box.mapToGlobal(QPoint(10, 145)));
    QCoreApplication::sendEvent(&box, &inside);
    EXPECT_EQ(QToolTip::text(), "0 to 0.1");
    QHelpEvent outside(QEvent::ToolTip, QPoint(10, 20), box.mapToGlobal(QPoint(10, 20)));
    QCoreApplication::sendEvent(&box, &outside);
    // Qt hides a tool tip after a short delay, so the test polls for it instead of checking at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    box.ClearRectToolTips();
    EXPECT_TRUE(box.GetRectToolTips().isEmpty());
}

TEST(SafeRichText, ALineNeverLoadsTheImageItNames)
{
    PlotTestApplication();
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath("big.png");
    QImage big(120, 120, QImage::Format_RGB32);
    big.fill(Qt::red);
    ASSERT_TRUE(big.save(path));
    const QString line = QStringLiteral("<img src=\"file://%1\">").arg(path);
    const QFont font("Times New Roman", 10);

    // A control: the plain document grows to the image's 120 pixels, which proves that the file
    // can be found and read. Without it, the small height below might only mean a wrong path.
    QTextDocument plain;
    plain.setDocumentMargin(0);
    plain.setHtml(line);
    ASSERT_GE(plain.size().height(), 120) << "a plain document reads the file";
    EXPECT_LT(RichTextSize(line, font).height(), 120);
}

}  // namespace
