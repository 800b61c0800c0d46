/*
 * Drives a graph text box through its editor and back: a scripted runner stands in for the modal
 * dialog, types a bold x and a superscript 2, and accepts. A second double click checks that the
 * editor receives the same paragraphs again. The formatted lines and a plain x2 are then rendered
 * to images, and InkOf measures stroke weight and height to show that the formatting is really
 * drawn.
 */
#include "plot/blocking_calls.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/text_edit_dialog.h"
#include "tests/plot/plot_test_support.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace didevod::test;

// Ink of a drawn box: the pixels darker than mid grey.
struct Ink {
    int firstGlyphPixels = 0;  // in the first run of inked columns
    int top = -1;              // first inked row
};

// Scans column by column. The first empty column after some ink closes the first glyph, while top
// is still updated by later columns: column counts 0, 3, 4, 0, 5 give firstGlyphPixels 7.
Ink InkOf(const QImage& image)
{
    Ink ink;
    bool inGlyph = false;
    bool glyphDone = false;
    for (int x = 0; x < image.width(); ++x) {
        int column = 0;
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                ++column;
                ink.top = ink.top < 0 ? y : std::min(ink.top, y);
            }
        }
        if (column > 0 && !glyphDone) {
            inGlyph = true;
            ink.firstGlyphPixels += column;
        } else if (column == 0 && inGlyph) {
            glyphDone = true;
        }
    }
    return ink;
}

class TextBoxRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        graph->resize(400, 300);
        box = new VGraphTextBox(nullptr, graph.get());
        box->setFont(QFont("DejaVu Sans", 28));
        box->setFrameStyle(QFrame::NoFrame);
        box->resize(160, 90);
    }

    // The runner is set through a free function and would otherwise stay in place for the next
    // test.
    void TearDown() override { SetPlotDialogRunner(nullptr); }

    QImage Drawn(const QStringList& lines) const
    {
        box->SetLines(lines);
        // Editing marks the box with a frame; the ink is the text's alone.
        box->setFrameStyle(QFrame::NoFrame);
        QImage image(box->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        box->render(&image);
        return image;
    }

    QApplication& application = PlotTestApplication();
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
    VGraphTextBox* box = nullptr;
};

TEST_F(TextBoxRoundTrip, ABoldXAndARaisedTwoComeBackAsTheyWereTyped)
{
    SetPlotDialogRunner([](QDialog& dialog) {
        auto& editor = dynamic_cast<DlgTextEdit&>(dialog);
        editor.txtEdit->clear();
        editor.btnBold->setChecked(true);
        QTest::keyClicks(editor.txtEdit, "x");
        // Bold has to be off before the 2 is typed, leaving superscript as its only change.
        editor.btnBold->setChecked(false);
        editor.btnSuper->click();
        QTest::keyClicks(editor.txtEdit, "2");
        return int(QDialog::Accepted);
    });
    box->SetLines({"old"});
    box->SimulateDoubleClick();
    const QStringList lines = box->GetLines();
    ASSERT_EQ(lines.size(), 1);

    QStringList reopened;
    // Copies the paragraphs and rejects, so nothing is handed back as an edit.
    SetPlotDialogRunner([&reopened](QDialog& dialog) {
        reopened = dynamic_cast<DlgTextEdit&>(dialog).GetParagraphs();
        return int(QDialog::Rejected);
    });
    box->SimulateDoubleClick();
    EXPECT_EQ(reopened, lines) << "the editor shows the same formatting again";

    const QImage editedImage = Drawn(lines);
    const QImage plainImage = Drawn({"x2"});
    QDir().mkpath(DIDEVOD_SCREENSHOT_DIR);
    editedImage.save(QString(DIDEVOD_SCREENSHOT_DIR) + "/text_box_bold_superscript.png");
    plainImage.save(QString(DIDEVOD_SCREENSHOT_DIR) + "/text_box_plain.png");
    const Ink edited = InkOf(editedImage);
    const Ink plain = InkOf(plainImage);
    // The margin is ten percent in integer arithmetic: a plain x of 100 pixels needs a bold one of
    // at least 111.
    EXPECT_GT(edited.firstGlyphPixels, plain.firstGlyphPixels * 11 / 10) << "a bold x";
    // Rows count downwards, so a smaller top means higher ink.
    EXPECT_LT(edited.top, plain.top) << "a raised 2";
}

}  // namespace
