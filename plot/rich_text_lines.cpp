/*
 * Converts a rich-text document to stored lines and lines back to editor text. On the way out,
 * DocumentLines walks the paragraphs, ParagraphLine walks the runs of each, RunStyle picks the
 * properties that differ from the box font, and EscapedRun turns the characters into HTML. On the
 * way back, LinesAsParagraphs only joins the lines, since they are HTML already.
 */
#include "plot/rich_text_lines.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

namespace {

QString Declaration(const char* property, const QString& value)
{
    return QString::fromLatin1(property) + QLatin1Char(':') + value + QStringLiteral("; ");
}

QString FamilyOf(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? format.font().family() : families.first();
}

QString VerticalAlignmentValue(QTextCharFormat::VerticalAlignment alignment)
{
    switch (alignment) {
    case QTextCharFormat::AlignSuperScript:
        return QStringLiteral("super");
    case QTextCharFormat::AlignSubScript:
        return QStringLiteral("sub");
    default:
        return QString();
    }
}

QString EscapedRun(const QString& text)
{
    QString html;
    // The split comes before the escaping, so that the "<br />" tags put between the parts are not
    // escaped themselves. Empty parts are kept: a separator at the end of a run still gives its
    // "<br />".
    const QStringList parts = text.split(QChar::LineSeparator);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            html += QStringLiteral("<br />");
        }
        html += parts[i].toHtmlEscaped();
    }
    return html;
}

bool IsWholeDocument(const QString& text)
{
    return text.trimmed().startsWith(QStringLiteral("<html"), Qt::CaseInsensitive);
}

}  // namespace

QString RunStyle(const QTextCharFormat& format, const QFont& boxFont)
{
    QString style;
    // Each property is tested for presence before its value is compared. An unset one reads as a
    // default, such as point size 0, which would differ from the box font and be written by
    // mistake.
    const bool hasFamily = format.hasProperty(QTextFormat::FontFamilies) || format.hasProperty(QTextFormat::FontFamily);
    if (hasFamily && FamilyOf(format) != boxFont.family()) {
        style += Declaration("font-family", QLatin1Char('\'') + FamilyOf(format) + QLatin1Char('\''));
    }
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() != boxFont.pointSizeF()) {
        style += Declaration("font-size", QString::number(format.fontPointSize()) + QStringLiteral("pt"));
    }
    if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() != boxFont.weight()) {
        style += Declaration("font-weight", QString::number(format.fontWeight()));
    }
    if (format.hasProperty(QTextFormat::FontItalic) && format.fontItalic() != boxFont.italic()) {
        style += Declaration("font-style", format.fontItalic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    }
    const bool hasUnderline =
        format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline);
    if (hasUnderline && format.fontUnderline() != boxFont.underline()) {
        // The value begins with a space because the stored form is "text-decoration: underline; ".
        // "none" is written for a run that switches off an underline of the box font.
        style += Declaration("text-decoration",
                             format.fontUnderline() ? QStringLiteral(" underline") : QStringLiteral(" none"));
    }
    // The colour is not compared with a default, so a run with black set explicitly still gets
    // "color:#000000".
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
        style += Declaration("color", format.foreground().color().name());
    }
    const QString alignment = VerticalAlignmentValue(format.verticalAlignment());
    if (!alignment.isEmpty()) {
        style += Declaration("vertical-align", alignment);
    }
    return style;
}

QString ParagraphLine(const QTextBlock& block, const QFont& boxFont)
{
    QString line;
    for (auto run = block.begin(); !run.atEnd(); ++run) {
        const QTextFragment fragment = run.fragment();
        if (!fragment.isValid()) {
            continue;
        }
        const QString style = RunStyle(fragment.charFormat(), boxFont);
        const QString text = EscapedRun(fragment.text());
        line += style.isEmpty() ? text
                                : QStringLiteral("<span style=\"") + style + QStringLiteral("\">") + text +
                                      QStringLiteral("</span>");
    }
    return line;
}

QStringList DocumentLines(const QTextDocument& document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // An empty paragraph gives an empty line, so the list has one entry per paragraph.
        lines.append(ParagraphLine(block, document.defaultFont()));
    }
    return lines;
}

QString LinesAsParagraphs(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        // A line that is a whole HTML document goes in as it is; "a" and "b" give
        // "<p>a</p><p>b</p>".
        text += IsWholeDocument(line) ? line : QStringLiteral("<p>") + line + QStringLiteral("</p>");
    }
    return text;
}
