#pragma once

// The rich-text lines of text boxes and legends, written from the rich-text
// editor: one line per paragraph (QTextBlock) of the editor's document.
// Templates store these lines, so the form below is a file format.
//
// A line is the paragraph's inner HTML, without a "<p>" around it:
// - a run of characters with no character property of its own (none, or
//   only font properties equal to the document's default font, which is
//   the text box's font) is its text, HTML-escaped ("<" "&lt;", ">" "&gt;",
//   "&" "&amp;", '"' "&quot;");
// - any other run is <span style="…">text</span>, the style listing, in
//   this order and only when the run sets them to something of its own,
//     font-family:'<family>';  font-size:<points>pt;  font-weight:<1..1000>;
//     font-style:italic|normal;  text-decoration: underline|none;
//     color:#rrggbb;  vertical-align:super|sub;
//   (each declaration followed by "; "; a normal vertical alignment is not
//   written);
// - a line separator inside the paragraph (QChar::LineSeparator) is "<br />".
// These are exactly the properties the text boxes draw. Runs of spaces are
// written as they are and read back collapsed, as HTML reads them.

#include <QString>
#include <QStringList>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;

class QFont;

// The style declarations of a run in a document whose default font is
// boxFont; empty when it sets nothing of its own.
QString RunStyle(const QTextCharFormat& format, const QFont& boxFont);
// One paragraph as one line.
QString ParagraphLine(const QTextBlock& block, const QFont& boxFont);
// Every paragraph of the document, in order.
QStringList DocumentLines(const QTextDocument& document);
// The editor text of lines: each line one paragraph.
QString LinesAsParagraphs(const QStringList& lines);
