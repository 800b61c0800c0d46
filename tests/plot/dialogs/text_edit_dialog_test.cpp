/*
 * Tests the text editing dialog in its two modes: a single rich text editor, and a legend table
 * with one editor per row. The tests drive the widgets directly and read back character formats,
 * controls or paragraphs. The format controls act on the current editor, which in legend mode
 * depends on the clicked cell and may be null. Where a nested dialog would open, a runner or
 * colour chooser installed by the test answers in its place, and the fixture removes both
 * afterwards.
 */
#include "plot/blocking_calls.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/legend.h"
#include "plot/plot_data.h"
#include "plot/text_edit_dialog.h"
#include "tests/plot/plot_test_support.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace didevod::test;

class TextEditDialogTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetPlotDialogRunner(nullptr);
        SetPlotColorChooser(nullptr);
    }

    // Builds the single-editor mode; the defaults give an unrotated, rotatable text in the
    // fixture's font.
    std::unique_ptr<DlgTextEdit> TextMode(const QString& text, int rotation = 0, bool rotatable = true)
    {
        return std::make_unique<DlgTextEdit>(text, font, rotation, rotatable, nullptr);
    }

    // Three shown legend entries whose text is wrapped in paragraph tags, so a test can tell
    // whether the dialog strips that markup.
    static QList<TextEditStruct1> ThreeRows()
    {
        QList<TextEditStruct1> rows;
        for (const char* name : {"H-alpha", "H-beta", "continuum"}) {
            QPixmap sample(40, 12);
            sample.fill(Qt::white);
            rows.append(TextEditStruct1(sample, QStringLiteral("<p>") + name + "</p>", true));
        }
        return rows;
    }

    // Types into the dialog's current editor.
    static void Type(DlgTextEdit& dialog, const QString& text)
    {
        QTest::keyClicks(dialog.GetCurrentEdit(), text);
    }

    // The character format of the last character typed into the editor.
    static QTextCharFormat LastCharFormat(QTextEdit* editor)
    {
        // At a position without a selection, charFormat reports the character before the cursor,
        // which at the end of the document is the last one typed.
        QTextCursor cursor(editor->document());
        cursor.movePosition(QTextCursor::End);
        return cursor.charFormat();
    }

    QApplication& application = PlotTestApplication();
    QFont font{"DejaVu Serif", 12};
};

TEST_F(TextEditDialogTest, ReturnAndEnterBreakTheLineInsideTheParagraph)
{
    // The keypad's Enter and the Shift and Control variants are listed because an editor may treat
    // them apart from plain Return; here they must give the same break.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } presses[] = {{Qt::Key_Return, Qt::NoModifier},
                   {Qt::Key_Enter, Qt::KeypadModifier},
                   {Qt::Key_Return, Qt::ShiftModifier},
                   {Qt::Key_Return, Qt::ControlModifier}};
    for (const auto& press : presses) {
        SCOPED_TRACE(int(press.modifiers));
        auto dialog = TextMode(QString());
        QTest::keyClicks(dialog->txtEdit, "a");
        QTest::keyClick(dialog->txtEdit, press.key, press.modifiers);
        QTest::keyClicks(dialog->txtEdit, "b");
        // One block means the break is a line separator within the paragraph; a second block would
        // come back as a second entry.
        EXPECT_EQ(dialog->txtEdit->document()->blockCount(), 1);
        EXPECT_EQ(dialog->GetParagraphs(), QStringList{"a<br />b"});
    }

    DlgTextEdit legend(ThreeRows(), font, 0, true, nullptr);
    QTextEdit* row = legend.GetLegendEdits().first();
    row->moveCursor(QTextCursor::End);
    QTest::keyClick(row, Qt::Key_Return);
    EXPECT_EQ(row->document()->blockCount(), 2) << "the legend rows keep the editor's own Return";
}

TEST_F(TextEditDialogTest, RotationIsOfferedOnlyWhenRotatableAndOnlyInQuarterTurns)
{
    auto fixed = TextMode("t", 90, false);
    // isHidden reports an explicit hide; isVisible would be false here in any case, as the dialog
    // is never shown.
    EXPECT_TRUE(fixed->TextLabel1->isHidden());
    EXPECT_TRUE(fixed->cmbRotate->isHidden());
    EXPECT_EQ(fixed->GetRotation(), 90) << "the value selected at construction";

    const struct {
        int given;
        // Angles that are not one of the four quarter turns fall back to 0, so -90 becomes 0 and
        // not 270.
        int shown;
    } cases[] = {{0, 0}, {90, 90}, {180, 180}, {270, 270}, {45, 0}, {-90, 0}};
    for (const auto& c : cases) {
        auto dialog = TextMode("t", c.given);
        EXPECT_FALSE(dialog->cmbRotate->isHidden());
        EXPECT_EQ(dialog->cmbRotate->currentText(), QString::number(c.shown)) << c.given;
        EXPECT_EQ(dialog->GetRotation(), c.shown) << c.given;
    }
    auto dialog = TextMode("t");
    EXPECT_EQ(dialog->cmbRotate->count(), 4);
}

TEST_F(TextEditDialogTest, LegendModeEditsOneRowPerPlot)
{
    DlgTextEdit dialog(ThreeRows(), font, 0, true, nullptr);
    QTableWidget* table = dialog.GetLegendTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->objectName(), "m_legendTable");
    EXPECT_EQ(dialog.m_wgtStack->currentIndex(), 1);
    ASSERT_EQ(table->rowCount(), 3);
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column) {
        headers.append(table->horizontalHeaderItem(column)->text());
    }
    EXPECT_EQ(headers, (QStringList{"Line", "Legend text", "Show legend"}));
    EXPECT_EQ(dialog.GetCurrentEdit(), nullptr) << "no row is chosen yet";

    // Row 1 is H-beta and column 2 is the "Show legend" check box.
    table->item(1, 2)->setCheckState(Qt::Unchecked);
    const QList<TextEditStruct1> entries = dialog.GetLegendEntries();
    ASSERT_EQ(entries.size(), 3);
    const QStringList texts{"H-alpha", "H-beta", "continuum"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(entries[row].pixmap.isNull());
        EXPECT_EQ(entries[row].shown, row != 1);
        EXPECT_EQ(entries[row].text, texts[row]) << "no paragraph markup";
    }
}

TEST_F(TextEditDialogTest, AnUncheckedRowHidesThatPlotsLegendEntry)
{
    VGLGraphWidget graph(nullptr, "X", "Y", "Z", 1, "graph");
    graph.resize(400, 400);
    VGraphLayer* layer = graph.GetActiveLayer();
    QList<VPlotData*> plots;
    for (const char* name : {"H-alpha", "H-beta", "continuum"}) {
        plots.append(new VPlotData(name, DoubleArray{0, 10}, DoubleArray{1, 2}, &graph));
        layer->AddLinePlot(plots.last(), VGraphLayer::NoLineColor(), false, false, false, false);
    }
    layer->UpdateLegend();
    auto* legend = qobject_cast<Legend*>(layer->GetLegend());
    ASSERT_NE(legend, nullptr);
    int rows = 0;
    // Runs inside the double click below: it unchecks H-beta and clicks OK, then hands back the
    // result that the click left in the dialog.
    SetPlotDialogRunner([&rows](QDialog& dialog) {
        auto& editor = dynamic_cast<DlgTextEdit&>(dialog);
        rows = editor.GetLegendTable()->rowCount();
        editor.GetLegendTable()->item(1, 2)->setCheckState(Qt::Unchecked);
        editor.btnOK->click();
        return dialog.result();
    });
    legend->SimulateDoubleClick();
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(plots[0]->GetLineShown());
    EXPECT_FALSE(plots[1]->GetLineShown());
    EXPECT_TRUE(plots[2]->GetLineShown());
    EXPECT_EQ(legend->GetTextRect().height(), 3 * QFontMetrics(legend->font()).height())
        << "two rows are listed: row 2's entry is hidden";
    EXPECT_EQ(plots[1]->GetName(), "H-beta") << "names come back without paragraph markup";
}

TEST_F(TextEditDialogTest, ClickingALineSampleMovesTheFormatControlsToThatRow)
{
    DlgTextEdit dialog(ThreeRows(), font, 0, true, nullptr);
    dialog.resize(600, 400);
    QTableWidget* table = dialog.GetLegendTable();
    table->resize(400, 300);
    // visualItemRect is in viewport coordinates, so the click is sent to the viewport and not to
    // the table; the resizes above give row 2 room to be visible.
    const QRect sample = table->visualItemRect(table->item(2, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, sample.center());
    ASSERT_EQ(dialog.GetCurrentEdit(), dialog.GetLegendEdits()[2]);

    dialog.GetCurrentEdit()->moveCursor(QTextCursor::End);
    dialog.btnBold->setChecked(true);
    Type(dialog, "!");
    EXPECT_EQ(LastCharFormat(dialog.GetLegendEdits()[2]).fontWeight(), QFont::Bold);

    // Called directly with row 2 and the check box column, which clears the current editor that
    // the click on the sample had set.
    dialog.OnTableClicked(2, 2);
    EXPECT_EQ(dialog.GetCurrentEdit(), nullptr) << "a click on \"Show legend\" leaves no current editor";
    // The whole markup is compared, so a change of any one property by the three calls would show.
    const QString before = dialog.GetLegendEdits()[2]->toHtml();
    dialog.setFontColor(1);
    dialog.setSubSuper(0);
    dialog.textSize("20");
    EXPECT_EQ(dialog.GetLegendEdits()[2]->toHtml(), before) << "the controls then do nothing";
}

TEST_F(TextEditDialogTest, SuperscriptAndSubscriptButtonsToggleBackToNormal)
{
    auto dialog = TextMode(QString());
    // Clicks the button, types one character and returns that character's alignment; the steps
    // below share one editor, so each result depends on the ones before it.
    const auto typedAlignment = [&](QAbstractButton* button, const QString& text) {
        button->click();
        Type(*dialog, text);
        return LastCharFormat(dialog->txtEdit).verticalAlignment();
    };
    EXPECT_EQ(typedAlignment(dialog->btnSuper, "a"), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(typedAlignment(dialog->btnSuper, "b"), QTextCharFormat::AlignNormal);
    EXPECT_EQ(typedAlignment(dialog->btnSub, "c"), QTextCharFormat::AlignSubScript);
    // After the subscript c, the superscript button does not switch over but returns to normal; a
    // second press is needed to raise the e.
    EXPECT_EQ(typedAlignment(dialog->btnSuper, "d"), QTextCharFormat::AlignNormal) << "any press ends a script";
    EXPECT_EQ(typedAlignment(dialog->btnSuper, "e"), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(typedAlignment(dialog->btnSub, "f"), QTextCharFormat::AlignNormal);
}

TEST_F(TextEditDialogTest, ColoursComeFromTheListOrTheColourDialog)
{
    auto dialog = TextMode(QString());
    ASSERT_EQ(dialog->cmbFontColor->count(), 16);
    EXPECT_EQ(dialog->cmbFontColor->itemText(15), "Custom...");

    dialog->setFontColor(1);
    Type(*dialog, "r");
    EXPECT_EQ(LastCharFormat(dialog->txtEdit).foreground().color(), VGLGraphWidget::GetDefaultColorList()[1]);

    // An invalid QColor is what a cancelled colour dialog returns, so the s must keep the colour
    // of the r.
    SetPlotColorChooser([](const QColor&, QWidget*) { return QColor(); });
    dialog->setFontColor(15);
    Type(*dialog, "s");
    EXPECT_EQ(LastCharFormat(dialog->txtEdit).foreground().color(), VGLGraphWidget::GetDefaultColorList()[1])
        << "a cancelled colour dialog changes nothing";

    QColor offered;
    // Records the colour it is opened with. The cancelled attempt left the list's colour 1 in the
    // editor, so that is what must be offered.
    SetPlotColorChooser([&offered](const QColor& initial, QWidget*) {
        offered = initial;
        return QColor(10, 20, 30);
    });
    dialog->setFontColor(15);
    Type(*dialog, "t");
    EXPECT_EQ(LastCharFormat(dialog->txtEdit).foreground().color(), QColor(10, 20, 30));
    EXPECT_EQ(offered, VGLGraphWidget::GetDefaultColorList()[1]) << "the chooser opens on the editor's colour";
}

TEST_F(TextEditDialogTest, TheControlsShowTheCharacterBeforeTheCursorOrTheFirstOne)
{
    auto dialog = TextMode("<span style=\"font-weight:700; font-size:16pt; \">AB</span>cd");
    // AB is bold at 16 points and cd takes the fixture's 12. Position 2 lies after B and still
    // shows 16, position 3 lies after c and shows 12; position 0 has no character before it, so
    // the A is used.
    const struct {
        int position;
        bool bold;
        QString size;
    } cases[] = {{0, true, "16"}, {1, true, "16"}, {2, true, "16"}, {3, false, "12"}, {4, false, "12"}};
    for (const auto& c : cases) {
        QTextCursor cursor = dialog->txtEdit->textCursor();
        cursor.setPosition(c.position);
        dialog->txtEdit->setTextCursor(cursor);
        dialog->setFontInfo();
        EXPECT_EQ(dialog->btnBold->isChecked(), c.bold) << c.position;
        EXPECT_EQ(dialog->cmbSize->currentText(), c.size) << c.position;
    }
}

TEST_F(TextEditDialogTest, FamiliesMissingFromTheListLeaveTheFontComboAlone)
{
    auto dialog = TextMode("<span style=\"font-family:'No Such Family'; \">q</span>"
                           "<span style=\"font-family:'MS Shell Dlg'; \">w</span>");
    // Index 3 is picked below as a mark that must not move, so the combo needs more than three
    // entries.
    ASSERT_GT(dialog->cmbFonts->count(), 3);
    dialog->cmbFonts->setCurrentIndex(3);
    QTextCursor cursor = dialog->txtEdit->textCursor();
    // Position 1 follows the q, whose family is not in the list.
    cursor.setPosition(1);
    dialog->txtEdit->setTextCursor(cursor);
    dialog->setFontInfo();
    EXPECT_EQ(dialog->cmbFonts->currentIndex(), 3);

    // Added so that the entry exists whatever fonts are installed; position 2 then follows the w.
    dialog->cmbFonts->addItem("Arial");
    cursor.setPosition(2);
    dialog->txtEdit->setTextCursor(cursor);
    dialog->setFontInfo();
    EXPECT_EQ(dialog->cmbFonts->currentText(), "Arial") << "\"MS Shell Dlg\" shows as \"Arial\"";
}

}  // namespace
