/*
 * Checks that formatted text survives the trip from a document to lines of markup and back. The
 * first test writes one paragraph through a cursor, compares the line from DocumentLines with the
 * exact expected markup, then loads it into a SafeTextDocument and compares the two documents run
 * by run. The second test covers several paragraphs, with LinesAsParagraphs joining the lines
 * again. RunsOf reduces a block to comparable records of what would be drawn.
 */
#include "plot/rich_text.h"
#include "plot/rich_text_lines.h"
#include "tests/plot/plot_test_support.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace didevod::test;

// The properties the text boxes draw, as one comparable record per run.
struct RunFormat {
    QString text;
    QString family;
    double pointSize;
    int weight;
    bool italic;
    bool underline;
    // Empty when the run sets no foreground, which keeps an unset colour distinct from an explicit
    // black.
    QString color;
    int verticalAlignment;

    bool operator==(const RunFormat&) const = default;
};

// Google Test prints mismatching runs through this operator, so a failure shows the formats
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const RunFormat& run)
{
    return out << '"' << run.text.toStdString() << "\" " << run.family.toStdString() << ' ' << run.pointSize << "pt w"
               << run.weight << (run.italic ? " italic" : "") << (run.underline ? " underline" : "") << ' '
               << run.color.toStdString() << " v" << run.verticalAlignment;
}

// Walks the block's fragments, each a stretch of text with one character format, and records the
// format as it would look in a box using boxFont. An empty block gives an empty list.
QList<RunFormat> RunsOf(const QTextBlock& block, const QFont& boxFont)
{
    QList<RunFormat> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        // Properties the run leaves unset are filled from the box's font, so a run naming that
        // font explicitly equals one that names none.
        const QFont font = format.font().resolve(boxFont);
        runs.append({it.fragment().text(), font.family(), font.pointSizeF(), font.weight(), font.italic(),
                     font.underline(),
                     format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color().name() : QString(),
                     int(format.verticalAlignment())});
    }
    return runs;
}

// A document of one paragraph written by the editor's operations.
using Writer = std::function<void(QTextCursor&)>;

void Insert(QTextCursor& cursor, const QString& text, const std::function<void(QTextCharFormat&)>& style)
{
    QTextCharFormat format;
    style(format);
    cursor.insertText(text, format);
}

TEST(RichTextLines, EachRunReadsBackThroughTheTextBoxWithItsFormat)
{
    PlotTestApplication();
    const QFont boxFont("DejaVu Serif", 10);
    struct Case {
        const char* name;
        Writer write;
        QString line;
    };
    const auto plain = [](QTextCharFormat&) {};
    // Each expected line is the exact markup, down to the space after the last semicolon. Colours
    // come out as lowercase hex: QColor(200, 0, 16) gives c8, 00 and 10, hence #c80010.
    const Case cases[] = {
        {"plain", [&](QTextCursor& c) { Insert(c, "T_e", plain); }, "T_e"},
        {"bold", [](QTextCursor& c) { Insert(c, "b", [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }); },
         "<span style=\"font-weight:700; \">b</span>"},
        {"italic", [](QTextCursor& c) { Insert(c, "i", [](QTextCharFormat& f) { f.setFontItalic(true); }); },
         "<span style=\"font-style:italic; \">i</span>"},
        {"underline", [](QTextCursor& c) { Insert(c, "u", [](QTextCharFormat& f) { f.setFontUnderline(true); }); },
         "<span style=\"text-decoration: underline; \">u</span>"},
        {"coloured",
         [](QTextCursor& c) { Insert(c, "r", [](QTextCharFormat& f) { f.setForeground(QColor(200, 0, 16)); }); },
         "<span style=\"color:#c80010; \">r</span>"},
        {"superscript",
         [&](QTextCursor& c) {
             Insert(c, "x", plain);
             Insert(c, "2", [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
         },
         "x<span style=\"vertical-align:super; \">2</span>"},
        {"subscript",
         [](QTextCursor& c) {
             Insert(c, "e", [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); });
         },
         "<span style=\"vertical-align:sub; \">e</span>"},
        {"family",
         [](QTextCursor& c) {
             Insert(c, "f", [](QTextCharFormat& f) { f.setFontFamilies(QStringList{"DejaVu Sans Mono"}); });
         },
         "<span style=\"font-family:'DejaVu Sans Mono'; \">f</span>"},
        {"size", [](QTextCursor& c) { Insert(c, "s", [](QTextCharFormat& f) { f.setFontPointSize(14); }); },
         "<span style=\"font-size:14pt; \">s</span>"},
        {"line break",
         [&](QTextCursor& c) { Insert(c, QStringLiteral("a") + QChar(QChar::LineSeparator) + "b", plain); },
         "a<br />b"},
        {"markup characters", [&](QTextCursor& c) { Insert(c, "n < 5 & \"m\" > 2", plain); },
         "n &lt; 5 &amp; &quot;m&quot; &gt; 2"},
        {"the box's own font",
         [](QTextCursor& c) {
             // Set explicitly but equal to the box's font, so none of it may appear in the line.
             Insert(c, "o", [](QTextCharFormat& f) {
                 f.setFontFamilies(QStringList{"DejaVu Serif"});
                 f.setFontPointSize(10);
                 f.setFontWeight(QFont::Normal);
                 f.setFontItalic(false);
             });
         },
         "o"},
        {"several properties",
         [](QTextCursor& c) {
             Insert(c, "k", [](QTextCharFormat& f) {
                 f.setFontWeight(QFont::Bold);
                 f.setFontItalic(true);
                 f.setForeground(QColor(Qt::blue));
             });
         },
         "<span style=\"font-weight:700; font-style:italic; color:#0000ff; \">k</span>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument written;
        // DocumentLines receives the document alone, so the box's font has to be its default font
        // for matching properties to be left out.
        written.setDefaultFont(boxFont);
        QTextCursor cursor(&written);
        c.write(cursor);
        const QStringList lines = DocumentLines(written);
        // A line separator stays inside its block, so the line break case gives one line too;
        // first() below relies on the list not being empty.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.first(), c.line);

        SafeTextDocument read(lines.first(), boxFont);
        EXPECT_EQ(RunsOf(read.begin(), boxFont), RunsOf(written.begin(), boxFont));
        EXPECT_EQ(DocumentLines(read), lines) << "the line reads back unchanged";
    }
}

TEST(RichTextLines, EveryParagraphIsOneLineAndLinesBecomeParagraphsAgain)
{
    PlotTestApplication();
    QTextDocument document;
    // The empty paragraph must give an empty line and not vanish, or the line count would drop
    // from 3 to 2.
    document.setHtml("<p>first</p><p><b>second</b></p><p></p>");
    const QStringList lines = DocumentLines(document);
    EXPECT_EQ(lines, (QStringList{"first", "<span style=\"font-weight:700; \">second</span>", ""}));

    QTextDocument again;
    again.setHtml(LinesAsParagraphs(lines));
    EXPECT_EQ(DocumentLines(again), lines);

    const QString whole = "<html><body><p>one</p></body></html>";
    EXPECT_EQ(LinesAsParagraphs({whole, "two"}), whole + "<p>two</p>") << "a whole document keeps its own paragraph";
    // Loaded back, the unwrapped whole document and the wrapped second line still form two
    // separate paragraphs.
    again.setHtml(LinesAsParagraphs({whole, "two"}));
    EXPECT_EQ(DocumentLines(again), (QStringList{"one", "two"}));
}

}  // namespace
