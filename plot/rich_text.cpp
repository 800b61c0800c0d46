/*
 * Measures and draws rich text by building a throwaway document for each call. RichTextSize and
 * DrawRichText lay a line out in the same way, so a measured size fits the drawing when both get
 * the same line, font and wrap width. NoBreak and ScalePointSizesInText edit the HTML text itself,
 * so their result has to be passed on to the other two.
 */
#include "plot/rich_text.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

SafeTextDocument::SafeTextDocument(const QString& line, const QFont& font, double wrapWidth)
{
    setDocumentMargin(0);
    setDefaultFont(font);
    setHtml(line);
    if (wrapWidth > 0.0) {
        setTextWidth(wrapWidth);
    }
}

QVariant SafeTextDocument::loadResource(int, const QUrl&)
{
    return QVariant();
}

QString NoBreak(const QString& line)
{
    return line.contains(QStringLiteral("<nobr>")) ? line
                                                   : QStringLiteral("<nobr>") + line + QStringLiteral("</nobr>");
}

QSizeF RichTextSize(const QString& line, const QFont& font, double wrapWidth)
{
    SafeTextDocument document(line, font, wrapWidth);
    // A wrapped document is as wide as its widest line, which is wider than
    // the wrap width only for a word that does not fit.
    const double width = wrapWidth > 0.0 ? document.idealWidth() : document.size().width();
    return QSizeF(width, document.size().height());
}

void DrawRichText(QPainter& painter, const QString& line, const QFont& font, double x, double y, double wrapWidth)
{
    SafeTextDocument document(line, font, wrapWidth);
    painter.save();
    painter.translate(x, y);
    QAbstractTextDocumentLayout::PaintContext context;
    // Text without a colour of its own is drawn in the palette's text colour, so the pen's colour
    // is handed over here; a coloured span keeps its own.
    context.palette.setColor(QPalette::Text, painter.pen().color());
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

void ScalePointSizesInText(double factor, QString& text)
{
    if (!std::isfinite(factor) || factor <= 0.0) {
        return;
    }
    static const QRegularExpression pointSize(QStringLiteral("\\d+\\d?(?=pt)"));
    qsizetype from = 0;
    QRegularExpressionMatch match = pointSize.match(text, from);
    while (match.hasMatch()) {
        bool ok = false;
        const double size = match.captured().toDouble(&ok);
        const QString scaled = ok ? QString::number(std::trunc(size * factor), 'f', 0) : match.captured();
        text.replace(match.capturedStart(), match.capturedLength(), scaled);
        // The search resumes past the "p" that follows the new number, so a scaled size is not
        // matched again: with factor 1.5, "9pt" becomes "13pt" and stays so.
        from = match.capturedStart() + scaled.size() + 1;
        match = pointSize.match(text, from);
    }
}
